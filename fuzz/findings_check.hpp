#pragma once

#include <string_view>
#include <tessary/tessary.hpp>
#include <type_traits>
#include <vector>

#include "check.hpp"

namespace tessary::fuzz {

template <typename CodeUnit>
bool isFiller(CodeUnit c) {
    const auto u = static_cast<std::make_unsigned_t<CodeUnit>>(c);
    return u == ' ' || (u >= '\t' && u <= '\r') || u == ';';
}

// What holds of every finding: it lies inside its text, names a clause where its kind has one,
// and says what that text holds there. Dropped runs come in order, apart, without white space or
// terminators at their ends; a keyword in parentheses covers its keyword's first letters; an
// unbalanced clause (or prefix) from the split covers exactly that text; an unclosed opener runs
// from its quote, bracket, comment or dollar quote to the end. Right after a split every finding
// lies in the input.
template <typename CodeUnit>
std::vector<Finding> requireFindings(const BasicTessary<CodeUnit>& c, bool justSplit) {
    using View = std::basic_string_view<CodeUnit>;
    const std::vector<Finding> findings = c.Findings();
    const View input(c.SQLInputString());
    std::size_t droppedEnd = 0;
    bool inClauseTexts = false;
    for (const Finding& f : findings) {
        require(!justSplit || f.inInput, "right after a split every finding lies in the input");
        require(!(f.inInput && inClauseTexts), "findings in clause texts come after the input's");
        inClauseTexts = !f.inInput;
        const View text = f.inInput    ? input
                          : f.inPrefix ? View(c.SQLPrefix())
                                       : View(c.ClauseList().Item(rowIndex(f.clause)).Value());
        require(f.length > 0 && f.offset <= text.size() && f.length <= text.size() - f.offset,
                "a finding lies inside its text");
        const View covered = text.substr(f.offset, f.length);
        switch (f.kind) {
            case FindingKind::DroppedText:
                require(f.clause == ClauseRow::None && f.inInput,
                        "dropped text is input of no clause");
                require(f.offset >= droppedEnd, "dropped runs come in order and apart");
                require(!isFiller(covered.front()) && !isFiller(covered.back()),
                        "a dropped run has no filler at its ends");
                droppedEnd = f.offset + f.length + 1;
                break;
            case FindingKind::KeywordInParentheses: {
                require(
                    rowIndex(f.clause) >= 1 && rowIndex(f.clause) < kTerminatorIndex && f.inInput,
                    "a keyword in parentheses names its clause");
                const std::string_view key = keywordRow(f.clause).key;
                for (std::size_t i = 0; i < covered.size() && key[i] != ' '; ++i) {
                    const auto u = static_cast<std::make_unsigned_t<CodeUnit>>(covered[i]);
                    require((u >= 'a' && u <= 'z' ? u - 32 : u) == static_cast<unsigned>(key[i]),
                            "a keyword in parentheses covers its keyword", key);
                }
                break;
            }
            case FindingKind::UnbalancedClause: {
                require(f.inPrefix
                            ? f.clause == ClauseRow::None
                            : rowIndex(f.clause) >= 1 && rowIndex(f.clause) < kTerminatorIndex,
                        "an unbalanced clause names its clause or the prefix");
                if (f.inInput) {
                    const View value = f.inPrefix
                                           ? View(c.SQLPrefix())
                                           : View(c.ClauseList().Item(rowIndex(f.clause)).Value());
                    requireEqual(covered, value,
                                 "an unbalanced clause from the split covers its text");
                } else {
                    require(f.offset == 0 && f.length == text.size(),
                            "an assigned unbalanced clause covers all its text");
                }
                break;
            }
            case FindingKind::UnclosedQuoteOrComment: {
                require(f.inInput && f.offset + f.length == input.size(),
                        "an unclosed opener runs to the end of the input");
                const auto u = static_cast<std::make_unsigned_t<CodeUnit>>(covered.front());
                require(u == '\'' || u == '"' || u == '[' || u == '/' || u == '$',
                        "an unclosed finding starts at a quote, bracket, comment or dollar quote");
                break;
            }
            default:
                violated("a finding of no known kind");
        }
    }
    return findings;
}

}  // namespace tessary::fuzz
