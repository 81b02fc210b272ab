#include <array>
#include <tessary/cls_tessary.hpp>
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
bool balanced(std::basic_string_view<CodeUnit> t) {
    std::size_t depth = 0;
    for (std::size_t i = 0; i < t.size();) {
        if (const std::size_t end = text::opaqueEnd(t, i); end != i) {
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

}  // namespace

// The split is worked out again from the input. A clause whose entry no longer holds what the
// split gave it was assigned since: the split's findings about it are gone, and its own text
// is checked instead.
template <typename CodeUnit>
std::vector<Finding> BasicTessary<CodeUnit>::Findings() const {
    const View s(input_);
    std::vector<Finding> found;
    std::array<bool, kClauseCount> standsAsSplit{};
    std::size_t kept = 0;
    for (const ClauseSpan& span : mapSplit(s)) {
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
        if (!flag && !balanced(text)) {
            found.push_back({FindingKind::UnbalancedClause, span.row, span.textBegin, text.size()});
        }
    }
    addDropped(s, kept, s.size(), found);

    for (std::int32_t index = 1; index < kTerminatorIndex; ++index) {
        if (standsAsSplit[static_cast<std::size_t>(index - 1)]) continue;
        const auto row = static_cast<ClauseRow>(index);
        if (keywordRow(row).kind == ClauseKind::Flag) continue;
        const View value(clauseText(row));
        if (!balanced(value)) {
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
