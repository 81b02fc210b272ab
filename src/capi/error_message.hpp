#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace tessary::capi {

// The text behind tessary_last_error. Clearing is one store of a constant, because every call
// clears it before it does anything else. Recording never throws, because it runs while a failure
// is being turned into a status: when the text cannot be stored, a fixed one stands in for it.
class ErrorMessage {
  public:
    ErrorMessage() = default;
    // shown_ may point into text_, so a copy would point into the original.
    ErrorMessage(const ErrorMessage&) = delete;
    ErrorMessage& operator=(const ErrorMessage&) = delete;

    void clear() noexcept { shown_ = nullptr; }

    void set(std::initializer_list<std::string_view> parts) noexcept {
        try {
            text_.clear();
            for (const std::string_view part : parts) text_.append(part);
            shown_ = text_.c_str();
        } catch (...) {
            shown_ = "out of memory while recording the error message";
        }
    }

    const char* c_str() const noexcept { return shown_ != nullptr ? shown_ : ""; }

  private:
    std::string text_;
    // Null while the message is "".
    const char* shown_ = nullptr;
};

}  // namespace tessary::capi
