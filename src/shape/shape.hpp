#pragma once

#include <cstddef>
#include <string_view>

#include "text/chars.hpp"
#include "text/opaque.hpp"

namespace tessary {

// Where the parts of a data-shaping command stand in the caller's text: the inner command
// between the "{" and its matching "}", and the tail after that "}".
struct ShapeForm {
    bool wrapped = false;
    std::size_t innerBegin = 0;
    std::size_t innerEnd = 0;
    std::size_t tailBegin = 0;
};

// Recognises "SHAPE" (any case, followed by whitespace) as the first word of `statement`.
// Throws std::invalid_argument when the "{" or its matching "}" is missing. The braces are
// looked for outside the opaque text of a split of `mode`; parentheses do not matter for them.
template <typename CodeUnit>
ShapeForm findShapeForm(std::basic_string_view<CodeUnit> statement, text::SplitMode mode);

// False when `statement` cannot start with "SHAPE": its first unit is neither whitespace nor an
// "S" followed by an "H". Tested inline before findShapeForm, as almost no statement is a
// data-shaping command and the call costs more than the two units' test.
template <typename CodeUnit>
constexpr bool mayBeShaped(std::basic_string_view<CodeUnit> statement) {
    return statement.size() > 5 &&
           (text::isWhitespace(statement[0]) ||
            (text::upper(statement[0]) == 'S' && text::upper(statement[1]) == 'H'));
}

}  // namespace tessary
