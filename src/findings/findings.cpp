#include <algorithm>
#include <array>
#include <optional>
#include <tessary/cls_tessary.hpp>
#include <utility>
#include <vector>

#include "findings/split_map.hpp"
#include "text/chars.hpp"
#include "text/code_units.hpp"
#include "text/opaque.hpp"

namespace tessary {
namespace {

// White space and terminators lose nothing when they are dropped.
template <typename CodeUnit>
bool isFiller(CodeUnit c) {
    return text::isWhitespace(c) || c == CodeUnit(';');
}

// Reports [begin, end) of `s`, less the filler at its ends, when something is left.
template <typename CodeUnit>
void addDropped(std::basic_string_view<CodeUnit> s, std::size_t begin, std::size_t end,
                std::vector<Finding>& found) {
    while (begin < end && isFiller(s[begin])) ++begin;
    while (end > begin && isFiller(s[end - 1])) --end;
    if (begin < end)
        found.push_back({FindingKind::DroppedText, ClauseRow::None, begin, end - begin});
}

// Whether every ")" closes a "(" and every "(" is closed; opaque text does not count.
template <typename CodeUnit>
bool balanced(std::basic_string_view<CodeUnit> t, text::SplitMode mode) {
    std::size_t depth = 0;
    for (std::size_t i = 0; i < t.size();) {
        const std::size_t end = mode == text::SplitMode::Structured
                                    ? text::opaqueEnd<text::SplitMode::Structured>(t, i)
                                    : text::opaqueEnd<text::SplitMode::Flat>(t, i);
        if (end != i) {
            i = end;
            continue;
        }
        if (t[i] == CodeUnit('(')) {
            ++depth;
        } else if (t[i] == CodeUnit(')')) {
            if (depth == 0) return false;
            --depth;
        }
        ++i;
    }
    return depth == 0;
}

// The clause whose text holds position `at` of the input, or ClauseRow::None.
ClauseRow clauseHolding(const SplitMap& map, std::size_t at) {
    for (const ClauseSpan& span : map.clauses) {
        if (span.textBegin <= at && at < span.textEnd) return span.row;
    }
    return ClauseRow::None;
}

// [begin, end) of `s` trimmed as a clause text is: spaces at both ends, then one final ";".
template <typename CodeUnit>
std::pair<std::size_t, std::size_t> trimmedAsClause(std::basic_string_view<CodeUnit> s,
                                                    std::size_t begin, std::size_t end) {
    while (begin < end && s[begin] == CodeUnit(' ')) ++begin;
    while (end > begin && s[end - 1] == CodeUnit(' ')) --end;
    if (end > begin && s[end - 1] == CodeUnit(';')) --end;
    return {begin, end};
}

}  // namespace

// The split is worked out again from the input, in the mode it was made in. A clause (or the
// prefix) whose text no longer holds what the split gave it was assigned since: the split's
// findings about it are gone, and its own text is checked instead.
template <typename CodeUnit>
std::vector<Finding> BasicTessary<CodeUnit>::Findings() const {
    const View s(input_);
    const text::SplitMode mode =
        splitStructured_ ? text::SplitMode::Structured : text::SplitMode::Flat;
    const SplitMap map = mapSplit(s, mode);
    std::vector<Finding> found;
    std::array<bool, kClauseCount> standsAsSplit{};
    std::size_t kept = 0;
    // A flat split keeps no prefix, so a prefix there is always the caller's.
    bool prefixStands = prefix_.empty();
    if (splitStructured_) {
        // What stands before the prefix is an earlier statement, which the split drops.
        addDropped(s, 0, map.prefixBegin, found);
        const auto [begin, end] = trimmedAsClause(s, map.prefixBegin, map.prefixEnd);
        const View text = s.substr(begin, end - begin);
        prefixStands = View(prefix_) == text;
        if (prefixStands && !balanced(text, mode)) {
            found.push_back(
                {FindingKind::UnbalancedClause, ClauseRow::None, begin, text.size(), true, true});
        }
        kept = map.prefixEnd;
    }
    for (const ClauseSpan& span : map.clauses) {
        addDropped(s, kept, span.keywordBegin, found);
        kept = span.textEnd;
        const View value(clauseText(span.row));
        const View text = s.substr(span.textBegin, span.textEnd - span.textBegin);
        const bool flag = keywordRow(span.row).kind == ClauseKind::Flag;
        const bool stands = flag ? !value.empty() : value == text;
        standsAsSplit[static_cast<std::size_t>(rowIndex(span.row) - 1)] = stands;
        if (!stands) continue;
        if (span.depth > 0) {
            // The keyword's words, without the whitespace it ends with.
            found.push_back({FindingKind::KeywordInParentheses, span.row, span.keywordBegin,
                             span.keywordEnd - 1 - span.keywordBegin});
        }
        if (!flag && !balanced(text, mode)) {
            found.push_back({FindingKind::UnbalancedClause, span.row, span.textBegin, text.size()});
        }
    }
    addDropped(s, kept, s.size(), found);

    if (const std::optional<std::size_t> opener = unclosedOpener(s, mode)) {
        const bool inPrefix =
            splitStructured_ && map.prefixBegin <= *opener && *opener < map.prefixEnd;
        const Finding unclosed{FindingKind::UnclosedQuoteOrComment,
                               clauseHolding(map, *opener),
                               *opener,
                               s.size() - *opener,
                               true,
                               inPrefix};
        const auto after = std::find_if(found.begin(), found.end(),
                                        [&](const Finding& f) { return f.offset > *opener; });
        found.insert(after, unclosed);
    }

    if (!prefixStands && !balanced(View(prefix_), mode)) {
        found.push_back(
            {FindingKind::UnbalancedClause, ClauseRow::None, 0, prefix_.size(), false, true});
    }
    for (std::int32_t index = 1; index < kTerminatorIndex; ++index) {
        if (standsAsSplit[static_cast<std::size_t>(index - 1)]) continue;
        const auto row = static_cast<ClauseRow>(index);
        if (keywordRow(row).kind == ClauseKind::Flag) continue;
        const View value(clauseText(row));
        if (!balanced(value, mode)) {
            found.push_back({FindingKind::UnbalancedClause, row, 0, value.size(), false});
        }
    }
    return found;
}

#define TESSARY_INSTANTIATE(Unit) \
    template std::vector<Finding> BasicTessary<Unit>::Findings() const;
TESSARY_FOR_EACH_CODE_UNIT(TESSARY_INSTANTIATE)
#undef TESSARY_INSTANTIATE

}  // namespace tessary
