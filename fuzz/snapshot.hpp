/*
 * Copies what can be read from a composer into a value, and compares two such values. A caller
 * takes one snapshot before an operation and one after it, or one from each of two composers, and
 * hands both to requireSame. The strings are copies, so a snapshot keeps its content when the
 * composer is assigned again.
 */
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <tessary/properties.hpp>

#include "check.hpp"

namespace tessary::fuzz {

// Everything about a composer that a caller can observe: the 19 properties (a flag as its
// number), the value of every clause entry and the shape state.
template <typename CodeUnit>
struct Snapshot {
    using String = std::basic_string<CodeUnit>;

    // Slot n - 1 belongs to property number n in both arrays. A flag leaves its text empty and a
    // text leaves its flag at 0, so two snapshots can be compared slot by slot without asking for
    // the kind.
    std::array<String, kPropertyCount> texts{};
    std::array<Flag, kPropertyCount> flags{};
    std::array<String, kClauseCount> entries{};
    Flag shapeWrapped = kFalse;
    String shapeTail;

    bool operator==(const Snapshot&) const = default;
};

template <typename CodeUnit>
Snapshot<CodeUnit> snapshotOf(const BasicTessary<CodeUnit>& c) {
    Snapshot<CodeUnit> s;
    for (int n = 1; n <= kPropertyCount; ++n) {
        const Property p = static_cast<Property>(n);
        const auto at = static_cast<std::size_t>(n - 1);
        if (isFlagProperty(p)) {
            s.flags[at] = getFlag(c, p);
        } else {
            s.texts[at] = getText(c, p);
        }
    }
    // Entries are recorded besides the texts because the two can differ: the select entry holds
    // "DISTINCT a" where SQLSelect reads "a".
    for (std::int32_t row = 1; row <= kClauseCount; ++row) {
        s.entries[static_cast<std::size_t>(row - 1)] = c.ClauseList().Item(row).Value();
    }
    s.shapeWrapped = c.ShapeWrapped();
    s.shapeTail = c.ShapeTail();
    return s;
}

// Names the first part in which two snapshots differ, with both values.
template <typename CodeUnit>
void requireSame(const Snapshot<CodeUnit>& actual, const Snapshot<CodeUnit>& expected,
                 std::string_view what) {
    using View = std::basic_string_view<CodeUnit>;
    for (std::size_t i = 0; i < actual.texts.size(); ++i) {
        requireEqual(View(actual.texts[i]), View(expected.texts[i]), what, kProperties[i].name);
        require(actual.flags[i] == expected.flags[i], what, kProperties[i].name);
    }
    for (std::size_t i = 0; i < actual.entries.size(); ++i) {
        requireEqual(View(actual.entries[i]), View(expected.entries[i]), what,
                     keywordRow(static_cast<std::int32_t>(i + 1)).key);
    }
    require(actual.shapeWrapped == expected.shapeWrapped, what, "ShapeWrapped");
    requireEqual(View(actual.shapeTail), View(expected.shapeTail), what, "ShapeTail");
}

}  // namespace tessary::fuzz
