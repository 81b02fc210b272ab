#include "long_statement.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <tessary/cls_tessary.hpp>
#include <tessary/properties.hpp>
#include <vector>

#include "support/composer_state.hpp"
#include "support/counting_allocator.hpp"

namespace tessary::testing {
namespace {

// Sized for an optimised build; unoptimised and sanitizer builds use a tenth of it, so that the
// whole suite stays quick there too.
constexpr std::size_t kMiB = std::size_t{1} << 20;
constexpr std::size_t kLength = TESSARY_LONG_TEXT_MIB * kMiB;

// Compares without printing: a failure names the lengths and the first differing position.
::testing::AssertionResult same(std::string_view actual, std::string_view expected) {
    if (actual == expected) return ::testing::AssertionSuccess();
    std::size_t at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
    return ::testing::AssertionFailure() << "lengths " << actual.size() << " and "
                                         << expected.size() << ", first difference at " << at;
}

// The output of an unterminated statement is the statement and ";".
::testing::AssertionResult terminatedForm(std::string_view actual, std::string_view statement) {
    if (actual.size() != statement.size() + 1 || actual.back() != ';') {
        return ::testing::AssertionFailure() << "length " << actual.size() << ", expected "
                                             << statement.size() + 1 << " ending in \";\"";
    }
    return same(actual.substr(0, statement.size()), statement);
}

void expectClauses(const clsTessary& c, const LongStatement& s) {
    constexpr std::string_view kDistinct = "DISTINCT ";
    EXPECT_TRUE(same(c.SQLSelect(), s.select().substr(kDistinct.size())));
    EXPECT_TRUE(same(c.ClauseList().Item(rowIndex(ClauseRow::Select)).Value(), s.select()));
    EXPECT_TRUE(same(c.SQLFrom(), s.from()));
    EXPECT_TRUE(same(c.SQLWhere(), s.where()));
    EXPECT_TRUE(same(c.SQLGroupBy(), s.groupBy()));
    EXPECT_TRUE(same(c.SQLHaving(), s.having()));
    EXPECT_TRUE(same(c.SQLOrderBy(), s.orderBy()));
    EXPECT_TRUE(c.SQLParameters().empty() && c.SQLUpdate().empty() && c.SQLUnion().empty());
}

TEST(LongStatement, ReadsBackExactly) {
    const LongStatement s(kLength, false);
    clsTessary c;
    c.SQLInputString(s.text());
    EXPECT_TRUE(terminatedForm(c.SQLInputString(), s.text()));
    EXPECT_TRUE(terminatedForm(c.SQLOutputString(), s.text()));
    expectClauses(c, s);

    clsTessary again;
    again.SQLInputString(c.SQLOutputString());
    EXPECT_TRUE(same(again.SQLOutputString(), c.SQLOutputString()));
    expectClauses(again, s);
}

// Statements long enough for the split to copy them into the composer on its way, block by
// block: keywords and quotes at several offsets of the last block, terminated or not, and
// literals that run past their block (after which the rest is copied at once). Each reads as
// the same text assigned from the composer's own input, which is copied before it is split.
TEST(LongStatement, ReadsAsWhenCopiedBeforeTheSplit) {
    std::string body = "SELECT a FROM t WHERE ";
    while (body.size() < 6 * kMiB) body += "o.OrderDate = 1 or Upper(b.FROMx) = 'x' ";
    std::vector<std::string> tails;
    for (const std::string_view end : {"ORDER BY b", "GROUP BY 'c", "x;  ", "HAVING [a;"}) {
        for (const std::size_t filler : {0u, 37u, 63u}) {
            tails.push_back(std::string(filler, 'a') + " " + std::string(end));
        }
    }
    for (const char quote : {'\'', '"', '['}) {
        const char close = quote == '[' ? ']' : quote;
        tails.push_back(quote + std::string(200, 'x') + " FROM u " + close +
                        " GROUP BY g ORDER BY h");
    }
    for (const std::string& tail : tails) {
        const std::string text = body + tail;
        clsTessary ours;
        ours.SQLInputString(text);
        clsTessary copiedFirst;
        copiedFirst.SQLInputString(text);
        copiedFirst.SQLInputString(
            std::string_view(copiedFirst.SQLInputString()).substr(0, text.size()));
        EXPECT_TRUE(same(std::string_view(ours.SQLInputString()).substr(0, text.size()), text))
            << tail;
        EXPECT_TRUE(same(ours.SQLOutputString(), copiedFirst.SQLOutputString())) << tail;
        for (const KeywordRow& row : kKeywordTable) {
            if (row.kind == ClauseKind::Terminator) continue;
            const auto& clause = ours.ClauseList().Item(row.index);
            const auto& expected = copiedFirst.ClauseList().Item(row.index);
            EXPECT_TRUE(same(clause.Value(), expected.Value())) << row.key << " in " << tail;
        }
    }
}

// A reused composer keeps the room of its texts, and writes its long clause texts and output into
// it around the caches, one of them while it composes: every property, entry and the output
// read as on a fresh composer through statements whose long clauses grow, shrink and move from
// row to row, wrapped in SHAPE, split by structure, and after a short statement.
TEST(LongStatement, ReusedComposerReadsAsAFreshOne) {
    const auto body = [](std::size_t size, char letter) {
        std::string b;
        while (b.size() < size) b += std::string("o.") + letter + "x = 1 or Upper(b.FROMx) = 'x' ";
        return b;
    };
    const std::size_t long1 = kLength / 2;
    const std::size_t long2 = kLength / 2 - kLength / 10;
    struct Case {
        std::string text;
        Flag structured;
    };
    const std::vector<Case> cases = {
        {"SELECT a FROM t WHERE " + body(long1, 'a') + " ORDER BY b", kFalse},
        {"SELECT a FROM t WHERE " + body(long1, 'b') + " ORDER BY b", kFalse},
        {"SELECT a FROM t WHERE " + body(long2, 'c') + " GROUP BY " + body(long2, 'd'), kFalse},
        {"SELECT a FROM t WHERE " + body(long2 + 999, 'e') + " GROUP BY " + body(long2 + 7, 'f'),
         kFalse},
        {"SELECT DISTINCT x FROM t GROUP BY " + body(long2 - 5, 'g') + ";  ", kFalse},
        {"SHAPE {SELECT a FROM t WHERE " + body(long1 - 3, 'h') + "} APPEND ({SELECT b} AS c)",
         kFalse},
        {"SELECT a FROM t WHERE " + body(long1, 'i') + " -- the end", kTrue},
        {"SELECT a FROM t WHERE x = 1", kFalse},
        {"SELECT a FROM t WHERE " + body(long1 + 64, 'j') + " HAVING " + body(long2, 'k'), kFalse},
    };
    clsTessary reused;
    for (const Case& each : cases) {
        const std::string_view start = std::string_view(each.text).substr(0, 60);
        reused.SQLStructured(each.structured);
        reused.SQLInputString(each.text);
        clsTessary fresh;
        fresh.SQLStructured(each.structured);
        fresh.SQLInputString(each.text);
        const ComposerState<char> got = stateOf(reused);
        const ComposerState<char> want = stateOf(fresh);
        for (const PropertyInfo& info : kProperties) {
            const auto at = static_cast<std::size_t>(info.property) - 1;
            EXPECT_TRUE(same(got.texts[at], want.texts[at])) << info.name << " of " << start;
            EXPECT_EQ(got.flags[at], want.flags[at]) << info.name << " of " << start;
        }
        for (std::size_t row = 0; row < got.entries.size(); ++row) {
            EXPECT_TRUE(same(got.entries[row], want.entries[row])) << "entry " << row + 1;
        }
        EXPECT_EQ(got.shapeWrapped, want.shapeWrapped) << start;
        EXPECT_TRUE(same(got.shapeTail, want.shapeTail)) << start;
    }
}

// The memory the composer takes for a statement, beyond the statement itself, while it is
// assigned and every clause and the output are read.
class PeakMemory : public ::testing::TestWithParam<bool> {};

TEST_P(PeakMemory, StaysUnderSixTimesTheLength) {
    const LongStatement s(kLength, GetParam());
    using support::heapCounters;
    const std::size_t before = heapCounters().liveBytes;
    support::resetHeapPeak();
    {
        clsTessary c;
        c.SQLInputString(s.text());
        expectClauses(c, s);
        EXPECT_FALSE(c.SQLOutputString().empty());
    }
    ASSERT_GT(heapCounters().peakBytes, before + s.text().size())
        << "the allocator of this program counts";
    const double multiple = static_cast<double>(heapCounters().peakBytes - before) /
                            static_cast<double>(s.text().size());
    std::printf("peak extra memory: %.2f times the statement's %zu bytes\n", multiple,
                s.text().size());
    EXPECT_LT(multiple, 6.0);
    EXPECT_EQ(heapCounters().liveBytes, before) << "the composer gave back all it took";
}

INSTANTIATE_TEST_SUITE_P(LongStatement, PeakMemory, ::testing::Values(false, true),
                         [](const auto& info) {
                             return info.param ? "Terminated" : "Unterminated";
                         });

}  // namespace
}  // namespace tessary::testing
