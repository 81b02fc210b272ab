#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <tessary/properties.hpp>

#include "check.hpp"

namespace tessary::fuzz {

template <typename CodeUnit>
std::basic_string<CodeUnit> widened(std::string_view ascii) {
    return std::basic_string<CodeUnit>(ascii.begin(), ascii.end());
}

// What the select getter shows of a stored select list: every "DISTINCT " taken out, left to
// right, without overlap.
template <typename CodeUnit>
std::basic_string<CodeUnit> withoutDistinct(std::basic_string_view<CodeUnit> stored) {
    const std::basic_string<CodeUnit> word = widened<CodeUnit>("DISTINCT ");
    std::basic_string<CodeUnit> shown;
    std::size_t from = 0;
    for (std::size_t at = stored.find(word); at != stored.npos; at = stored.find(word, from)) {
        shown.append(stored.substr(from, at - from));
        from = at + word.size();
    }
    shown.append(stored.substr(from));
    return shown;
}

template <typename CodeUnit>
bool endsWithTerminator(std::basic_string_view<CodeUnit> text) {
    const std::size_t last = text.find_last_not_of(CodeUnit(' '));
    return last != text.npos && text[last] == CodeUnit(';');
}

// What holds after every operation: the clause table keeps its 18 rows in table order, every
// clause field reads its entry's value, every flag is on exactly when its entry holds the flag
// word, and the output ends with ";".
template <typename CodeUnit>
void requireInvariants(const BasicTessary<CodeUnit>& c) {
    using View = std::basic_string_view<CodeUnit>;
    const auto& list = c.ClauseList();
    require(list.Count() == kClauseCount, "the clause list has 18 entries");
    for (const KeywordRow& row : kKeywordTable) {
        const auto& entry = list.Item(row.index);
        require(entry.Index() == row.index, "clause entry index", row.key);
        require(std::ranges::equal(entry.Key(), row.key,
                                   [](CodeUnit a, char b) { return a == CodeUnit(b); }),
                "clause entry key", row.key);
        const View value(entry.Value());
        if (row.kind == ClauseKind::Terminator) {
            require(value.empty(), "the terminator entry stays empty");
            continue;
        }
        const Property p = *propertyOfRow(ClauseRow{row.index});
        const std::string_view name = propertyName(p);
        if (row.kind == ClauseKind::Flag) {
            require((getFlag(c, p) != kFalse) == !value.empty(), "flag agrees with its entry",
                    name);
            require(value.empty() || value == View(widened<CodeUnit>(row.flagWord)),
                    "a set flag's entry holds its word", name);
        } else if (p == Property::SQLSelect) {
            requireEqual(View(c.SQLSelect()), View(withoutDistinct(value)),
                         "the select getter hides DISTINCT in its entry");
        } else {
            requireEqual(View(getText(c, p)), value, "clause field equals its entry", name);
        }
    }
    const auto& output = c.SQLOutputString();
    require(endsWithTerminator(View(output)), "SQLOutputString ends with \";\"");
}

}  // namespace tessary::fuzz
