#pragma once

#include <oaidl.h>
#include <windows.h>

#include <atomic>
#include <cstddef>

#include "finding_records.hpp"
#include "module.hpp"

namespace tessary::com {

// Walks a collection's findings for For Each and Enumerator: each step hands out a new finding
// object (VT_DISPATCH). Its position is its own; a clone starts where it stands.
class FindingsEnumerator final : public IEnumVARIANT {
  public:
    // The caller's reference is the only one.
    static HRESULT Create(FindingRecords records, std::size_t position,
                          IEnumVARIANT** object) noexcept;

    FindingsEnumerator(const FindingsEnumerator&) = delete;
    FindingsEnumerator& operator=(const FindingsEnumerator&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) noexcept override;
    ULONG STDMETHODCALLTYPE AddRef() noexcept override;
    ULONG STDMETHODCALLTYPE Release() noexcept override;

    HRESULT STDMETHODCALLTYPE Next(ULONG count, VARIANT* items, ULONG* fetched) noexcept override;
    HRESULT STDMETHODCALLTYPE Skip(ULONG count) noexcept override;
    HRESULT STDMETHODCALLTYPE Reset() noexcept override;
    HRESULT STDMETHODCALLTYPE Clone(IEnumVARIANT** copy) noexcept override;

  private:
    FindingsEnumerator(FindingRecords records, std::size_t position) noexcept;
    ~FindingsEnumerator() = default;

    std::size_t left() const noexcept { return records_->size() - position_; }

    std::atomic<ULONG> references_{1};
    ModuleReference module_;
    FindingRecords records_;
    std::size_t position_;
};

}  // namespace tessary::com
