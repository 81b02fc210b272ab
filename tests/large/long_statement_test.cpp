#include "long_statement.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <tessary/cls_tessary.hpp>
#include <vector>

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
