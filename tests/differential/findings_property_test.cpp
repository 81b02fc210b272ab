#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tessary/tessary.hpp>
#include <vector>

#include "composer_state.hpp"
#include "reference/plain_chars.hpp"
#include "reference/plain_tessary.hpp"
#include "reference/plain_text.hpp"
#include "replay.hpp"
#include "statement_generator.hpp"

// The findings of generated statements against the plain reference composer: the input left
// once the dropped runs are taken out must be exactly the reference's clause texts, each after
// its keyword, with nothing but white space and terminators between them; and the keywords and
// clause texts found that way give the other findings, worked out here the plain way.
namespace tessary::testing {
namespace {

using reference::isKeywordSpace;
using reference::PlainTessary;
using reference::PlainText;

constexpr int kReportedFailures = 5;

bool isFiller(char c) {
    return isKeywordSpace(c) || c == ';';
}

// End of keyword `key` at `p` of `t`: letters in any case, a run of whitespace inside a
// two-word key, one whitespace character after it.
std::optional<std::size_t> keywordEnd(std::string_view t, std::size_t p, std::string_view key) {
    while (!key.empty()) {
        const std::size_t space = key.find(' ');
        for (const char letter : key.substr(0, space)) {
            if (p >= t.size() || reference::toUpperAscii(t[p]) != letter) return std::nullopt;
            ++p;
        }
        key.remove_prefix(space + 1);
        if (p >= t.size() || !isKeywordSpace(t[p])) return std::nullopt;
        ++p;
        if (!key.empty()) {
            while (p < t.size() && isKeywordSpace(t[p])) ++p;
        }
    }
    return p;
}

std::size_t depthAt(const PlainText& text, std::size_t end) {
    std::size_t depth = 0;
    for (std::size_t i = 0; i < end; ++i) {
        if (text.quoted(i)) continue;
        if (text.text()[i] == '(') ++depth;
        if (text.text()[i] == ')' && depth > 0) --depth;
    }
    return depth;
}

bool balanced(std::string_view value, bool structured) {
    const PlainText text(value, structured);
    std::size_t depth = 0;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (text.quoted(i)) continue;
        if (value[i] == '(') ++depth;
        if (value[i] == ')' && depth-- == 0) return false;
    }
    return depth == 0;
}

std::string squeezed(std::string_view s) {
    std::string out;
    for (const char c : s) {
        if (!isFiller(c)) out += reference::toUpperAscii(c);
    }
    return out;
}

// The clause text of `row` as stored: the reference's select list hides "DISTINCT ", so the
// composer's entry stands in for it once it is shown to be the same list with the word.
std::string storedText(const PlainTessary& plain, const clsTessary& ours, ClauseRow row) {
    const Property p = *propertyOfRow(row);
    const std::string shown = getText(plain, p);
    const std::string& stored = ours.ClauseList().Item(rowIndex(row)).Value();
    return getText(ours, p) == shown ? stored : shown;
}

// What is wrong with the findings of one statement, or "".
std::string check(std::string_view original, const PlainTessary& plain, const clsTessary& ours,
                  bool structured) {
    const std::string& input = plain.SQLInputString();
    const std::vector<Finding> findings = ours.Findings();
    if (ours.SQLInputString() != input) return "the composers hold different inputs";

    // The input without the dropped runs, and where each kept character stands in the input.
    std::string kept;
    std::vector<std::size_t> origin;
    std::vector<Finding> others;
    std::size_t next = 0;
    for (const Finding& f : findings) {
        if (!f.inInput) return "a finding outside the input right after a split";
        if (f.kind != FindingKind::DroppedText) {
            others.push_back(f);
            continue;
        }
        if (f.clause != ClauseRow::None || f.length == 0 || f.offset < next ||
            f.offset + f.length > input.size())
            return "a dropped run out of order or out of range at " + std::to_string(f.offset);
        if (isFiller(input[f.offset]) || isFiller(input[f.offset + f.length - 1]))
            return "a dropped run with white space or a terminator at an end";
        const std::string_view between(input.data() + next, f.offset - next);
        if (next != 0 && squeezed(between).empty())
            return "two dropped runs with nothing kept between them";
        for (std::size_t i = next; i < f.offset; ++i) {
            kept += input[i];
            origin.push_back(i);
        }
        next = f.offset + f.length;
    }
    for (std::size_t i = next; i < input.size(); ++i) {
        kept += input[i];
        origin.push_back(i);
    }
    origin.push_back(input.size());

    // Walk the kept text by the keyword table, expecting the reference's prefix and clauses in
    // order; remember which input each kept text covers.
    const PlainText text(input, structured);
    std::vector<Finding> expected;
    struct Covered {
        ClauseRow clause;
        bool prefix;
        std::size_t begin;
        std::size_t end;
    };
    std::vector<Covered> covered;
    std::size_t p = 0;
    const auto skipFiller = [&] {
        while (p < kept.size() && isFiller(kept[p])) ++p;
    };
    const auto cover = [&](ClauseRow clause, bool prefix, std::size_t size) {
        if (size > 0) covered.push_back({clause, prefix, origin[p], origin[p + size - 1] + 1});
    };
    if (const std::string& prefix = plain.SQLPrefix(); !prefix.empty()) {
        while (p < kept.size() && kept.compare(p, prefix.size(), prefix) != 0 &&
               isFiller(kept[p])) {
            ++p;
        }
        if (kept.compare(p, prefix.size(), prefix) != 0)
            return "the prefix " + literal(prefix) + " is not kept: " + literal(kept.substr(p));
        if (!balanced(prefix, structured)) {
            expected.push_back({FindingKind::UnbalancedClause, ClauseRow::None, origin[p],
                                prefix.size(), true, true});
        }
        cover(ClauseRow::None, true, prefix.size());
        p += prefix.size();
    }
    for (const KeywordRow& row : kKeywordTable) {
        if (row.kind == ClauseKind::Terminator) break;
        skipFiller();
        const bool flag = row.kind == ClauseKind::Flag;
        const ClauseRow clause{row.index};
        const Property property = *propertyOfRow(clause);
        const std::string_view name = propertyName(property);
        const bool on = flag && getFlag(plain, property) != 0;
        const std::string value = flag ? std::string() : storedText(plain, ours, clause);
        const auto end = keywordEnd(kept, p, row.key);
        if (!end) {
            if (on || !value.empty())
                return std::string(name) +
                       ": its keyword is not where the kept text "
                       "goes on: " +
                       literal(kept.substr(p));
            continue;
        }
        if (flag && !on) return std::string(name) + ": keyword kept but flag not set";
        const std::size_t at = origin[p];
        if (depthAt(text, at) > 0) {
            expected.push_back({FindingKind::KeywordInParentheses, clause, at, *end - p - 1});
        }
        p = *end;
        if (flag) continue;
        while (p < kept.size() && kept[p] == ' ') ++p;
        if (kept.compare(p, value.size(), value) != 0)
            return std::string(name) + ": " + literal(value) +
                   " is not kept after its "
                   "keyword: " +
                   literal(kept.substr(p));
        if (!balanced(value, structured)) {
            expected.push_back({FindingKind::UnbalancedClause, clause, origin[p], value.size()});
        }
        cover(clause, false, value.size());
        p += value.size();
    }
    skipFiller();
    if (p != kept.size()) return "kept text no clause accounts for: " + literal(kept.substr(p));
    if (const auto opener = text.unclosedOpener()) {
        Finding unclosed{FindingKind::UnclosedQuoteOrComment, ClauseRow::None, *opener,
                         input.size() - *opener};
        for (const Covered& c : covered) {
            if (c.begin <= *opener && *opener < c.end) {
                unclosed.clause = c.clause;
                unclosed.inPrefix = c.prefix;
            }
        }
        expected.push_back(unclosed);
    }

    const auto byOffset = [](const Finding& a, const Finding& b) {
        return a.offset != b.offset ? a.offset < b.offset : a.kind < b.kind;
    };
    std::sort(expected.begin(), expected.end(), byOffset);
    std::sort(others.begin(), others.end(), byOffset);
    if (others != expected) {
        return "expected " + std::to_string(expected.size()) +
               " findings about keywords and "
               "clauses, got " +
               std::to_string(others.size());
    }

    const bool dropsText = findings.size() != others.size();
    if (dropsText && squeezed(plain.SQLOutputString()) == squeezed(original))
        return "text reported dropped, but the output is the input up to white space and case";
    return "";
}

// Counts of the findings of each kind over a run.
struct KindCounts {
    int dropping = 0;
    int cutting = 0;
    int unclosed = 0;
    int prefixes = 0;
};

KindCounts findingsHoldTheProperty(bool structured) {
    const SeedRange range = seedRange(12000);
    int failures = 0;
    KindCounts counts;
    for (std::uint64_t n = 0; n < range.cases && failures < kReportedFailures; ++n) {
        const std::uint64_t seed = range.firstSeed + n;
        StatementGenerator gen(seed, structured);
        const std::string statement = gen.statement();
        PlainTessary plain;
        clsTessary ours;
        plain.SQLStructured(structured ? -1 : 0);
        ours.SQLStructured(structured ? kTrue : kFalse);
        try {
            plain.SQLInputString(statement);
        } catch (const std::invalid_argument&) {
            continue;
        }
        ours.SQLInputString(statement);
        const std::string problem = check(statement, plain, ours, structured);
        if (!problem.empty()) {
            ++failures;
            ADD_FAILURE() << replayHint(seed) << "\nSQLInputString = " << literal(statement) << "\n"
                          << problem;
        }
        for (const Finding& f : ours.Findings()) {
            counts.dropping += f.kind == FindingKind::DroppedText;
            counts.cutting += f.kind == FindingKind::KeywordInParentheses;
            counts.unclosed += f.kind == FindingKind::UnclosedQuoteOrComment;
        }
        counts.prefixes += !ours.SQLPrefix().empty();
    }
    return counts;
}

TEST(FindingsProperty, DroppedRunsAreTheInputNoClauseOrKeywordKeeps) {
    const KindCounts counts = findingsHoldTheProperty(false);
    // The generator must reach each kind, or the property says little.
    if (seedRange(12000).cases >= 1000) {
        EXPECT_GT(counts.dropping, 100);
        EXPECT_GT(counts.cutting, 100);
        EXPECT_GT(counts.unclosed, 100);
    }
}

// Structured: the prefix is kept, no keyword stands inside parentheses, and comments and dollar
// quotes are opaque to the balance and to the search for unclosed openers.
TEST(FindingsProperty, StructuredDroppedRunsAreTheInputNoPrefixOrClauseKeeps) {
    const KindCounts counts = findingsHoldTheProperty(true);
    if (seedRange(12000).cases >= 1000) {
        EXPECT_GT(counts.dropping, 100);
        EXPECT_EQ(counts.cutting, 0);
        EXPECT_GT(counts.unclosed, 100);
        EXPECT_GT(counts.prefixes, 100);
    }
}

}  // namespace
}  // namespace tessary::testing
