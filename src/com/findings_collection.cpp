/*
 * Presents a fixed snapshot of findings to COM clients as a collection with a count, items
 * numbered from 1 and an enumerator. Early-bound clients call the getters directly; Invoke decodes
 * late-bound calls by hand, checks them, calls the same getters and packs the answer into a
 * VARIANT. Items and enumerators receive the shared record list, so their data does not depend on
 * the collection staying alive.
 */
#include "findings_collection.hpp"

#include <new>
#include <utility>

#include "error_info.hpp"
#include "finding_object.hpp"
#include "findings_enumerator.hpp"

namespace tessary::com {

namespace {

// Reads are what a collection answers: a property get, or a call as scripts make for Item.
bool IsRead(WORD flags) {
    // A caller may set both read flags at once, so either is enough, but a single put flag rules
    // the call out.
    return (flags & (DISPATCH_PROPERTYGET | DISPATCH_METHOD)) != 0 &&
           (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) == 0;
}

// The index argument as a number, whether passed by value or, as VBScript passes a variable,
// by reference.
HRESULT IndexArgument(const VARIANT& argument, long* index) {
    VARIANT number;
    VariantInit(&number);
    // VariantChangeType follows a by-reference VARIANT and converts other types, so the text "2"
    // works as 2. The VT_I4 result owns nothing and needs no VariantClear.
    const HRESULT converted = VariantChangeType(&number, const_cast<VARIANT*>(&argument), 0, VT_I4);
    if (FAILED(converted)) return converted;
    *index = V_I4(&number);
    return S_OK;
}

}  // namespace

FindingsCollection::FindingsCollection(FindingRecords records) noexcept
    : records_(std::move(records)) {}

HRESULT FindingsCollection::Create(FindingRecords records, ITessaryFindings** object) noexcept {
    if (object == nullptr) return E_POINTER;
    *object = new (std::nothrow) FindingsCollection(std::move(records));
    return *object == nullptr ? E_OUTOFMEMORY : S_OK;
}

HRESULT FindingsCollection::Invoke(DISPID id, REFIID riid, LCID, WORD flags, DISPPARAMS* params,
                                   VARIANT* result, EXCEPINFO*, UINT* argumentError) noexcept {
    if (!IsEqualIID(riid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
    if (params == nullptr) return E_POINTER;
    if (id != TESSARY_DISPID_COUNT && id != DISPID_VALUE && id != DISPID_NEWENUM) {
        return DISP_E_MEMBERNOTFOUND;
    }
    if (!IsRead(flags)) return DISP_E_MEMBERNOTFOUND;
    if (params->cNamedArgs != 0) return DISP_E_NONAMEDARGS;
    if (params->cArgs != (id == DISPID_VALUE ? 1U : 0U)) return DISP_E_BADPARAMCOUNT;
    // A caller that does not want the result still gets the call and its failure.
    VARIANT ignored;
    VariantInit(&ignored);
    VARIANT* out = result != nullptr ? result : &ignored;
    // VariantInit rather than VariantClear: the caller's result may be uninitialised memory, which
    // must not be released as if it held a value.
    VariantInit(out);
    HRESULT called = S_OK;
    if (id == TESSARY_DISPID_COUNT) {
        V_VT(out) = VT_I4;
        called = get_Count(&V_I4(out));
    } else if (id == DISPID_VALUE) {
        long index = 0;
        const HRESULT converted = IndexArgument(params->rgvarg[0], &index);
        if (FAILED(converted)) {
            if (argumentError != nullptr) *argumentError = 0;
            // The number 3000000000 does not fit VT_I4, so it counts as an index out of range; the
            // text "abc" is a type mismatch.
            return converted == DISP_E_OVERFLOW ? DISP_E_BADINDEX : DISP_E_TYPEMISMATCH;
        }
        ITessaryFinding* item = nullptr;
        called = get_Item(index, &item);
        if (SUCCEEDED(called)) {
            V_VT(out) = VT_DISPATCH;
            V_DISPATCH(out) = item;
        }
    } else {
        IUnknown* enumerator = nullptr;
        called = get__NewEnum(&enumerator);
        if (SUCCEEDED(called)) {
            V_VT(out) = VT_UNKNOWN;
            V_UNKNOWN(out) = enumerator;
        }
    }
    if (FAILED(called)) VariantInit(out);
    // Releases the finding or enumerator nobody asked for; when the caller gave a result, ignored
    // is still empty and this does nothing.
    VariantClear(&ignored);
    return called;
}

HRESULT FindingsCollection::get_Count(long* count) noexcept {
    if (count == nullptr) return FailWithoutInfo(E_POINTER);
    *count = static_cast<long>(records_->size());
    return S_OK;
}

HRESULT FindingsCollection::get_Item(long index, ITessaryFinding** item) noexcept {
    if (item == nullptr) return FailWithoutInfo(E_POINTER);
    *item = nullptr;
    // With three records, 1 to 3 are valid and 3 reads position 2. Without the lower test, 0 would
    // pass and wrap to a huge position.
    if (index < 1 || static_cast<unsigned long>(index) > records_->size()) {
        return FailWithoutInfo(DISP_E_BADINDEX);
    }
    return FindingObject::Create(records_, static_cast<std::size_t>(index) - 1, item);
}

HRESULT FindingsCollection::get__NewEnum(IUnknown** enumerator) noexcept {
    if (enumerator == nullptr) return FailWithoutInfo(E_POINTER);
    *enumerator = nullptr;
    IEnumVARIANT* walker = nullptr;
    const HRESULT made = FindingsEnumerator::Create(records_, 0, &walker);
    *enumerator = walker;
    return made;
}

}  // namespace tessary::com
