#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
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

    // A copy or a move may leave an entry holding a buffer in either list (a moved string can
    // hand its old buffer to its source), so both then destroy every entry.
    BasicSQLParams(const BasicSQLParams& other) : entries_(other.entries_) {}
    BasicSQLParams(BasicSQLParams&& other) noexcept : entries_(std::move(other.entries_)) {
        other.mayHold_ = kEveryRow;
    }
    BasicSQLParams& operator=(const BasicSQLParams& other) {
        mayHold_ = kEveryRow;
        entries_ = other.entries_;
        return *this;
    }
    BasicSQLParams& operator=(BasicSQLParams&& other) noexcept {
        mayHold_ = kEveryRow;
        other.mayHold_ = kEveryRow;
        entries_ = std::move(other.entries_);
        return *this;
    }
    ~BasicSQLParams() {
        for (std::uint32_t rows = mayHold_; rows != 0; rows &= rows - 1) {
            std::destroy_at(&entries_[static_cast<std::size_t>(std::countr_zero(rows)) - 1]);
        }
    }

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

    // Bit n for the entry at position n, as the composer's rows.
    static constexpr std::uint32_t kEveryRow = ((std::uint32_t{1} << kKeywordTable.size()) - 1)
                                               << 1;

    // One entry per keyword row, in table order, built in place: the list is held by value, so
    // that a new composer makes it without allocating.
    BasicSQLParams() : BasicSQLParams(std::make_index_sequence<kKeywordTable.size()>{}) {}
    template <std::size_t... Row>
    explicit BasicSQLParams(std::index_sequence<Row...>)
        : entries_{Param(typename Param::ListTag{}, kKeywordTable[Row].index)...}, mayHold_(0) {}

    // The composer's fast path: position 1..Count(), already known to be valid.
    Param& at(std::int32_t position) { return entries_[static_cast<std::size_t>(position - 1)]; }

    // The entries live in a union so that only those that may hold a buffer are destroyed: an
    // entry that never held a text is an empty string, whose destruction does nothing, and a
    // short-lived composer holds texts in few of its rows.
    union {
        std::array<Param, kKeywordTable.size()> entries_;
    };
    // The entries that may hold a buffer, as bits by position: the composer adds each row before
    // it writes a text into it, so that an assignment that throws part way leaks nothing. An
    // entry outside it is still the empty string it was made as, which the composer may end and
    // make anew with its first text.
    std::uint32_t mayHold_ = kEveryRow;
};

using SQLParams = BasicSQLParams<char>;

}  // namespace tessary
