#pragma once

#include "dispatch_object.hpp"
#include "finding_records.hpp"
#include "tessary_com.h"

namespace tessary::com {

// The findings of a split as an automation collection: Count, Item(1..Count) as the default
// member, and _NewEnum. Made by each read of Findings, it keeps what the composer found at that
// moment and needs the composer no more.
class FindingsCollection final : public DispatchObject<FindingsCollection, ITessaryFindings> {
  public:
    // The caller's reference is the only one.
    static HRESULT Create(FindingRecords records, ITessaryFindings** object) noexcept;

    // Written out rather than left to DispInvoke, so that a bad index fails with
    // DISP_E_BADINDEX late-bound just as it does early-bound.
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags,
                                     DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
                                     UINT* argumentError) noexcept override;

    HRESULT STDMETHODCALLTYPE get_Count(long* count) noexcept override;
    HRESULT STDMETHODCALLTYPE get_Item(long index, ITessaryFinding** item) noexcept override;
    HRESULT STDMETHODCALLTYPE get__NewEnum(IUnknown** enumerator) noexcept override;

  private:
    friend class UnknownObject<FindingsCollection, ITessaryFindings>;
    explicit FindingsCollection(FindingRecords records) noexcept;
    ~FindingsCollection() = default;

    FindingRecords records_;
};

}  // namespace tessary::com
