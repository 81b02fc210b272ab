#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace tessary {

// One clause entry: a keyword and the clause text that goes with it. Stores what it is given.
template <typename CodeUnit>
class BasicSQLParam {
  public:
    using String = std::basic_string<CodeUnit>;

    void Value(String vData) { value_ = std::move(vData); }
    const String& Value() const { return value_; }
    void Index(std::int32_t vData) { index_ = vData; }
    std::int32_t Index() const { return index_; }
    void Key(String vData) { key_ = std::move(vData); }
    const String& Key() const { return key_; }

    // Assigns in place so that a reused entry keeps its capacity; an ASCII `std::string_view`
    // (a flag word) is widened unit by unit.
    template <typename Unit>
    void assignValue(std::basic_string_view<Unit> text) {
        if constexpr (std::is_same_v<Unit, CodeUnit>) {
            value_.assign(text.data(), text.size());
        } else {
            value_.assign(text.begin(), text.end());
        }
    }

  private:
    std::int32_t index_ = 0;
    String value_;
    String key_;
};

using SQLParam = BasicSQLParam<char>;

}  // namespace tessary
