#pragma once

#include <cstddef>
#include <string_view>

#include "text/chars.hpp"

namespace tessary::text {

// Opaque text is what the split reads nothing in: no keyword, terminator, brace or parenthesis
// inside it counts. In both modes it is quoted text: '...' and "...", where a doubled quote
// closes the text and opens it again and so stays inside, and [...]. A structured split adds
// comments and dollar quotes: "--" up to the next line feed, which is not part of it; "/*" up to
// its "*/", each "/*" inside opening one more level; and a dollar quote, "$" and a tag of ASCII
// letters, digits and "_" not starting with a digit, and "$" again, up to the same "$tag$", where
// the unit before the first "$" is no name character. Whichever opener comes first wins; none
// nests in another, and one left open runs to the end of the text. Every walk of the library (the
// keyword scan in each kernel, the brace matching of a data-shaping command, the findings)
// follows this rule; the block kernels find the same runs with masks.
enum class SplitMode : bool { Flat, Structured };

// The unit that ends quoted text opened by `c`, or 0 when `c` opens none.
template <typename CodeUnit>
constexpr CodeUnit closerOf(CodeUnit c) {
    switch (unit(c)) {
        case '\'':
            return CodeUnit('\'');
        case '"':
            return CodeUnit('"');
        case '[':
            return CodeUnit(']');
        default:
            return CodeUnit(0);
    }
}

// Whether `c` can start opaque text of a structured split that quoted text does not start.
template <typename CodeUnit>
constexpr bool startsStructuredOpaque(CodeUnit c) {
    const unsigned u = unit(c);
    return u == '-' || u == '/' || u == '$';
}

// Where opaque text ends whose inside starts at `from` and which `closer` ends: just after the
// closer, or at the end of the text when none follows.
template <typename CodeUnit>
std::size_t closedAt(std::basic_string_view<CodeUnit> s, std::size_t from, CodeUnit closer) {
    const std::size_t at = s.find(closer, from);
    return at == std::basic_string_view<CodeUnit>::npos ? s.size() : at + 1;
}

// One run of opaque text: where it ends, and whether its closer was found. A line comment that
// meets the end of the text is closed by it, but `lineComment` tells that it ran there.
struct OpaqueRun {
    std::size_t end;
    bool closed = true;
    bool lineComment = false;
};

// Where a slash-star comment ends whose inside continues at `from` with `level` comments open:
// each "/*" opens one more, each "*/" closes one, taken from left to right. Every pair holds a
// "*", so only the stars need to be visited.
template <typename CodeUnit>
OpaqueRun blockCommentEnd(std::basic_string_view<CodeUnit> s, std::size_t from, std::size_t level) {
    for (std::size_t j = from;;) {
        const std::size_t star = s.find(CodeUnit('*'), j);
        if (star == std::basic_string_view<CodeUnit>::npos) return {s.size(), false};
        if (star > j && s[star - 1] == CodeUnit('/')) {
            ++level;
            j = star + 1;
        } else if (star + 1 < s.size() && s[star + 1] == CodeUnit('/')) {
            j = star + 2;
            if (--level == 0) return {j};
        } else {
            j = star + 1;
        }
    }
}

template <typename CodeUnit>
constexpr bool isTagChar(CodeUnit c) {
    const unsigned u = unit(c);
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_';
}

// The end of the "$tag$" that starts at `p`, or `p` when none does.
template <typename CodeUnit>
std::size_t dollarTagEnd(std::basic_string_view<CodeUnit> s, std::size_t p) {
    if (p > 0 && isNameChar(s[p - 1])) return p;
    std::size_t j = p + 1;
    if (j < s.size() && unit(s[j]) >= '0' && unit(s[j]) <= '9') return p;
    while (j < s.size() && isTagChar(s[j])) ++j;
    return j < s.size() && s[j] == CodeUnit('$') ? j + 1 : p;
}

// The dollar quote whose "$tag$" is [p, tagEnd): it ends after the next same "$tag$".
template <typename CodeUnit>
OpaqueRun dollarQuoteEnd(std::basic_string_view<CodeUnit> s, std::size_t p, std::size_t tagEnd) {
    const std::basic_string_view<CodeUnit> tag = s.substr(p, tagEnd - p);
    const std::size_t close = s.find(tag, tagEnd);
    if (close == std::basic_string_view<CodeUnit>::npos) return {s.size(), false};
    return {close + tag.size()};
}

// The opaque text of a structured split that starts at `p` with "-", "/" or "$", or {p} when
// none starts there.
template <typename CodeUnit>
OpaqueRun structuredRun(std::basic_string_view<CodeUnit> s, std::size_t p) {
    const CodeUnit c = s[p];
    const bool pairs = p + 1 < s.size();
    if (c == CodeUnit('-') && pairs && s[p + 1] == CodeUnit('-')) {
        const std::size_t lineFeed = s.find(CodeUnit('\n'), p + 2);
        if (lineFeed == std::basic_string_view<CodeUnit>::npos) return {s.size(), true, true};
        return {lineFeed};
    }
    if (c == CodeUnit('/') && pairs && s[p + 1] == CodeUnit('*')) {
        return blockCommentEnd(s, p + 2, 1);
    }
    if (c == CodeUnit('$')) {
        if (const std::size_t tagEnd = dollarTagEnd(s, p); tagEnd != p) {
            return dollarQuoteEnd(s, p, tagEnd);
        }
    }
    return {p};
}

// The opaque text that starts at `p`, or {p} when none starts there.
template <SplitMode mode, typename CodeUnit>
OpaqueRun opaqueRun(std::basic_string_view<CodeUnit> s, std::size_t p) {
    if (const CodeUnit closer = closerOf(s[p]); closer != CodeUnit(0)) {
        const std::size_t at = s.find(closer, p + 1);
        if (at == std::basic_string_view<CodeUnit>::npos) return {s.size(), false};
        return {at + 1};
    }
    if constexpr (mode == SplitMode::Structured) {
        if (startsStructuredOpaque(s[p])) return structuredRun(s, p);
    }
    return {p};
}

// Where the opaque text that starts at `p` ends, or `p` when none starts there.
template <SplitMode mode = SplitMode::Flat, typename CodeUnit>
std::size_t opaqueEnd(std::basic_string_view<CodeUnit> s, std::size_t p) {
    if (const CodeUnit closer = closerOf(s[p]); closer != CodeUnit(0)) {
        return closedAt(s, p + 1, closer);
    }
    if constexpr (mode == SplitMode::Structured) {
        if (startsStructuredOpaque(s[p])) return structuredRun(s, p).end;
    }
    return p;
}

// Whether `t`, read from its start by the structured rule, ends inside a "--" comment. Only a
// "--" after the last line feed can, so most texts are answered without a walk. The search from
// the back for that line feed goes one unit at a time, so it stops at the first "--", found
// from the front: a text with none is answered at the speed of a forward search.
template <typename CodeUnit>
bool endsInLineComment(std::basic_string_view<CodeUnit> t) {
    constexpr std::size_t npos = std::basic_string_view<CodeUnit>::npos;
    static constexpr CodeUnit kDashes[] = {'-', '-'};
    const std::basic_string_view<CodeUnit> dashes(kDashes, 2);
    const std::size_t firstDashes = t.find(dashes);
    if (firstDashes == npos) return false;
    const std::size_t lineFeed = t.substr(firstDashes).rfind(CodeUnit('\n'));
    if (lineFeed != npos && t.find(dashes, firstDashes + lineFeed) == npos) return false;
    for (std::size_t p = 0; p < t.size();) {
        const OpaqueRun run = opaqueRun<SplitMode::Structured>(t, p);
        if (run.end == p) {
            ++p;
        } else if (run.end == t.size()) {
            return run.lineComment;
        } else {
            p = run.end;
        }
    }
    return false;
}

}  // namespace tessary::text
