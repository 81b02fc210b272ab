#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <tessary/tessary.hpp>

#include "reference/plain_tessary.hpp"
#include "support/composer_state.hpp"

namespace tessary::testing {
namespace {

// The vector scans read sixty-four bytes at a time and carry open quotes from one block to the
// next; each piece below is moved across every position of two blocks by the filler before it,
// so that its keywords, quotes and terminators fall on, before and after each block boundary.
constexpr std::string_view kPieces[] = {
    "x FROM t WHERE a = 'it''s; WHERE' ORDER BY b",
    "x FROM [t; FROM] WHERE \"a [ b\" = 1; GROUP BY c",
    "x FROM t WHERE a IN ('a', \"b\", [c]) UNION SELECT y FROM u",
    "x FROM t WHERE o.OrderDate = 1 or Upper(p.Name) = 'WHERE' ;;; ORDER  BY z",
    "x FROM t WHERE a = 'unclosed FROM u WHERE b",
    "x FROM t WHERE WHEREVER = SELECTION AND FROMAGE = 1 GROUP\tBY g HAVING h PIVOT p",
    "x FROM t\r\nWHERE a=1\r\nGROUP BY b\r\nORDER BY c",
};

TEST(BlockBoundaries, EveryOffsetReadsAsTheReferenceDoes) {
    for (const std::string_view piece : kPieces) {
        for (std::size_t filler = 0; filler <= 130; ++filler) {
            const std::string text =
                "SELECT " + std::string(filler, 'a') + " " + std::string(piece);
            clsTessary ours;
            reference::PlainTessary plain;
            ours.SQLInputString(text);
            plain.SQLInputString(text);
            ASSERT_EQ(difference(stateOf(plain), stateOf(ours)), "") << literal(text);
        }
    }
}

// A quoted literal longer than a block, closed in a later block or never.
TEST(BlockBoundaries, LongLiteralsAreSkippedWhole) {
    for (const std::size_t length : {60u, 64u, 65u, 127u, 128u, 129u, 1000u}) {
        for (const char quote : {'\'', '"', '['}) {
            const char close = quote == '[' ? ']' : quote;
            const std::string body(length, 'x');
            for (const std::string& text :
                 {"SELECT " + std::string(1, quote) + body + " FROM u " + close + " FROM t",
                  "SELECT " + std::string(1, quote) + body + " FROM t WHERE a"}) {
                clsTessary ours;
                reference::PlainTessary plain;
                ours.SQLInputString(text);
                plain.SQLInputString(text);
                ASSERT_EQ(difference(stateOf(plain), stateOf(ours)), "") << literal(text);
            }
        }
    }
}

}  // namespace
}  // namespace tessary::testing
