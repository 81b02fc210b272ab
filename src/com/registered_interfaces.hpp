#pragma once

#include <windows.h>

#include <string_view>

#include "tessary_com.h"

namespace tessary::com {

// The interfaces that a registration writes, each marshalled by automation's marshaler from the
// type library: every interface the IDL declares. The type library test and the registration
// tests hold this list against the library and the IDL.
struct RegisteredInterface {
    const IID& iid;
    std::wstring_view name;
};

// widl names an interface's IID after the interface: one token gives both.
#define TESSARY_INTERFACE(name) \
    RegisteredInterface {       \
        IID_##name, L"" #name   \
    }

inline constexpr RegisteredInterface kRegisteredInterfaces[] = {
    TESSARY_INTERFACE(_clsTessary),
    TESSARY_INTERFACE(_clsTessary2),
    TESSARY_INTERFACE(ITessaryFindings),
    TESSARY_INTERFACE(ITessaryFinding),
};

#undef TESSARY_INTERFACE

// The type library's version, "major.minor", as the IDL's version() gives it to the build.
inline constexpr std::wstring_view kTypeLibraryVersion = TESSARY_TYPELIB_VERSION;

}  // namespace tessary::com
