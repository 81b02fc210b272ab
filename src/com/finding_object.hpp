/*
 * Declares a COM object that stands for one finding: it holds a share of the record list and a
 * position in it, and its getters read through record(). The list is const and kept alive by that
 * share, so a finding stays valid after the collection is released or the composer changes.
 */
#pragma once

#include <cstddef>
#include <utility>

#include "dispatch_object.hpp"
#include "finding_records.hpp"
#include "tessary_com.h"

namespace tessary::com {

// One finding, read-only: a view of one record of the findings it was made from.
class FindingObject final : public DispatchObject<FindingObject, ITessaryFinding> {
  public:
    // Makes a finding of `records[index]`; the caller's reference is the only one.
    static HRESULT Create(FindingRecords records, std::size_t index,
                          ITessaryFinding** object) noexcept;

    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags,
                                     DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
                                     UINT* argumentError) noexcept override;

    HRESULT STDMETHODCALLTYPE get_Kind(BSTR* value) noexcept override;
    HRESULT STDMETHODCALLTYPE get_Clause(BSTR* value) noexcept override;
    HRESULT STDMETHODCALLTYPE get_Offset(long* value) noexcept override;
    HRESULT STDMETHODCALLTYPE get_Length(long* value) noexcept override;
    HRESULT STDMETHODCALLTYPE get_Text(BSTR* value) noexcept override;
    HRESULT STDMETHODCALLTYPE get_InInput(VARIANT_BOOL* value) noexcept override;

  private:
    friend class UnknownObject<FindingObject, ITessaryFinding>;
    FindingObject(FindingRecords records, std::size_t index) noexcept
        : records_(std::move(records)), index_(index) {}
    // Private, so outside code cannot delete a finding directly or put one on the stack.
    ~FindingObject() = default;

    // Unchecked access: index_ has to be below the list's size, which FindingsCollection::get_Item
    // makes sure of before it calls Create.
    const FindingRecord& record() const noexcept { return (*records_)[index_]; }

    FindingRecords records_;
    // Counts from zero, unlike the index clients pass to Item.
    std::size_t index_;
};

}  // namespace tessary::com
