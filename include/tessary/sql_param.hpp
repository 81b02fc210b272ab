#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace tessary {

template <typename CodeUnit>
class BasicSQLParams;
template <typename CodeUnit>
class BasicTessary;

// One clause entry: a keyword and the clause text that goes with it. Callers read entries; only
// the composer that owns the list changes them, so an entry and the property that reads it
// always agree. A copy is a value of its own.
template <typename CodeUnit>
class BasicSQLParam {
  public:
    using String = std::basic_string<CodeUnit>;

    // Only the clause list can make the tag, so only it makes entries. The constructor that takes
    // the tag is public so that the list builds each entry in place in its storage: a fresh
    // composer makes its whole list without moving a string.
    class ListTag {
        friend class BasicSQLParams<CodeUnit>;
        ListTag() = default;
    };
    // An ASCII `key` is widened unit by unit.
    BasicSQLParam(ListTag, std::string_view key, std::int32_t index)
        : index_(index), key_(key.begin(), key.end()) {}

    const String& Value() const { return value_; }
    std::int32_t Index() const { return index_; }
    const String& Key() const { return key_; }

  private:
    friend class BasicSQLParams<CodeUnit>;
    friend class BasicTessary<CodeUnit>;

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

    std::int32_t index_ = 0;
    String value_;
    String key_;
};

using SQLParam = BasicSQLParam<char>;

}  // namespace tessary
