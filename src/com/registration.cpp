#include "registration.hpp"

#include <olectl.h>

#include <initializer_list>
#include <new>
#include <string>
#include <string_view>

#include "module.hpp"
#include "registration_table.hpp"

namespace tessary::com {

namespace {

namespace reg = registration;

#ifdef _WIN64
constexpr std::wstring_view kOwnPlatform = reg::kPlatform64;
constexpr std::wstring_view kOtherPlatform = reg::kPlatform32;
#else
constexpr std::wstring_view kOwnPlatform = reg::kPlatform32;
constexpr std::wstring_view kOtherPlatform = reg::kPlatform64;
#endif

// The keys that removal works on, relative to the classes root.
struct Keys {
    reg::Facts facts{};
    std::wstring classKey = reg::Expand(L"CLSID\\{clsid}", facts);
    std::wstring progId = reg::Expand(L"{progid}", facts);
    std::wstring library = reg::Expand(L"TypeLib\\{libid}", facts);
    std::wstring libraryVersion = reg::Expand(L"TypeLib\\{libid}\\{version}", facts);
    std::wstring locale = libraryVersion + L"\\409";
};

HRESULT Write(const ClassesRoot& root, const reg::Value& value, const reg::Facts& facts,
              const reg::Interface& item) {
    const std::wstring name(value.name);
    const LSTATUS status =
        root.Write(reg::Expand(value.key, facts, item), name.empty() ? nullptr : name.c_str(),
                   reg::Expand(value.data, facts, item));
    return status == ERROR_SUCCESS ? S_OK : SELFREG_E_CLASS;
}

HRESULT WriteAll(const ClassesRoot& root, const std::wstring& path) {
    const reg::Facts facts{path, path.substr(0, path.find_last_of(L'\\')), kOwnPlatform};
    for (const reg::Value& value : reg::kValues) {
        if (const HRESULT result = Write(root, value, facts, reg::kInterfaces[0]); FAILED(result)) {
            return result;
        }
    }
    for (const reg::Interface& item : reg::kInterfaces) {
        for (const reg::Value& value : reg::kInterfaceValues) {
            if (const HRESULT result = Write(root, value, facts, item); FAILED(result)) {
                return result;
            }
        }
    }
    return S_OK;
}

bool OtherBitnessRegistered(const ClassesRoot& root, const Keys& k) {
    return root.Exists(k.classKey, View::Other) ||
           root.Exists(k.locale + L"\\" + std::wstring(kOtherPlatform), View::Own);
}

HRESULT Unregister(const ClassesRoot& root) {
    const Keys k;
    // The class and the interfaces have a key per view (Windows and Wine redirect both).
    bool ok = root.RemoveTree(k.classKey, View::Own) == ERROR_SUCCESS;
    for (const reg::Interface& item : reg::kInterfaces) {
        const std::wstring key = reg::Expand(L"Interface\\{iid}", k.facts, item);
        ok = root.RemoveTree(key, View::Own) == ERROR_SUCCESS && ok;
    }
    const std::wstring platform = k.locale + L"\\" + std::wstring(kOwnPlatform);
    ok = root.RemoveTree(platform, View::Own) == ERROR_SUCCESS && ok;
    root.RemoveIfEmpty(k.locale);
    if (!OtherBitnessRegistered(root, k)) {
        // Shared keys, removed through both views: where a system keeps them per view after
        // all, each view had its copy; where it shares them, the second removal finds nothing.
        // The whole library goes, so that the key an earlier version's registration left goes
        // with it.
        for (const View view : {View::Bits64, View::Bits32}) {
            ok = root.RemoveTree(k.library, view) == ERROR_SUCCESS && ok;
            ok = root.RemoveTree(k.progId, view) == ERROR_SUCCESS && ok;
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
        const HRESULT result = WriteAll(root, ModulePath());
        if (FAILED(result)) Unregister(root);
        return result;
    });
}

HRESULT UnregisterServer(const ClassesRoot& root) noexcept {
    return StatusOf([&] { return Unregister(root); });
}

}  // namespace tessary::com
