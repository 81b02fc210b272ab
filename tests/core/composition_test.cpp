#include <gtest/gtest.h>

#include <tessary/tessary.hpp>

namespace tessary::testing {
namespace {

TEST(Composition, WritesClausesInTableOrderWhateverTheOrderOfAssignment) {
    clsTessary c;
    c.SQLOrderBy("a");
    c.SQLWhere("x = 1");
    c.SQLFrom("t");
    c.SQLSelect("*");
    EXPECT_EQ(c.SQLOutputString(), "SELECT * FROM t WHERE x = 1 ORDER BY a;");
}

TEST(Composition, FlagsAreBareWordsFollowedByTwoSpaces) {
    clsTessary c;
    c.SQLNoWait(kTrue);
    EXPECT_EQ(c.SQLOutputString(), "NOWAIT ;");
    clsTessary d;
    d.SQLSelect("*");
    d.SQLFrom("t");
    d.SQLNoconsole(kTrue);
    d.SQLWhere("a > 1");
    EXPECT_EQ(d.SQLOutputString(), "SELECT * FROM t NOCONSOLE  WHERE a > 1;");
}

TEST(Composition, SemicolonsInsideClauseTextsStay) {
    clsTessary c;
    c.SQLSelect("*");
    c.SQLFrom("t");
    c.SQLWhere("a = ';'");
    EXPECT_EQ(c.SQLOutputString(), "SELECT * FROM t WHERE a = ';';");
}

TEST(Composition, ParametersAreSeparatedFromWhatFollows) {
    clsTessary c;
    c.SQLParameters("[p] Text");
    EXPECT_EQ(c.SQLOutputString(), "PARAMETERS [p] Text;");
    c.SQLSelect("*");
    c.SQLFrom("t");
    EXPECT_EQ(c.SQLOutputString(), "PARAMETERS [p] Text; SELECT * FROM t;");
    clsTessary d;
    d.SQLParameters("[p] Text");
    d.SQLPlain(kTrue);
    EXPECT_EQ(d.SQLOutputString(), "PARAMETERS [p] Text; PLAIN ;");
}

TEST(Composition, TrailingSpaceOfAClauseIsKept) {
    clsTessary c;
    c.SQLFrom("t ");
    EXPECT_EQ(c.SQLOutputString(), "FROM t ;");
}

TEST(OutputString, SetterReplacesTheComposedTextUntilTheNextRecomposition) {
    struct Case {
        const char* assigned;
        const char* reads;
    };
    for (const Case& k : {Case{"abc;def", "abc;def;"}, Case{"abc;", "abc;"}, Case{"", ";"},
                          Case{"  ", "  ;"}, Case{"a; b ; ", "a; b  ;"}, Case{";;", ";"}}) {
        clsTessary c;
        c.SQLOutputString(k.assigned);
        EXPECT_EQ(c.SQLOutputString(), k.reads) << k.assigned;
    }
    clsTessary c;
    c.SQLOutputString("abc;def");
    c.SQLFrom("t");
    EXPECT_EQ(c.SQLOutputString(), "FROM t;");
}

TEST(OutputString, ShapeWrapperGoesAroundTheComposedText) {
    clsTessary c;
    c.SQLInputString("SHAPE {SELECT a FROM t;} APPEND x");
    c.SQLOutputString("abc;def;");
    EXPECT_EQ(c.SQLOutputString(), "SHAPE {abc;def} APPEND x;");
}

}  // namespace
}  // namespace tessary::testing
