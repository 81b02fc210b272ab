/*
 * Compares two composer states part by part, passing the property's name or the keyword with each
 * text, flag and clause entry, so that a failure tells where the states differ and not only that
 * they do.
 */
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <tessary/properties.hpp>

#include "check.hpp"
#include "support/composer_state.hpp"

namespace tessary::fuzz {

// Names the first part in which two states differ, with both values.
template <typename CodeUnit>
void requireSame(const testing::ComposerState<CodeUnit>& actual,
                 const testing::ComposerState<CodeUnit>& expected, std::string_view what) {
    using View = std::basic_string_view<CodeUnit>;
    for (std::size_t i = 0; i < actual.texts.size(); ++i) {
        requireEqual(View(actual.texts[i]), View(expected.texts[i]), what, kProperties[i].name);
        require(actual.flags[i] == expected.flags[i], what, kProperties[i].name);
    }
    for (std::size_t i = 0; i < actual.entries.size(); ++i) {
        // Entries are held from 0 and keyword rows are numbered from 1, so entries[0] is reported
        // under the key of row 1.
        requireEqual(View(actual.entries[i]), View(expected.entries[i]), what,
                     keywordRow(static_cast<std::int32_t>(i + 1)).key);
    }
    require(actual.shapeWrapped == expected.shapeWrapped, what, "ShapeWrapped");
    requireEqual(View(actual.shapeTail), View(expected.shapeTail), what, "ShapeTail");
}

}  // namespace tessary::fuzz
