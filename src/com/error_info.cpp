/*
 * Builds the calling thread's COM error information for a failed call, or clears it, so that a
 * client does not read the description of an earlier failure.
 */
#include "error_info.hpp"

#include <oleauto.h>
#include <wrl/client.h>

#include "bstr.hpp"
#include "tessary_com.h"

using Microsoft::WRL::ComPtr;

namespace tessary::com {

namespace {

OwnedBstr Widen(std::string_view utf8) noexcept {
    const int size = static_cast<int>(utf8.size());
    const int wide = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    OwnedBstr text(SysAllocStringLen(nullptr, static_cast<UINT>(wide)));
    // The first call measured, this one fills: the two bytes of "é" become one unit. Empty input
    // measures 0 and gives an empty, non-null BSTR.
    if (text && wide > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, text.get(), wide);
    return text;
}

}  // namespace

HRESULT ReportInvalidCall(std::string_view description) noexcept {
    ComPtr<ICreateErrorInfo> create;
    ComPtr<IErrorInfo> info;
    OwnedBstr text = Widen(description);
    if (!text || FAILED(CreateErrorInfo(&create)) || FAILED(create.As(&info))) {
        // The status stays kInvalidCall even when its description cannot be built.
        return FailWithoutInfo(kInvalidCall);
    }
    create->SetGUID(IID__clsTessary);
    create->SetSource(const_cast<LPOLESTR>(TESSARY_PROGID));
    create->SetDescription(text.get());
    SetErrorInfo(0, info.Get());
    return kInvalidCall;
}

HRESULT FailWithoutInfo(HRESULT failure) noexcept {
    SetErrorInfo(0, nullptr);
    return failure;
}

}  // namespace tessary::com
