#include "registration.hpp"

#include <oleauto.h>
#include <olectl.h>
#include <wrl/client.h>

#include <initializer_list>
#include <iterator>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "bstr.hpp"
#include "module.hpp"
#include "registered_interfaces.hpp"

using Microsoft::WRL::ComPtr;

namespace tessary::com {

namespace {

constexpr const wchar_t* kProgId = TESSARY_PROGID;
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

// The keys, relative to the classes root, and the texts written into them.
struct Keys {
    Keys() {
        for (const RegisteredInterface& i : kRegisteredInterfaces) {
            interfaceKeys.push_back(L"Interface\\" + GuidText(i.iid));
        }
    }

    std::wstring clsid = GuidText(CLSID_clsTessary);
    std::wstring classKey = L"CLSID\\" + clsid;
    std::wstring libid = GuidText(LIBID_Tessary);
    std::wstring version{kTypeLibraryVersion};
    std::wstring library = L"TypeLib\\" + libid;
    std::wstring libraryVersion = library + L"\\" + version;
    std::wstring locale = libraryVersion + L"\\409";
    // In the order of kRegisteredInterfaces.
    std::vector<std::wstring> interfaceKeys;
};

// The library is registered under its own description, as the type library gives it.
HRESULT ReadLibraryDescription(const std::wstring& path, std::wstring& description) {
    // REGKIND_NONE: reading the embedded library must not register it.
    ComPtr<ITypeLib> library;
    BSTR text = nullptr;
    if (FAILED(LoadTypeLibEx(path.c_str(), REGKIND_NONE, &library))) return SELFREG_E_TYPELIB;
    if (FAILED(library->GetDocumentation(-1, nullptr, &text, nullptr, nullptr))) {
        return SELFREG_E_TYPELIB;
    }
    const OwnedBstr owned(text);
    description.assign(text, SysStringLen(text));
    return S_OK;
}

struct Value {
    std::wstring key;
    const wchar_t* name;
    std::wstring value;
};

HRESULT WriteAll(const ClassesRoot& root, const std::vector<Value>& values, HRESULT failure) {
    for (const Value& v : values) {
        if (root.Write(v.key, v.name, v.value) != ERROR_SUCCESS) return failure;
    }
    return S_OK;
}

HRESULT WriteTypeLibrary(const ClassesRoot& root, const Keys& k, const std::wstring& path,
                         const std::wstring& description) {
    const std::wstring folder = path.substr(0, path.find_last_of(L'\\'));
    std::vector<Value> values{
        {k.libraryVersion, nullptr, description},
        {k.libraryVersion + L"\\FLAGS", nullptr, L"0"},
        {k.libraryVersion + L"\\HELPDIR", nullptr, folder},
        {k.locale + L"\\" + kOwnPlatform, nullptr, path},
    };
    for (std::size_t i = 0; i < std::size(kRegisteredInterfaces); ++i) {
        const std::wstring& key = k.interfaceKeys[i];
        values.insert(values.end(),
                      {
                          {key, nullptr, std::wstring(kRegisteredInterfaces[i].name)},
                          {key + L"\\ProxyStubClsid", nullptr, kAutomationMarshaler},
                          {key + L"\\ProxyStubClsid32", nullptr, kAutomationMarshaler},
                          {key + L"\\TypeLib", nullptr, k.libid},
                          {key + L"\\TypeLib", L"Version", k.version},
                      });
    }
    return WriteAll(root, values, SELFREG_E_TYPELIB);
}

HRESULT WriteClass(const ClassesRoot& root, const Keys& k, const std::wstring& path) {
    const std::wstring server = k.classKey + L"\\InprocServer32";
    const std::wstring progId = kProgId;
    return WriteAll(root,
                    {
                        {k.classKey, nullptr, progId},
                        {server, nullptr, path},
                        {server, L"ThreadingModel", L"Apartment"},
                        {k.classKey + L"\\ProgID", nullptr, progId},
                        {k.classKey + L"\\TypeLib", nullptr, k.libid},
                        {k.classKey + L"\\VERSION", nullptr, k.version},
                        {progId, nullptr, progId},
                        {progId + L"\\CLSID", nullptr, k.clsid},
                    },
                    SELFREG_E_CLASS);
}

bool OtherBitnessRegistered(const ClassesRoot& root, const Keys& k) {
    return root.Exists(k.classKey, View::Other) ||
           root.Exists(k.locale + L"\\" + kOtherPlatform, View::Own);
}

HRESULT Unregister(const ClassesRoot& root) {
    const Keys k;
    // The class and the interfaces have a key per view (Windows and Wine redirect both).
    bool ok = root.RemoveTree(k.classKey, View::Own) == ERROR_SUCCESS;
    for (const std::wstring& key : k.interfaceKeys) {
        ok = root.RemoveTree(key, View::Own) == ERROR_SUCCESS && ok;
    }
    ok = root.RemoveTree(k.locale + L"\\" + kOwnPlatform, View::Own) == ERROR_SUCCESS && ok;
    root.RemoveIfEmpty(k.locale);
    if (!OtherBitnessRegistered(root, k)) {
        // Shared keys, removed through both views: where a system keeps them per view after
        // all, each view had its copy; where it shares them, the second removal finds nothing.
        // The whole library goes, so that the key an earlier version's registration left goes
        // with it.
        for (const View view : {View::Bits64, View::Bits32}) {
            ok = root.RemoveTree(k.library, view) == ERROR_SUCCESS && ok;
            ok = root.RemoveTree(kProgId, view) == ERROR_SUCCESS && ok;
        }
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
        std::wstring description;
        HRESULT result = ReadLibraryDescription(path, description);
        if (SUCCEEDED(result)) result = WriteTypeLibrary(root, k, path, description);
        if (SUCCEEDED(result)) result = WriteClass(root, k, path);
        if (FAILED(result)) Unregister(root);
        return result;
    });
}

HRESULT UnregisterServer(const ClassesRoot& root) noexcept {
    return StatusOf([&] { return Unregister(root); });
}

}  // namespace tessary::com
