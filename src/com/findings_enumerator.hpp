#pragma once

#include <oaidl.h>
#include <windows.h>

#include <cstddef>

#include "finding_records.hpp"
#include "unknown_object.hpp"

namespace tessary::com {

// Walks a collection's findings for For Each and Enumerator: each step hands out a new finding
// object (VT_DISPATCH). Its position is its own; a clone starts where it stands.
class FindingsEnumerator final : public UnknownObject<FindingsEnumerator, IEnumVARIANT> {
  public:
    static bool Implements(REFIID riid) noexcept { return IsEqualIID(riid, IID_IEnumVARIANT); }

    // The caller's reference is the only one.
    static HRESULT Create(FindingRecords records, std::size_t position,
                          IEnumVARIANT** object) noexcept;

    HRESULT STDMETHODCALLTYPE Next(ULONG count, VARIANT* items, ULONG* fetched) noexcept override;
    HRESULT STDMETHODCALLTYPE Skip(ULONG count) noexcept override;
    HRESULT STDMETHODCALLTYPE Reset() noexcept override;
    HRESULT STDMETHODCALLTYPE Clone(IEnumVARIANT** copy) noexcept override;

  private:
    friend class UnknownObject<FindingsEnumerator, IEnumVARIANT>;

    FindingsEnumerator(FindingRecords records, std::size_t position) noexcept;
    ~FindingsEnumerator() = default;

    std::size_t left() const noexcept { return records_->size() - position_; }

    FindingRecords records_;
    std::size_t position_;
};

}  // namespace tessary::com
