#include "registration.hpp"

#include <olectl.h>

#include <initializer_list>
#include <new>
#include <string>
#include <vector>

#include "module.hpp"
#include "registration_description.hpp"

namespace tessary::com {

namespace {

// Automation's own marshaler, which proxies dual interfaces from their type library.
constexpr const wchar_t* kAutomationMarshaler = L"{00020424-0000-0000-C000-000000000046}";

#ifdef _WIN64
constexpr const wchar_t* kOwnPlatform = L"win64";
constexpr const wchar_t* kOtherPlatform = L"win32";
#else
constexpr const wchar_t* kOwnPlatform = L"win32";
constexpr const wchar_t* kOtherPlatform = L"win64";
#endif

// The keys, relative to the classes root.
struct Keys {
    explicit Keys(const RegistrationDescription& d)
        : classKey(L"CLSID\\" + d.clsid),
          library(L"TypeLib\\" + d.libid),
          libraryVersion(library + L"\\" + d.version),
          locale(libraryVersion + L"\\409") {
        for (const auto& i : d.interfaces) interfaceKeys.push_back(L"Interface\\" + i.iid);
    }

    std::wstring classKey;
    std::wstring library;
    std::wstring libraryVersion;
    std::wstring locale;
    std::vector<std::wstring> interfaceKeys;
};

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

HRESULT WriteTypeLibrary(const ClassesRoot& root, const RegistrationDescription& d, const Keys& k,
                         const std::wstring& path) {
    const std::wstring folder = path.substr(0, path.find_last_of(L'\\'));
    std::vector<Value> values{
        {k.libraryVersion, nullptr, d.libraryName},
        {k.libraryVersion + L"\\FLAGS", nullptr, L"0"},
        {k.libraryVersion + L"\\HELPDIR", nullptr, folder},
        {k.locale + L"\\" + kOwnPlatform, nullptr, path},
    };
    for (std::size_t i = 0; i < d.interfaces.size(); ++i) {
        const std::wstring& key = k.interfaceKeys[i];
        values.insert(values.end(),
                      {
                          {key, nullptr, d.interfaces[i].name},
                          {key + L"\\ProxyStubClsid", nullptr, kAutomationMarshaler},
                          {key + L"\\ProxyStubClsid32", nullptr, kAutomationMarshaler},
                          {key + L"\\TypeLib", nullptr, d.libid},
                          {key + L"\\TypeLib", L"Version", d.version},
                      });
    }
    return WriteAll(root, values, SELFREG_E_TYPELIB);
}

HRESULT WriteClass(const ClassesRoot& root, const RegistrationDescription& d, const Keys& k,
                   const std::wstring& path) {
    const std::wstring server = k.classKey + L"\\InprocServer32";
    return WriteAll(root,
                    {
                        {k.classKey, nullptr, d.progId},
                        {server, nullptr, path},
                        {server, L"ThreadingModel", L"Apartment"},
                        {k.classKey + L"\\ProgID", nullptr, d.progId},
                        {k.classKey + L"\\TypeLib", nullptr, d.libid},
                        {k.classKey + L"\\VERSION", nullptr, d.version},
                        {d.progId, nullptr, d.progId},
                        {d.progId + L"\\CLSID", nullptr, d.clsid},
                    },
                    SELFREG_E_CLASS);
}

bool OtherBitnessRegistered(const ClassesRoot& root, const Keys& k) {
    return root.Exists(k.classKey, View::Other) ||
           root.Exists(k.locale + L"\\" + kOtherPlatform, View::Own);
}

HRESULT Unregister(const ClassesRoot& root, const RegistrationDescription& d) {
    const Keys k(d);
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
            ok = root.RemoveTree(d.progId, view) == ERROR_SUCCESS && ok;
        }
    }
    return ok ? S_OK : SELFREG_E_CLASS;
}

template <typename Body>
HRESULT Guarded(Body body) noexcept {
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
    return Guarded([&] {
        const std::wstring path = ModulePath();
        RegistrationDescription d;
        HRESULT result = DescribeRegistration(path, d);
        if (FAILED(result)) return result;
        const Keys k(d);
        result = WriteTypeLibrary(root, d, k, path);
        if (SUCCEEDED(result)) result = WriteClass(root, d, k, path);
        if (FAILED(result)) Unregister(root, d);
        return result;
    });
}

HRESULT UnregisterServer(const ClassesRoot& root) noexcept {
    return Guarded([&] {
        RegistrationDescription d;
        const HRESULT described = DescribeRegistration(ModulePath(), d);
        return FAILED(described) ? described : Unregister(root, d);
    });
}

}  // namespace tessary::com
