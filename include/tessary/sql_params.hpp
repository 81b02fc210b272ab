#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "keyword_table.hpp"
#include "sql_param.hpp"

namespace tessary {

// The composer's ordered list of clause entries, addressed by 1-based position: position n holds
// keyword row n. Read-only to everyone but its composer; a copy is an independent value that
// keeps the entries as they were when it was taken.
template <typename CodeUnit>
class BasicSQLParams {
  public:
    using Param = BasicSQLParam<CodeUnit>;

    // Throws std::out_of_range for a position outside 1..Count().
    const Param& Item(std::int32_t position) const {
        if (position < 1 || position > Count()) {
            throw std::out_of_range("no clause entry at position " + std::to_string(position));
        }
        return entries_[static_cast<std::size_t>(position - 1)];
    }

    std::int32_t Count() const { return static_cast<std::int32_t>(entries_.size()); }

    std::span<const Param> NewEnum() const { return entries_; }
    auto begin() const { return entries_.cbegin(); }
    auto end() const { return entries_.cend(); }

  private:
    friend class BasicTessary<CodeUnit>;

    // One entry per keyword row, in table order, built in place: the list is held by value, so
    // that a new composer makes it without allocating.
    BasicSQLParams() : BasicSQLParams(std::make_index_sequence<kKeywordTable.size()>{}) {}
    template <std::size_t... Row>
    explicit BasicSQLParams(std::index_sequence<Row...>)
        : entries_{Param(typename Param::ListTag{}, kKeywordTable[Row].index)...} {}

    // The composer's fast path: position 1..Count(), already known to be valid.
    Param& at(std::int32_t position) { return entries_[static_cast<std::size_t>(position - 1)]; }

    std::array<Param, kKeywordTable.size()> entries_;
};

using SQLParams = BasicSQLParams<char>;

}  // namespace tessary
