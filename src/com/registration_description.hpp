#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace tessary::com {

// Everything a registration writes besides paths, as data: the class, its programmatic
// identifier, the type library and each interface it describes. Read from the type library
// embedded in this DLL, where these facts are written, so a new interface is registered,
// marshalled and unregistered without another line here.
struct RegistrationDescription {
    struct Interface {
        std::wstring iid;  // in braces, as the registry spells it
        std::wstring name;
    };

    std::wstring clsid;
    std::wstring progId;
    std::wstring libid;
    std::wstring libraryName;
    std::wstring version;  // "major.minor" of the type library
    std::vector<Interface> interfaces;
};

// Reads the description from the library embedded in the DLL at `path`; SELFREG_E_TYPELIB when
// it cannot be read. Throws std::bad_alloc.
HRESULT DescribeRegistration(const std::wstring& path, RegistrationDescription& description);

}  // namespace tessary::com
