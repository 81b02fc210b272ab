#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace tessary {

enum class ClauseKind { Text, Flag, Terminator };

// One row of the fixed keyword table. `key` is the keyword exactly as it is searched for and
// written; `flagWord` is the entry text a flag gets when it is switched on.
struct KeywordRow {
    std::int32_t index;
    std::string_view key;
    ClauseKind kind;
    std::string_view property;
    std::string_view flagWord;
};

inline constexpr std::int32_t kClauseCount = 18;
inline constexpr std::int32_t kTerminatorIndex = 18;

inline constexpr std::array<KeywordRow, kClauseCount> kKeywordTable{{
    {1, "PARAMETERS ", ClauseKind::Text, "SQLParameters", ""},
    {2, "TRANSFORM ", ClauseKind::Text, "SQLTransform", ""},
    {3, "UPDATE ", ClauseKind::Text, "SQLUpdate", ""},
    {4, "INSERT INTO ", ClauseKind::Text, "SQLInsertInto", ""},
    {5, "DELETE ", ClauseKind::Text, "SQLDelete", ""},
    {6, "SELECT ", ClauseKind::Text, "SQLSelect", ""},
    {7, "FROM ", ClauseKind::Text, "SQLFrom", ""},
    {8, "PREFERENCE ", ClauseKind::Text, "SQLPreference", ""},
    {9, "NOCONSOLE ", ClauseKind::Flag, "SQLNoconsole", "NOCONSOLE"},
    {10, "PLAIN ", ClauseKind::Flag, "SQLPlain", "PLAIN"},
    {11, "NOWAIT ", ClauseKind::Flag, "SQLNoWait", "NOWAIT"},
    {12, "WHERE ", ClauseKind::Text, "SQLWhere", ""},
    {13, "GROUP BY ", ClauseKind::Text, "SQLGroupBy", ""},
    {14, "HAVING ", ClauseKind::Text, "SQLHaving", ""},
    {15, "UNION ", ClauseKind::Text, "SQLUnion", ""},
    {16, "ORDER BY ", ClauseKind::Text, "SQLOrderBy", ""},
    {17, "PIVOT ", ClauseKind::Text, "SQLPivot", ""},
    {18, ";", ClauseKind::Terminator, "", ""},
}};

// Rows are addressed by their 1-based position, as everywhere else in the composer.
constexpr const KeywordRow& keywordRow(std::int32_t index) {
    return kKeywordTable[index - 1];
}

}  // namespace tessary
