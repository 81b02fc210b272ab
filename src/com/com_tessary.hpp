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

    HRESULT STDMETHODCALLTYPE get_SQLInputString(BSTR* value) noexcept override {
        return ReadText(Property::SQLInputString, value);
    }
    HRESULT STDMETHODCALLTYPE put_SQLInputString(BSTR value) noexcept override {
        return WriteText(Property::SQLInputString, value);
    }
    HRESULT STDMETHODCALLTYPE get_SQLParameters(BSTR* value) noexcept override {
        return ReadText(Property::SQLParameters, value);
    }
    HRESULT STDMETHODCALLTYPE put_SQLParameters(BSTR value) noexcept override {
        return WriteText(Property::SQLParameters, value);
    }
    HRESULT STDMETHODCALLTYPE get_SQLTransform(BSTR* value) noexcept override {
        return ReadText(Property::SQLTransform, value);
    }
    HRESULT STDMETHODCALLTYPE put_SQLTransform(BSTR value) noexcept override {
        return WriteText(Property::SQLTransform, value);
    }
    HRESULT STDMETHODCALLTYPE get_SQLUpdate(BSTR* value) noexcept override {
        return ReadText(Property::SQLUpdate, value);
    }
    HRESULT STDMETHODCALLTYPE put_SQLUpdate(BSTR value) noexcept override {
        return WriteText(Property::SQLUpdate, value);
    }
    HRESULT STDMETHODCALLTYPE get_SQLInsertInto(BSTR* value) noexcept override {
        return ReadText(Property::SQLInsertInto, value);
    }
    HRESULT STDMETHODCALLTYPE put_SQLInsertInto(BSTR value) noexcept override {
        return WriteText(Property::SQLInsertInto, value);
    }
    HRESULT STDMETHODCALLTYPE get_SQLDelete(BSTR* value) noexcept override {
        return ReadText(Property::SQLDelete, value);
    }
    HRESULT STDMETHODCALLTYPE put_SQLDelete(BSTR value) noexcept override {
        return WriteText(Property::SQLDelete, value);
    }
    HRESULT STDMETHODCALLTYPE get_SQLSelect(BSTR* value) noexcept override {
        return ReadText(Property::SQLSelect, value);
    }
    HRESULT STDMETHODCALLTYPE put_SQLSelect(BSTR value) noexcept override {
        return WriteText(Property::SQLSelect, value);
    }
    HRESULT STDMETHODCALLTYPE get_SQLFrom(BSTR* value) noexcept override {
        return ReadText(Property::SQLFrom, value);
    }
    HRESULT STDMETHODCALLTYPE put_SQLFrom(BSTR value) noexcept override {
        return WriteText(Property::SQLFrom, value);
    }
    HRESULT STDMETHODCALLTYPE get_SQLPreference(BSTR* value) noexcept override {
        return ReadText(Property::SQLPreference, value);
    }
    HRESULT STDMETHODCALLTYPE put_SQLPreference(BSTR value) noexcept override {
        return WriteText(Property::SQLPreference, value);
    }
    HRESULT STDMETHODCALLTYPE get_SQLNoconsole(VARIANT_BOOL* value) noexcept override {
        return ReadFlag(Property::SQLNoconsole, value);
    }
    HRESULT STDMETHODCALLTYPE put_SQLNoconsole(VARIANT_BOOL value) noexcept override {
        return WriteFlag(Property::SQLNoconsole, value);
    }
    HRESULT STDMETHODCALLTYPE get_SQLPlain(VARIANT_BOOL* value) noexcept override {
        return ReadFlag(Property::SQLPlain, value);
    }
    HRESULT STDMETHODCALLTYPE put_SQLPlain(VARIANT_BOOL value) noexcept override {
        return WriteFlag(Property::SQLPlain, value);
    }
    HRESULT STDMETHODCALLTYPE get_SQLNoWait(VARIANT_BOOL* value) noexcept override {
        return ReadFlag(Property::SQLNoWait, value);
    }
    HRESULT STDMETHODCALLTYPE put_SQLNoWait(VARIANT_BOOL value) noexcept override {
        return WriteFlag(Property::SQLNoWait, value);
    }
    HRESULT STDMETHODCALLTYPE get_SQLWhere(BSTR* value) noexcept override {
        return ReadText(Property::SQLWhere, value);
    }
    HRESULT STDMETHODCALLTYPE put_SQLWhere(BSTR value) noexcept override {
        return WriteText(Property::SQLWhere, value);
    }
    HRESULT STDMETHODCALLTYPE get_SQLGroupBy(BSTR* value) noexcept override {
        return ReadText(Property::SQLGroupBy, value);
    }
    HRESULT STDMETHODCALLTYPE put_SQLGroupBy(BSTR value) noexcept override {
        return WriteText(Property::SQLGroupBy, value);
    }
    HRESULT STDMETHODCALLTYPE get_SQLHaving(BSTR* value) noexcept override {
        return ReadText(Property::SQLHaving, value);
    }
    HRESULT STDMETHODCALLTYPE put_SQLHaving(BSTR value) noexcept override {
        return WriteText(Property::SQLHaving, value);
    }
    HRESULT STDMETHODCALLTYPE get_SQLUnion(BSTR* value) noexcept override {
        return ReadText(Property::SQLUnion, value);
    }
    HRESULT STDMETHODCALLTYPE put_SQLUnion(BSTR value) noexcept override {
        return WriteText(Property::SQLUnion, value);
    }
    HRESULT STDMETHODCALLTYPE get_SQLOrderBy(BSTR* value) noexcept override {
        return ReadText(Property::SQLOrderBy, value);
    }
    HRESULT STDMETHODCALLTYPE put_SQLOrderBy(BSTR value) noexcept override {
        return WriteText(Property::SQLOrderBy, value);
    }
    HRESULT STDMETHODCALLTYPE get_SQLPivot(BSTR* value) noexcept override {
        return ReadText(Property::SQLPivot, value);
    }
    HRESULT STDMETHODCALLTYPE put_SQLPivot(BSTR value) noexcept override {
        return WriteText(Property::SQLPivot, value);
    }
    HRESULT STDMETHODCALLTYPE get_SQLOutputString(BSTR* value) noexcept override {
        return ReadText(Property::SQLOutputString, value);
    }
    HRESULT STDMETHODCALLTYPE put_SQLOutputString(BSTR value) noexcept override {
        return WriteText(Property::SQLOutputString, value);
    }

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
