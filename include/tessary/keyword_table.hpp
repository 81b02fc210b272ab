#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace tessary {

enum class ClauseKind { Text, Flag, Terminator };

// The rows of the keyword table by name; the number is the row's 1-based position, the same as
// its entry's position in the clause list. `None` stands for "no row" (the statement properties).
enum class ClauseRow : std::int32_t {
    None = 0,
    Parameters,
    Transform,
    Update,
    InsertInto,
    Delete,
    Select,
    From,
    Preference,
    Noconsole,
    Plain,
    NoWait,
    Where,
    GroupBy,
    Having,
    Union,
    OrderBy,
    Pivot,
    Terminator,
};

constexpr std::int32_t rowIndex(ClauseRow row) {
    return static_cast<std::int32_t>(row);
}

// One row of the fixed keyword table. `key` is the keyword exactly as it is searched for and
// written; `flagWord` is the entry text a flag gets when it is switched on.
struct KeywordRow {
    std::int32_t index;
    std::string_view key;
    ClauseKind kind;
    std::string_view flagWord;
};

inline constexpr std::int32_t kClauseCount = 18;
inline constexpr std::int32_t kTerminatorIndex = rowIndex(ClauseRow::Terminator);

inline constexpr std::array<KeywordRow, kClauseCount> kKeywordTable{{
    {rowIndex(ClauseRow::Parameters), "PARAMETERS ", ClauseKind::Text, ""},
    {rowIndex(ClauseRow::Transform), "TRANSFORM ", ClauseKind::Text, ""},
    {rowIndex(ClauseRow::Update), "UPDATE ", ClauseKind::Text, ""},
    {rowIndex(ClauseRow::InsertInto), "INSERT INTO ", ClauseKind::Text, ""},
    {rowIndex(ClauseRow::Delete), "DELETE ", ClauseKind::Text, ""},
    {rowIndex(ClauseRow::Select), "SELECT ", ClauseKind::Text, ""},
    {rowIndex(ClauseRow::From), "FROM ", ClauseKind::Text, ""},
    {rowIndex(ClauseRow::Preference), "PREFERENCE ", ClauseKind::Text, ""},
    {rowIndex(ClauseRow::Noconsole), "NOCONSOLE ", ClauseKind::Flag, "NOCONSOLE"},
    {rowIndex(ClauseRow::Plain), "PLAIN ", ClauseKind::Flag, "PLAIN"},
    {rowIndex(ClauseRow::NoWait), "NOWAIT ", ClauseKind::Flag, "NOWAIT"},
    {rowIndex(ClauseRow::Where), "WHERE ", ClauseKind::Text, ""},
    {rowIndex(ClauseRow::GroupBy), "GROUP BY ", ClauseKind::Text, ""},
    {rowIndex(ClauseRow::Having), "HAVING ", ClauseKind::Text, ""},
    {rowIndex(ClauseRow::Union), "UNION ", ClauseKind::Text, ""},
    {rowIndex(ClauseRow::OrderBy), "ORDER BY ", ClauseKind::Text, ""},
    {rowIndex(ClauseRow::Pivot), "PIVOT ", ClauseKind::Text, ""},
    {rowIndex(ClauseRow::Terminator), ";", ClauseKind::Terminator, ""},
}};

// Rows are addressed by their 1-based position, as everywhere else in the composer.
constexpr const KeywordRow& keywordRow(std::int32_t index) {
    return kKeywordTable[static_cast<std::size_t>(index - 1)];
}
constexpr const KeywordRow& keywordRow(ClauseRow row) {
    return keywordRow(rowIndex(row));
}

// The three flag rows are consecutive.
inline constexpr ClauseRow kFirstFlagRow = ClauseRow::Noconsole;
inline constexpr std::int32_t kFlagCount = 3;

namespace detail {

constexpr bool indexedByPosition() {
    for (std::size_t i = 0; i < kKeywordTable.size(); ++i) {
        if (kKeywordTable[i].index != static_cast<std::int32_t>(i) + 1) return false;
    }
    return true;
}

// Exactly the kFlagCount rows from kFirstFlagRow on are flags, and each has its entry text.
constexpr bool flagRowsAreConsecutive() {
    for (const KeywordRow& row : kKeywordTable) {
        const std::int32_t offset = row.index - rowIndex(kFirstFlagRow);
        const bool flagRow = offset >= 0 && offset < kFlagCount;
        if ((row.kind == ClauseKind::Flag) != flagRow) return false;
        if (flagRow == row.flagWord.empty()) return false;
    }
    return true;
}

// The terminator is the last row and the only one of its kind.
constexpr bool terminatorIsLast() {
    for (const KeywordRow& row : kKeywordTable) {
        if ((row.kind == ClauseKind::Terminator) != (row.index == kTerminatorIndex)) return false;
    }
    return true;
}

}  // namespace detail

static_assert(detail::indexedByPosition(), "each keyword row's index is its position");
static_assert(detail::flagRowsAreConsecutive(),
              "the flag rows are the kFlagCount from kFirstFlagRow");
static_assert(kTerminatorIndex == kClauseCount && detail::terminatorIsLast(),
              "the terminator row is the last of kClauseCount");

}  // namespace tessary
