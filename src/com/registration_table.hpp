#pragma once

// What registering the component writes, as data. DllRegisterServer writes these values, and the
// installer packages carry the same values as registry rows, written out from this table by
// registry_rows.cpp: the two cannot differ. A new interface of the type library is one more
// entry in kInterfaces, and both follow.
//
// Keys are relative to a classes root (HKLM\Software\Classes or HKCU\Software\Classes). In keys
// and data, {name} stands for a fact filled in by whoever writes the rows (Facts below).
//
// Compiled into the DLL and into a native program, so it needs only GUID from <rpc.h>: the
// Windows header in the DLL, a stand-in of the native build otherwise. The build defines
// TESSARY_PROGID, TESSARY_LIBRARY_HELP and TESSARY_TYPELIB_VERSION, wide strings
// (cmake/windows-target.cmake).

#include <rpc.h>

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

// The GUIDs, as widl defines them in tessary_i.c from the IDL.
extern "C" const GUID LIBID_Tessary;
extern "C" const GUID CLSID_clsTessary;
extern "C" const GUID IID__clsTessary;
extern "C" const GUID IID__clsTessary2;
extern "C" const GUID IID_ITessaryFindings;
extern "C" const GUID IID_ITessaryFinding;

namespace tessary::com::registration {

// Which registry view a value goes into: the view of the registering bitness (the class and its
// interfaces exist once per bitness), or the keys that both bitnesses share.
enum class Scope { Own, Shared };

struct Value {
    Scope scope;
    std::wstring_view key;
    std::wstring_view name;  // empty: the key's default value
    std::wstring_view data;
};

struct Interface {
    const GUID& iid;
    std::wstring_view name;
};

// widl names an interface's IID after the interface: one token gives both.
#define TESSARY_INTERFACE(name) \
    { IID_##name, L"" #name }

// The dual interfaces of the type library, each marshalled by automation from the library.
inline constexpr Interface kInterfaces[] = {
    TESSARY_INTERFACE(_clsTessary),
    TESSARY_INTERFACE(_clsTessary2),
    TESSARY_INTERFACE(ITessaryFindings),
    TESSARY_INTERFACE(ITessaryFinding),
};

#undef TESSARY_INTERFACE

// The type library's version, as its version() attribute in the IDL gives it to the build.
inline constexpr std::wstring_view kLibraryVersion = TESSARY_TYPELIB_VERSION;

// The class, its programmatic identifier and the type library.
inline constexpr Value kValues[] = {
    {Scope::Own, L"CLSID\\{clsid}", L"", L"{progid}"},
    {Scope::Own, L"CLSID\\{clsid}\\InprocServer32", L"", L"{path}"},
    {Scope::Own, L"CLSID\\{clsid}\\InprocServer32", L"ThreadingModel", L"Apartment"},
    {Scope::Own, L"CLSID\\{clsid}\\ProgID", L"", L"{progid}"},
    {Scope::Own, L"CLSID\\{clsid}\\TypeLib", L"", L"{libid}"},
    {Scope::Own, L"CLSID\\{clsid}\\VERSION", L"", L"{version}"},
    {Scope::Shared, L"{progid}", L"", L"{progid}"},
    {Scope::Shared, L"{progid}\\CLSID", L"", L"{clsid}"},
    {Scope::Shared, L"TypeLib\\{libid}\\{version}", L"", L"{library}"},
    {Scope::Shared, L"TypeLib\\{libid}\\{version}\\FLAGS", L"", L"0"},
    {Scope::Shared, L"TypeLib\\{libid}\\{version}\\HELPDIR", L"", L"{folder}"},
    {Scope::Own, L"TypeLib\\{libid}\\{version}\\409\\{platform}", L"", L"{path}"},
};

// Automation's own marshaler, which proxies dual interfaces from their type library.
#define TESSARY_AUTOMATION_MARSHALER L"{00020424-0000-0000-C000-000000000046}"

// Each interface of kInterfaces.
inline constexpr Value kInterfaceValues[] = {
    {Scope::Own, L"Interface\\{iid}", L"", L"{interface}"},
    {Scope::Own, L"Interface\\{iid}\\ProxyStubClsid", L"", TESSARY_AUTOMATION_MARSHALER},
    {Scope::Own, L"Interface\\{iid}\\ProxyStubClsid32", L"", TESSARY_AUTOMATION_MARSHALER},
    {Scope::Own, L"Interface\\{iid}\\TypeLib", L"", L"{libid}"},
    {Scope::Own, L"Interface\\{iid}\\TypeLib", L"Version", L"{version}"},
};

#undef TESSARY_AUTOMATION_MARSHALER

// The type library's platform key for each bitness.
inline constexpr std::wstring_view kPlatform32 = L"win32";
inline constexpr std::wstring_view kPlatform64 = L"win64";

// The facts that the placeholders stand for. The GUIDs, the ProgID and the library's help
// string are the build's own; where the DLL lies ({path}, {folder}) and its bitness ({platform})
// are the writer's.
struct Facts {
    std::wstring path;
    std::wstring folder;
    std::wstring_view platform;
};

// A GUID as the registry writes it: upper-case hex in braces.
inline std::wstring GuidText(const GUID& guid) {
    constexpr std::wstring_view digits = L"0123456789ABCDEF";
    std::wstring text = L"{";
    const auto hex = [&](unsigned long value, int count) {
        for (int shift = (count - 1) * 4; shift >= 0; shift -= 4) {
            text += digits[(value >> shift) & 0xF];
        }
    };
    hex(guid.Data1, 8);
    text += L'-';
    hex(guid.Data2, 4);
    text += L'-';
    hex(guid.Data3, 4);
    text += L'-';
    for (std::size_t i = 0; i < 8; ++i) {
        if (i == 2) text += L'-';
        hex(guid.Data4[i], 2);
    }
    return text + L"}";
}

// `text` with every placeholder replaced; `item` fills {iid} and {interface}.
inline std::wstring Expand(std::wstring_view text, const Facts& facts,
                           const Interface& item = kInterfaces[0]) {
    std::wstring result;
    while (!text.empty()) {
        const std::size_t open = text.find(L'{');
        const std::size_t close = text.find(L'}', open);
        if (open == std::wstring_view::npos || close == std::wstring_view::npos) break;
        result += text.substr(0, open);
        const std::wstring_view name = text.substr(open + 1, close - open - 1);
        if (name == L"clsid") {
            result += GuidText(CLSID_clsTessary);
        } else if (name == L"libid") {
            result += GuidText(LIBID_Tessary);
        } else if (name == L"progid") {
            result += TESSARY_PROGID;
        } else if (name == L"version") {
            result += kLibraryVersion;
        } else if (name == L"library") {
            result += TESSARY_LIBRARY_HELP;
        } else if (name == L"path") {
            result += facts.path;
        } else if (name == L"folder") {
            result += facts.folder;
        } else if (name == L"platform") {
            result += facts.platform;
        } else if (name == L"iid") {
            result += GuidText(item.iid);
        } else if (name == L"interface") {
            result += item.name;
        } else {
            // A GUID written out in the table, such as the marshaler's, stays as it is.
            result += text.substr(open, close - open + 1);
        }
        text.remove_prefix(close + 1);
    }
    return result += text;
}

}  // namespace tessary::com::registration
