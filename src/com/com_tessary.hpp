#pragma once

#include <windows.h>
#include <wrl/client.h>

#include <atomic>
#include <tessary/cls_tessary.hpp>
#include <tessary/properties.hpp>

#include "module.hpp"
#include "tessary_com.h"

namespace tessary::com {

// The creatable class `clsTessary`: one composer behind the dual interface `_clsTessary`.
// Apartment-threaded, so the composer is only ever called from the thread that created it.
class ComTessary final : public _clsTessary, public ISupportErrorInfo {
  public:
    // Creates an instance and asks it for `riid`; the caller's reference is the only one.
    static HRESULT Create(REFIID riid, void** object) noexcept;

    ComTessary(const ComTessary&) = delete;
    ComTessary& operator=(const ComTessary&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) noexcept override;
    ULONG STDMETHODCALLTYPE AddRef() noexcept override;
    ULONG STDMETHODCALLTYPE Release() noexcept override;

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) noexcept override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID lcid,
                                          ITypeInfo** info) noexcept override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid,
                                            DISPID* ids) noexcept override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags,
                                     DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
                                     UINT* argumentError) noexcept override;

    HRESULT STDMETHODCALLTYPE InterfaceSupportsErrorInfo(REFIID riid) noexcept override;

    // One getter and one setter per property of the 1.0 interface: texts as BSTRs, flags as
    // VARIANT_BOOLs. The type library's slots follow the same order.
#define TESSARY_COM_PAIR(name, Type, read, write)                         \
    HRESULT STDMETHODCALLTYPE get_##name(Type* value) noexcept override { \
        return read(Property::name, value);                               \
    }                                                                     \
    HRESULT STDMETHODCALLTYPE put_##name(Type value) noexcept override {  \
        return write(Property::name, value);                              \
    }
#define TESSARY_COM_ACCESSORS_Text(name) TESSARY_COM_PAIR(name, BSTR, ReadText, WriteText)
#define TESSARY_COM_ACCESSORS_Flag(name) TESSARY_COM_PAIR(name, VARIANT_BOOL, ReadFlag, WriteFlag)
#define TESSARY_COM_ACCESSORS(name, number, kind, row, dispid) TESSARY_COM_ACCESSORS_##kind(name)
    TESSARY_INTERFACE_1_0_PROPERTIES(TESSARY_COM_ACCESSORS)
#undef TESSARY_COM_ACCESSORS
#undef TESSARY_COM_ACCESSORS_Flag
#undef TESSARY_COM_ACCESSORS_Text
#undef TESSARY_COM_PAIR

  private:
    ComTessary() = default;
    ~ComTessary() = default;

    HRESULT ReadText(Property property, BSTR* value) noexcept;
    HRESULT WriteText(Property property, BSTR value) noexcept;
    HRESULT ReadFlag(Property property, VARIANT_BOOL* value) noexcept;
    HRESULT WriteFlag(Property property, VARIANT_BOOL value) noexcept;
    // Late binding takes the module's type information when a caller first needs it:
    // early-bound callers never pay for it.
    HRESULT LoadTypeInfo() noexcept;

    std::atomic<ULONG> references_{1};
    ModuleReference module_;
    BasicTessary<wchar_t> composer_;
    Microsoft::WRL::ComPtr<ITypeInfo> typeInfo_;
};

}  // namespace tessary::com
