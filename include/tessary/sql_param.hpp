#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "keyword_table.hpp"

namespace tessary {

namespace detail {

// The keywords of the keyword table as strings of `CodeUnit` (an ASCII keyword widened unit by
// unit), made once and shared by every clause entry: keywords never change, so an entry holds
// none of its own and a fresh composer makes its list without copying one.
template <typename CodeUnit, std::size_t... Row>
std::array<std::basic_string<CodeUnit>, sizeof...(Row)> keywordStrings(
    std::index_sequence<Row...>) {
    return {std::basic_string<CodeUnit>(kKeywordTable[Row].key.begin(),
                                        kKeywordTable[Row].key.end())...};
}
template <typename CodeUnit>
const std::array<std::basic_string<CodeUnit>, kKeywordTable.size()>& clauseKeys() {
    static const auto keys =
        keywordStrings<CodeUnit>(std::make_index_sequence<kKeywordTable.size()>{});
    return keys;
}

}  // namespace detail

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
    explicit BasicSQLParam(ListTag, std::int32_t index) : index_(index) {}

    const String& Value() const { return value_; }
    std::int32_t Index() const { return index_; }
    // The keyword of the entry's row, which stays valid until the program ends.
    const String& Key() const {
        return detail::clauseKeys<CodeUnit>()[static_cast<std::size_t>(index_ - 1)];
    }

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
};

using SQLParam = BasicSQLParam<char>;

}  // namespace tessary
