#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <tessary/tessary.hpp>

namespace tessary::testing {
namespace {

// Pieces of clause texts: near-misses of keywords, names glued to them, and quoted or bracketed
// text that holds keywords, terminators, braces, line breaks and non-ASCII text.
constexpr std::array<const char*, 28> kPieces = {
    "a",
    "t1",
    "x_y",
    "lastupdate",
    "selected",
    "fromage",
    "$where",
    "t.order",
    "!union",
    "42",
    "=",
    "<>",
    "(",
    ")",
    ",",
    "*",
    "{",
    "}",
    "'it''s FROM x; {'",
    "\"SELECT ;\"",
    "[ORDER BY]",
    "'\xC3\xA9\xF0\x9F\x98\x80'",
    "'line\nbreak WHERE\r\n'",
    "\xE5\x90\x8D",
    "a\tb",
    "Sum(x)",
    "[p] Text",
    "DISTINCT",
};

std::string randomClause(std::mt19937& rng) {
    std::uniform_int_distribution<std::size_t> piece(0, kPieces.size() - 1);
    std::uniform_int_distribution<int> length(1, 5);
    std::string text = kPieces[piece(rng)];
    for (int n = length(rng); n > 1; --n) {
        text += ' ';
        text += kPieces[piece(rng)];
    }
    return text;
}

// The properties that stand for a keyword row, in interface order.
constexpr std::array kClauseProperties{
#define TESSARY_CLAUSE(name, number, kind, row, dispid) Property::name,
    TESSARY_CLAUSE_PROPERTIES(TESSARY_CLAUSE)
#undef TESSARY_CLAUSE
};

// What the component composes, it reads back.
TEST(RoundTrip, ComposedStatementReadsBackTheSame) {
    std::mt19937 rng(20261222);
    for (int round = 0; round < 3000; ++round) {
        clsTessary written;
        for (const Property p : kClauseProperties) {
            if (rng() % 3 != 0) continue;
            if (isFlagProperty(p)) {
                setFlag(written, p, static_cast<Flag>(rng() % 2 ? kTrue : 1 + rng() % 100));
            } else {
                setText(written, p, std::string_view(randomClause(rng)));
            }
        }
        const std::string statement = written.SQLOutputString();
        SCOPED_TRACE(statement);
        clsTessary read;
        read.SQLInputString(statement);
        for (const Property p : kClauseProperties) {
            if (isFlagProperty(p)) {
                EXPECT_EQ(getFlag(read, p) != kFalse, getFlag(written, p) != kFalse)
                    << propertyName(p);
            } else {
                EXPECT_EQ(getText(read, p), getText(written, p)) << propertyName(p);
            }
        }
        EXPECT_EQ(read.SQLOutputString(), statement);
        if (HasFailure()) break;
    }
}

}  // namespace
}  // namespace tessary::testing
