/*
 * Serves single findings to COM clients by copying fields out of a shared, unchanging record. Each
 * getter hands its field to CopyText or CopyValue, which check the out pointer; Invoke reaches the
 * same getters through InvokeGetter and the type information.
 */
#include "finding_object.hpp"

#include <new>
#include <string>

#include "error_info.hpp"

namespace tessary::com {

namespace {

HRESULT CopyText(const std::wstring& text, BSTR* value) noexcept {
    if (value == nullptr) return FailWithoutInfo(E_POINTER);
    *value = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    // The caller owns the new BSTR. An empty text, such as the clause of a finding without a
    // property, gives a non-null BSTR of length 0, so null means a failed allocation.
    return *value == nullptr ? FailWithoutInfo(E_OUTOFMEMORY) : S_OK;
}

template <typename Number>
HRESULT CopyValue(Number number, Number* value) noexcept {
    if (value == nullptr) return FailWithoutInfo(E_POINTER);
    *value = number;
    return S_OK;
}

}  // namespace

HRESULT FindingObject::Create(FindingRecords records, std::size_t index,
                              ITessaryFinding** object) noexcept {
    if (object == nullptr) return E_POINTER;
    *object = new (std::nothrow) FindingObject(std::move(records), index);
    return *object == nullptr ? E_OUTOFMEMORY : S_OK;
}

HRESULT FindingObject::Invoke(DISPID id, REFIID riid, LCID, WORD flags, DISPPARAMS* params,
                              VARIANT* result, EXCEPINFO* exception, UINT* argumentError) noexcept {
    if (!IsEqualIID(riid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
    return InvokeGetter(id, flags, params, result, exception, argumentError);
}

HRESULT FindingObject::get_Kind(BSTR* value) noexcept {
    return CopyText(record().kind, value);
}

HRESULT FindingObject::get_Clause(BSTR* value) noexcept {
    return CopyText(record().clause, value);
}

HRESULT FindingObject::get_Offset(long* value) noexcept {
    return CopyValue(record().offset, value);
}

HRESULT FindingObject::get_Length(long* value) noexcept {
    return CopyValue(record().length, value);
}

HRESULT FindingObject::get_Text(BSTR* value) noexcept {
    return CopyText(record().text, value);
}

HRESULT FindingObject::get_InInput(VARIANT_BOOL* value) noexcept {
    // VARIANT_TRUE is -1, not 1, so the bool is translated rather than cast.
    return CopyValue<VARIANT_BOOL>(record().inInput ? VARIANT_TRUE : VARIANT_FALSE, value);
}

}  // namespace tessary::com
