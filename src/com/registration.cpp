#include "registration.hpp"

#include <oleauto.h>
#include <olectl.h>
#include <wrl/client.h>

#include <memory>
#include <string>
#include <type_traits>

#include "module.hpp"
#include "tessary_com.h"

using Microsoft::WRL::ComPtr;

namespace tessary::com {

namespace {

constexpr const wchar_t* kProgId = L"Tessary.clsTessary";
constexpr WORD kMajor = 1;
constexpr WORD kMinor = 0;
constexpr LCID kLocale = 0x0409;

struct KeyClose {
    void operator()(HKEY key) const noexcept { RegCloseKey(key); }
};
using OwnedKey = std::unique_ptr<std::remove_pointer_t<HKEY>, KeyClose>;

std::wstring GuidText(REFGUID guid) {
    wchar_t text[39];
    StringFromGUID2(guid, text, 39);
    return text;
}

// Writes a REG_SZ value (the key's default value when `name` is null), creating the key.
LSTATUS WriteValue(const std::wstring& path, const wchar_t* name, const std::wstring& value) {
    HKEY raw = nullptr;
    LSTATUS status = RegCreateKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE,
                                     nullptr, &raw, nullptr);
    if (status != ERROR_SUCCESS) return status;
    const OwnedKey key(raw);
    const auto bytes = static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t));
    return RegSetValueExW(key.get(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                          bytes);
}

LSTATUS RemoveTree(const std::wstring& path) {
    const LSTATUS status = RegDeleteTreeW(HKEY_CLASSES_ROOT, path.c_str());
    return status == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : status;
}

HRESULT RegisterTypeLibrary(const std::wstring& path) {
    ComPtr<ITypeLib> library;
    HRESULT result = LoadTypeLibEx(path.c_str(), REGKIND_NONE, &library);
    if (SUCCEEDED(result)) {
        result = RegisterTypeLib(library.Get(), const_cast<LPOLESTR>(path.c_str()), nullptr);
    }
    return SUCCEEDED(result) ? S_OK : SELFREG_E_TYPELIB;
}

HRESULT RegisterClassKeys(const std::wstring& path) {
    const std::wstring clsid = GuidText(CLSID_clsTessary);
    const std::wstring classKey = L"CLSID\\" + clsid;
    const std::wstring progIdKey = kProgId;
    const struct {
        std::wstring key;
        const wchar_t* name;
        std::wstring value;
    } values[] = {
        {classKey, nullptr, kProgId},
        {classKey + L"\\InprocServer32", nullptr, path},
        {classKey + L"\\InprocServer32", L"ThreadingModel", L"Apartment"},
        {classKey + L"\\ProgID", nullptr, kProgId},
        {classKey + L"\\TypeLib", nullptr, GuidText(LIBID_Tessary)},
        {classKey + L"\\VERSION", nullptr, L"1.0"},
        {progIdKey, nullptr, kProgId},
        {progIdKey + L"\\CLSID", nullptr, clsid},
    };
    for (const auto& v : values) {
        if (WriteValue(v.key, v.name, v.value) != ERROR_SUCCESS) return SELFREG_E_CLASS;
    }
    return S_OK;
}

HRESULT RemoveClassKeys() {
    const LSTATUS classStatus = RemoveTree(L"CLSID\\" + GuidText(CLSID_clsTessary));
    const LSTATUS progIdStatus = RemoveTree(kProgId);
    return classStatus == ERROR_SUCCESS && progIdStatus == ERROR_SUCCESS ? S_OK : SELFREG_E_CLASS;
}

bool KeyExists(const std::wstring& path) {
    HKEY raw = nullptr;
    const LSTATUS status = RegOpenKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &raw);
    const OwnedKey key(status == ERROR_SUCCESS ? raw : nullptr);
    return status == ERROR_SUCCESS;
}

HRESULT RemoveTypeLibrary() {
    // UnRegisterTypeLib fails on a library that is not registered, which is the state this call
    // is asked to reach; its failure codes for that case differ between platforms.
    if (!KeyExists(L"TypeLib\\" + GuidText(LIBID_Tessary) + L"\\1.0")) return S_OK;
    const HRESULT result = UnRegisterTypeLib(LIBID_Tessary, kMajor, kMinor, kLocale, SYS_WIN64);
    return SUCCEEDED(result) ? S_OK : SELFREG_E_TYPELIB;
}

HRESULT Unregister() {
    const HRESULT classResult = RemoveClassKeys();
    const HRESULT libraryResult = RemoveTypeLibrary();
    return FAILED(classResult) ? classResult : libraryResult;
}

}  // namespace

HRESULT RegisterServer() noexcept {
    try {
        const std::wstring path = ModulePath();
        HRESULT result = RegisterTypeLibrary(path);
        if (SUCCEEDED(result)) result = RegisterClassKeys(path);
        if (FAILED(result)) Unregister();
        return result;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_UNEXPECTED;
    }
}

HRESULT UnregisterServer() noexcept {
    try {
        return Unregister();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_UNEXPECTED;
    }
}

}  // namespace tessary::com
