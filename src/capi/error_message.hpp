#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace tessary::capi {

// The text behind tessary_last_error. Recording never throws, because it runs while a failure is
// being turned into a status: when the text cannot be stored, a fixed one stands in for it.
class ErrorMessage {
  public:
    void clear() noexcept {
        text_.clear();
        fixed_ = nullptr;
    }

    void set(std::initializer_list<std::string_view> parts) noexcept {
        try {
            text_.clear();
            for (const std::string_view part : parts) text_.append(part);
            fixed_ = nullptr;
        } catch (...) {
            fixed_ = "out of memory while recording the error message";
        }
    }

    const char* c_str() const noexcept { return fixed_ != nullptr ? fixed_ : text_.c_str(); }

  private:
    std::string text_;
    const char* fixed_ = nullptr;
};

}  // namespace tessary::capi
