#pragma once

#include <stdexcept>
#include <string_view>
#include <tessary/properties.hpp>

#include "check.hpp"
#include "composable_text.hpp"

namespace tessary::fuzz {

// Whether the first word of `text` is "SHAPE" in any case: a prefix that starts so makes the
// composed statement a data-shaping command.
template <typename CodeUnit>
bool startsWithShape(std::basic_string_view<CodeUnit> text) {
    std::size_t at = 0;
    while (at < text.size() && isSpace(text[at])) ++at;
    constexpr std::string_view kShape = "SHAPE";
    for (const char letter : kShape) {
        if (at >= text.size()) return false;
        unsigned u = unitOf(text[at++]);
        if (u >= 'a' && u <= 'z') u -= 'a' - 'A';
        if (u != static_cast<unsigned char>(letter)) return false;
    }
    return at >= text.size() || isSpace(text[at]);
}

// Whether every clause, and the prefix, holds a text that composition writes back unchanged (or
// none at all).
template <typename CodeUnit>
bool holdsComposableClauses(const BasicTessary<CodeUnit>& c) {
    const bool bracesAllowed = c.ShapeWrapped() == kFalse;
    const std::basic_string_view<CodeUnit> prefix(c.SQLPrefix());
    if (!prefix.empty() && (!isComposable(prefix, bracesAllowed) || startsWithShape(prefix))) {
        return false;
    }
    for (const KeywordRow& row : kKeywordTable) {
        if (row.kind != ClauseKind::Text) continue;
        const std::basic_string_view<CodeUnit> value(c.ClauseList().Item(row.index).Value());
        if (!value.empty() && !isComposable(value, bracesAllowed)) return false;
    }
    return true;
}

// What the component composes, it reads back: the output of a composer whose clauses are all
// composable, assigned to a fresh composer of the same mode, gives the same prefix, clauses,
// flags and output. The caller knows that the composed text was built from the clauses and not
// assigned directly.
template <typename CodeUnit>
void requireReadsBack(const BasicTessary<CodeUnit>& c) {
    using View = std::basic_string_view<CodeUnit>;
    if (!holdsComposableClauses(c)) return;
    const View output(c.SQLOutputString());
    BasicTessary<CodeUnit> fresh;
    fresh.SQLStructured(c.SQLStructured());
    // A flat split keeps no prefix: then there must be none to read back.
    if (c.SQLStructured() == kFalse && !c.SQLPrefix().empty()) return;
    try {
        fresh.SQLInputString(output);
    } catch (const std::invalid_argument& e) {
        violated("the composed statement is refused on reading back", e.what(),
                 "  statement " + shown(output));
    }
    for (const PropertyInfo& info : kProperties) {
        if (info.row == ClauseRow::None) continue;
        const Property p = info.property;
        if (isFlagProperty(p)) {
            require((getFlag(fresh, p) != kFalse) == (getFlag(c, p) != kFalse), "a flag reads back",
                    propertyName(p));
        } else {
            requireEqual(View(getText(fresh, p)), View(getText(c, p)), "a clause reads back",
                         propertyName(p));
        }
    }
    requireEqual(View(fresh.SQLPrefix()), View(c.SQLPrefix()), "the prefix reads back");
    requireEqual(View(fresh.SQLOutputString()), output, "the output reads back");
    require(fresh.ShapeWrapped() == c.ShapeWrapped(), "the shape form reads back");
}

}  // namespace tessary::fuzz
