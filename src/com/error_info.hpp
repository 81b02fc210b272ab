#pragma once

#include <windows.h>

#include <exception>
#include <new>
#include <string_view>

namespace tessary::com {

// The platform's "invalid procedure call or argument"; script hosts show it as error 5.
inline constexpr HRESULT kInvalidCall = static_cast<HRESULT>(0x800A0005);

// Sets error information (source "Tessary.clsTessary", the given UTF-8 description) for the
// calling thread and returns kInvalidCall.
HRESULT ReportInvalidCall(std::string_view description) noexcept;

// Returns `failure` with no error information, so that a caller asking for it does not get the
// description of an earlier, unrelated failure.
HRESULT FailWithoutInfo(HRESULT failure) noexcept;

// Runs one call of the interface and turns every exception into its status result: nothing
// thrown by the composer may cross the COM boundary.
template <typename Action>
HRESULT Guarded(Action&& action) noexcept {
    try {
        action();
        return S_OK;
    } catch (const std::bad_alloc&) {
        return FailWithoutInfo(E_OUTOFMEMORY);
    } catch (const std::exception& e) {
        return ReportInvalidCall(e.what());
    } catch (...) {
        return ReportInvalidCall("unexpected failure inside the component");
    }
}

}  // namespace tessary::com
