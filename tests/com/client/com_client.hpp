#pragma once

#include <oleauto.h>
#include <windows.h>
#include <wrl/client.h>

#include <string>
#include <string_view>
#include <tessary/properties.hpp>
#include <utility>

#include "tessary_com.h"

using Microsoft::WRL::ComPtr;

// One single-threaded apartment for the lifetime of the object.
class Apartment {
  public:
    Apartment() : result_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
    ~Apartment() {
        if (SUCCEEDED(result_)) CoUninitialize();
    }
    Apartment(const Apartment&) = delete;
    Apartment& operator=(const Apartment&) = delete;
    HRESULT result() const { return result_; }

  private:
    HRESULT result_;
};

// Owns one BSTR; allocated with its length, so embedded NULs and lone surrogates stay.
class Bstr {
  public:
    Bstr() = default;
    explicit Bstr(std::wstring_view text)
        : text_(SysAllocStringLen(text.data(), static_cast<UINT>(text.size()))) {}
    ~Bstr() { SysFreeString(text_); }
    Bstr(Bstr&& other) noexcept : text_(std::exchange(other.text_, nullptr)) {}
    Bstr& operator=(Bstr&& other) noexcept {
        std::swap(text_, other.text_);
        return *this;
    }

    BSTR get() const { return text_; }
    // For an out-parameter: frees what was held first.
    BSTR* out() {
        SysFreeString(std::exchange(text_, nullptr));
        return &text_;
    }
    std::wstring_view view() const { return {text_, SysStringLen(text_)}; }

  private:
    BSTR text_ = nullptr;
};

// Owns a VARIANT and clears it on destruction.
class Variant {
  public:
    Variant() { VariantInit(&value_); }
    ~Variant() { VariantClear(&value_); }
    Variant(const Variant&) = delete;
    Variant& operator=(const Variant&) = delete;
    VARIANT* get() { return &value_; }
    const VARIANT& operator*() const { return value_; }

  private:
    VARIANT value_;
};

// Late binding by name: the dispatch identifier of a member, a property read, and a text
// property read as automation hands it over (embedded NULs kept).
inline DISPID IdOf(IDispatch* object, const wchar_t* name) {
    auto* names = const_cast<LPOLESTR>(name);
    DISPID id = DISPID_UNKNOWN;
    object->GetIDsOfNames(IID_NULL, &names, 1, LOCALE_USER_DEFAULT, &id);
    return id;
}

inline HRESULT Get(IDispatch* object, DISPID id, VARIANT* result,
                   WORD flags = DISPATCH_PROPERTYGET) {
    DISPPARAMS none = {nullptr, nullptr, 0, 0};
    return object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &none, result, nullptr,
                          nullptr);
}

inline std::wstring ReadText(IDispatch* object, const wchar_t* name) {
    Variant result;
    Get(object, IdOf(object, name), result.get());
    return (*result).vt == VT_BSTR
               ? std::wstring((*result).bstrVal, SysStringLen((*result).bstrVal))
               : L"<not a BSTR>";
}

inline HRESULT CreateComposer(ComPtr<_clsTessary>& composer) {
    CLSID clsid;
    const HRESULT found = CLSIDFromProgID(L"Tessary.clsTessary", &clsid);
    if (FAILED(found)) return found;
    return CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID__clsTessary, &composer);
}

// The object's reference count as its own AddRef and Release report it.
inline ULONG RefCount(IUnknown* object) {
    object->AddRef();
    return object->Release();
}

// Exports of the DLL as COM loaded it into this process.
template <typename Function>
Function Export(const char* name) {
    const HMODULE module = GetModuleHandleW(L"tessary.dll");
    if (module == nullptr) return nullptr;
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

inline HRESULT CanUnloadNow() {
    const auto canUnload = Export<HRESULT(STDAPICALLTYPE*)()>("DllCanUnloadNow");
    return canUnload ? canUnload() : E_UNEXPECTED;
}

inline std::wstring LoadedDllPath() {
    std::wstring path(MAX_PATH, L'\0');
    const DWORD size = GetModuleFileNameW(GetModuleHandleW(L"tessary.dll"), path.data(),
                                          static_cast<DWORD>(path.size()));
    path.resize(size);
    return path;
}

// Getter and setter slots of one property of the interface, for table-driven checks.
struct TextSlots {
    const char* name;
    HRESULT (STDMETHODCALLTYPE _clsTessary::*get)(BSTR*);
    HRESULT (STDMETHODCALLTYPE _clsTessary::*put)(BSTR);
};

struct FlagSlots {
    const char* name;
    HRESULT (STDMETHODCALLTYPE _clsTessary::*get)(VARIANT_BOOL*);
    HRESULT (STDMETHODCALLTYPE _clsTessary::*put)(VARIANT_BOOL);
};

// The slots of every text and every flag property, from the property table.
#define TESSARY_SLOTS_Text(name) \
    TextSlots{#name, &_clsTessary::get_##name, &_clsTessary::put_##name},
#define TESSARY_SLOTS_Flag(name)
#define TESSARY_SLOTS(name, number, kind, row, dispid) TESSARY_SLOTS_##kind(name)
inline constexpr TextSlots kTextSlots[] = {TESSARY_INTERFACE_1_0_PROPERTIES(TESSARY_SLOTS)};
#undef TESSARY_SLOTS_Flag
#undef TESSARY_SLOTS_Text
#define TESSARY_SLOTS_Text(name)
#define TESSARY_SLOTS_Flag(name) \
    FlagSlots{#name, &_clsTessary::get_##name, &_clsTessary::put_##name},
inline constexpr FlagSlots kFlagSlots[] = {TESSARY_INTERFACE_1_0_PROPERTIES(TESSARY_SLOTS)};
#undef TESSARY_SLOTS
#undef TESSARY_SLOTS_Flag
#undef TESSARY_SLOTS_Text

// A property's name as automation spells it.
inline std::wstring WideName(tessary::Property property) {
    const std::string_view name = tessary::propertyName(property);
    return std::wstring(name.begin(), name.end());
}

inline std::wstring Read(_clsTessary* composer,
                         HRESULT (STDMETHODCALLTYPE _clsTessary::*get)(BSTR*)) {
    Bstr text;
    (composer->*get)(text.out());
    return std::wstring(text.view());
}
