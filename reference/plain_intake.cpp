/*
 * Takes in a new statement, adding a final ";" where it lacks one, and unwraps a SHAPE command so
 * that only the text between its outer braces is split. shapeCommand says where to look for the
 * "{", matchingBrace finds its partner, and both failures throw before a member is changed. input_
 * must be stored before SplitStatement runs, since the split reads it.
 */
#include <optional>
#include <stdexcept>

#include "reference/plain_chars.hpp"
#include "reference/plain_tessary.hpp"
#include "reference/plain_text.hpp"

namespace tessary::reference {
namespace {

// Where the command starts when the first word of the statement is "SHAPE" and whitespace.
std::optional<std::size_t> shapeCommand(std::string_view s) {
    static constexpr std::string_view kShape = "SHAPE";
    std::size_t at = 0;
    while (at < s.size() && isKeywordSpace(s[at])) ++at;
    // The size test comes first because it keeps the index after it in range; "SHAPE;" passes it
    // and is turned down for its ";".
    if (s.size() - at <= kShape.size() || !isKeywordSpace(s[at + kShape.size()])) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < kShape.size(); ++i) {
        if (toUpperAscii(s[at + i]) != kShape[i]) return std::nullopt;
    }
    return at + kShape.size() + 1;
}

// The "}" that closes the "{" at `open`: braces nest, and braces in opaque text do not count.
std::optional<std::size_t> matchingBrace(const PlainText& text, std::size_t open) {
    const std::string_view s = text.text();
    std::size_t depth = 0;
    // Starting on the "{" itself makes depth 1 before a "}" can lower it: in "{a{b}c}" it goes 1,
    // 2, 1, 0 and the result is 6.
    for (std::size_t at = open; at < s.size(); ++at) {
        if (text.quoted(at)) continue;
        if (s[at] == '{') {
            ++depth;
        } else if (s[at] == '}' && --depth == 0) {
            return at;
        }
    }
    return std::nullopt;
}

}  // namespace

void PlainTessary::SQLInputString(std::string_view statement) {
    std::string s(statement);
    if (!endsWithTerminator(s)) s += ';';

    const auto command = shapeCommand(s);
    if (!command) {
        input_ = std::move(s);
        shapeWrapped_ = 0;
        shapeTail_.clear();
        SplitStatement();
        return;
    }

    const PlainText text(s, structured_ != 0);
    const auto open = text.findUnquoted('{', *command);
    if (!open) throw std::invalid_argument("SHAPE command without its \"{\"");
    const auto close = matchingBrace(text, *open);
    if (!close) throw std::invalid_argument("SHAPE command without the \"}\" matching its \"{\"");

    input_ = s.substr(*open + 1, *close - *open - 1);
    shapeWrapped_ = -1;
    // Cut from the caller's text, not from s, so a ";" added above stays out of the tail.
    shapeTail_ = statement.substr(*close + 1);
    SplitStatement();
}

}  // namespace tessary::reference
