/*
 * Turns stored finding records into COM objects as a caller steps through them. Next creates
 * objects and then advances the position, Skip only advances it, and Clone starts another
 * enumerator from the same records and position. Both moves are capped by left(), so a position
 * that starts within the records never passes their end, which keeps the unsigned subtraction in
 * left() from wrapping.
 */
#include "findings_enumerator.hpp"

#include <oleauto.h>

#include <algorithm>
#include <new>
#include <utility>

#include "finding_object.hpp"

namespace tessary::com {

FindingsEnumerator::FindingsEnumerator(FindingRecords records, std::size_t position) noexcept
    : records_(std::move(records)), position_(position) {}

HRESULT FindingsEnumerator::Create(FindingRecords records, std::size_t position,
                                   IEnumVARIANT** object) noexcept {
    if (object == nullptr) return E_POINTER;
    *object = new (std::nothrow) FindingsEnumerator(std::move(records), position);
    return *object == nullptr ? E_OUTOFMEMORY : S_OK;
}

HRESULT FindingsEnumerator::Next(ULONG count, VARIANT* items, ULONG* fetched) noexcept {
    // Cleared before the checks, so a call that fails reports zero elements.
    if (fetched != nullptr) *fetched = 0;
    if (count == 0) return S_OK;
    if (items == nullptr) return E_POINTER;
    // Without a place for the number fetched, only one element may be asked for.
    if (fetched == nullptr && count != 1) return E_POINTER;
    // With 5 records, position 3 and count 4, left() is 2: two items are filled, the position
    // becomes 5 and the result is S_FALSE.
    const ULONG wanted = static_cast<ULONG>(std::min<std::size_t>(count, left()));
    for (ULONG i = 0; i < wanted; ++i) {
        ITessaryFinding* finding = nullptr;
        const HRESULT made = FindingObject::Create(records_, position_ + i, &finding);
        if (FAILED(made)) {
            // All or nothing: what was handed out already is taken back.
            for (ULONG j = 0; j < i; ++j) VariantClear(&items[j]);
            return made;
        }
        VariantInit(&items[i]);
        V_VT(&items[i]) = VT_DISPATCH;
        // The VARIANT takes over the reference, so nothing is released here; VariantClear gives it
        // up.
        V_DISPATCH(&items[i]) = finding;
    }
    // Moved only once every object exists, so a failed call leaves the position unchanged.
    position_ += wanted;
    if (fetched != nullptr) *fetched = wanted;
    return wanted == count ? S_OK : S_FALSE;
}

HRESULT FindingsEnumerator::Skip(ULONG count) noexcept {
    const std::size_t skipped = std::min<std::size_t>(count, left());
    position_ += skipped;
    return skipped == count ? S_OK : S_FALSE;
}

HRESULT FindingsEnumerator::Reset() noexcept {
    position_ = 0;
    return S_OK;
}

HRESULT FindingsEnumerator::Clone(IEnumVARIANT** copy) noexcept {
    return Create(records_, position_, copy);
}

}  // namespace tessary::com
