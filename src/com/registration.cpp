#include "registration.hpp"

#include <oleauto.h>
#include <olectl.h>
#include <wrl/client.h>

#include <initializer_list>
#include <memory>
#include <new>
#include <string>

#include "bstr.hpp"
#include "module.hpp"
#include "tessary_com.h"

using Microsoft::WRL::ComPtr;

namespace tessary::com {

namespace {

constexpr const wchar_t* kProgId = TESSARY_PROGID;
constexpr const wchar_t* kVersion = L"1.0";
// Automation's own marshaler, which proxies dual interfaces from their type library.
constexpr const wchar_t* kAutomationMarshaler = L"{00020424-0000-0000-C000-000000000046}";

#ifdef _WIN64
constexpr const wchar_t* kOwnPlatform = L"win64";
constexpr const wchar_t* kOtherPlatform = L"win32";
#else
constexpr const wchar_t* kOwnPlatform = L"win32";
constexpr const wchar_t* kOtherPlatform = L"win64";
#endif

std::wstring GuidText(REFGUID guid) {
    wchar_t text[39];
    StringFromGUID2(guid, text, 39);
    return text;
}

std::wstring Text(const OwnedBstr& text) {
    return std::wstring(text.get(), SysStringLen(text.get()));
}

// The keys, relative to the classes root.
struct Keys {
    std::wstring clsid = GuidText(CLSID_clsTessary);
    std::wstring classKey = L"CLSID\\" + clsid;
    std::wstring libid = GuidText(LIBID_Tessary);
    std::wstring library = L"TypeLib\\" + libid;
    std::wstring libraryVersion = library + L"\\" + kVersion;
    std::wstring locale = libraryVersion + L"\\409";
    std::wstring interfaceKey = L"Interface\\" + GuidText(IID__clsTessary);
};

// The names registered for the library and its interface are the type library's own.
struct Names {
    OwnedBstr library;
    OwnedBstr interfaceName;
};

HRESULT ReadNames(const std::wstring& path, Names& names) {
    // REGKIND_NONE: reading the embedded library must not register it.
    ComPtr<ITypeLib> library;
    ComPtr<ITypeInfo> info;
    BSTR text = nullptr;
    if (FAILED(LoadTypeLibEx(path.c_str(), REGKIND_NONE, &library))) return SELFREG_E_TYPELIB;
    if (FAILED(library->GetDocumentation(-1, nullptr, &text, nullptr, nullptr))) {
        return SELFREG_E_TYPELIB;
    }
    names.library.reset(text);
    if (FAILED(library->GetTypeInfoOfGuid(IID__clsTessary, &info))) return SELFREG_E_TYPELIB;
    text = nullptr;
    if (FAILED(info->GetDocumentation(MEMBERID_NIL, &text, nullptr, nullptr, nullptr))) {
        return SELFREG_E_TYPELIB;
    }
    names.interfaceName.reset(text);
    return S_OK;
}

struct Value {
    const std::wstring& key;
    const wchar_t* name;
    std::wstring value;
};

HRESULT WriteAll(const ClassesRoot& root, std::initializer_list<Value> values, HRESULT failure) {
    for (const Value& v : values) {
        if (root.Write(v.key, v.name, v.value) != ERROR_SUCCESS) return failure;
    }
    return S_OK;
}

HRESULT WriteTypeLibrary(const ClassesRoot& root, const Keys& k, const std::wstring& path,
                         const Names& names) {
    const std::wstring folder = path.substr(0, path.find_last_of(L'\\'));
    const std::wstring platform = k.locale + L"\\" + kOwnPlatform;
    const std::wstring flags = k.libraryVersion + L"\\FLAGS";
    const std::wstring helpDir = k.libraryVersion + L"\\HELPDIR";
    const std::wstring proxy = k.interfaceKey + L"\\ProxyStubClsid";
    const std::wstring proxy32 = k.interfaceKey + L"\\ProxyStubClsid32";
    const std::wstring typeLib = k.interfaceKey + L"\\TypeLib";
    return WriteAll(root,
                    {
                        {k.libraryVersion, nullptr, Text(names.library)},
                        {flags, nullptr, L"0"},
                        {helpDir, nullptr, folder},
                        {platform, nullptr, path},
                        {k.interfaceKey, nullptr, Text(names.interfaceName)},
                        {proxy, nullptr, kAutomationMarshaler},
                        {proxy32, nullptr, kAutomationMarshaler},
                        {typeLib, nullptr, k.libid},
                        {typeLib, L"Version", kVersion},
                    },
                    SELFREG_E_TYPELIB);
}

HRESULT WriteClass(const ClassesRoot& root, const Keys& k, const std::wstring& path) {
    const std::wstring server = k.classKey + L"\\InprocServer32";
    const std::wstring progIdOfClass = k.classKey + L"\\ProgID";
    const std::wstring libraryOfClass = k.classKey + L"\\TypeLib";
    const std::wstring versionOfClass = k.classKey + L"\\VERSION";
    const std::wstring progId = kProgId;
    const std::wstring classOfProgId = progId + L"\\CLSID";
    return WriteAll(root,
                    {
                        {k.classKey, nullptr, kProgId},
                        {server, nullptr, path},
                        {server, L"ThreadingModel", L"Apartment"},
                        {progIdOfClass, nullptr, kProgId},
                        {libraryOfClass, nullptr, k.libid},
                        {versionOfClass, nullptr, kVersion},
                        {progId, nullptr, kProgId},
                        {classOfProgId, nullptr, k.clsid},
                    },
                    SELFREG_E_CLASS);
}

bool OtherBitnessRegistered(const ClassesRoot& root, const Keys& k) {
    return root.Exists(k.classKey, View::Other) ||
           root.Exists(k.locale + L"\\" + kOtherPlatform, View::Own);
}

HRESULT Unregister(const ClassesRoot& root) {
    const Keys k;
    // The class and the interface have a key per view (Windows and Wine redirect both).
    bool ok = root.RemoveTree(k.classKey, View::Own) == ERROR_SUCCESS;
    ok = root.RemoveTree(k.interfaceKey, View::Own) == ERROR_SUCCESS && ok;
    ok = root.RemoveTree(k.locale + L"\\" + kOwnPlatform, View::Own) == ERROR_SUCCESS && ok;
    root.RemoveIfEmpty(k.locale);
    if (!OtherBitnessRegistered(root, k)) {
        // Shared keys, removed through both views: where a system keeps them per view after
        // all, each view had its copy; where it shares them, the second removal finds nothing.
        for (const View view : {View::Bits64, View::Bits32}) {
            ok = root.RemoveTree(k.libraryVersion, view) == ERROR_SUCCESS && ok;
            ok = root.RemoveTree(kProgId, view) == ERROR_SUCCESS && ok;
        }
        root.RemoveIfEmpty(k.library);
    }
    return ok ? S_OK : SELFREG_E_CLASS;
}

// The status `body` returns, or the failure of the exception it throws. Unlike an interface
// call's Guarded, it sets no error information: self-registration is no automation call.
template <typename Body>
HRESULT StatusOf(Body body) noexcept {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_UNEXPECTED;
    }
}

}  // namespace

HRESULT RegisterServer(const ClassesRoot& root) noexcept {
    return StatusOf([&] {
        const std::wstring path = ModulePath();
        const Keys k;
        Names names;
        HRESULT result = ReadNames(path, names);
        if (SUCCEEDED(result)) result = WriteTypeLibrary(root, k, path, names);
        if (SUCCEEDED(result)) result = WriteClass(root, k, path);
        if (FAILED(result)) Unregister(root);
        return result;
    });
}

HRESULT UnregisterServer(const ClassesRoot& root) noexcept {
    return StatusOf([&] { return Unregister(root); });
}

}  // namespace tessary::com
