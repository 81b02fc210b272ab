/*
 * Assigns clause texts and flags and compares the whole SQLOutputString, so spaces and semicolons
 * count as much as the words. A clause with a text is written as keyword and text, while an empty
 * text or a zero flag writes nothing. Overwriting the output text itself lasts until a clause is
 * assigned and the output is composed anew.
 */
#include <gtest/gtest.h>

#include <tessary/tessary.hpp>

#include "expect_clauses.hpp"

namespace tessary::testing {
namespace {

// Every test here runs on both composers: composition is the same rule for the library's
// composer and for the plain reference.

TEST(Composition, WritesClausesInTableOrderWhateverTheOrderOfAssignment) {
    onBothComposers([](auto& c) {
        // Assigned in the reverse of the order in which they are written, so a composer that just
        // appended would fail.
        c.SQLOrderBy("a");
        c.SQLWhere("x = 1");
        c.SQLFrom("t");
        c.SQLSelect("*");
        EXPECT_EQ(c.SQLOutputString(), "SELECT * FROM t WHERE x = 1 ORDER BY a;");
    });
}

TEST(Composition, ClausesComeAndGoWithTheirKeywords) {
    onBothComposers([](auto& c) {
        EXPECT_EQ(c.SQLOutputString(), ";");
        c.SQLOrderBy("a");
        c.SQLWhere("x = 1");
        c.SQLFrom("t");
        c.SQLSelect("*");
        c.SQLParameters("[p] Text");
        EXPECT_EQ(c.SQLOutputString(),
                  "PARAMETERS [p] Text; SELECT * FROM t WHERE x = 1 ORDER BY a;");
        // The flag reads back as 5 and, being non-zero, still writes its bare word.
        c.SQLNoconsole(5);
        EXPECT_EQ(c.SQLNoconsole(), 5);
        EXPECT_EQ(c.SQLOutputString(),
                  "PARAMETERS [p] Text; SELECT * FROM t NOCONSOLE  WHERE x = 1 ORDER BY a;");
        // An empty text takes its keyword away with it. What is left ends in one semicolon: the
        // one that closes PARAMETERS is not doubled by the terminator.
        c.SQLNoconsole(0);
        c.SQLWhere("");
        c.SQLOrderBy("");
        c.SQLSelect("");
        c.SQLFrom("");
        EXPECT_EQ(c.SQLOutputString(), "PARAMETERS [p] Text;");
        c.SQLParameters("");
        c.SQLNoWait(-1);
        EXPECT_EQ(c.SQLOutputString(), "NOWAIT ;");
    });
}

// Before another clause both spaces show, as in "NOCONSOLE  WHERE". At the end the terminator
// stands in place of the second, which leaves "NOWAIT ;".
TEST(Composition, FlagsAreBareWordsFollowedByTwoSpaces) {
    onBothComposers([](auto& c) {
        c.SQLNoWait(kTrue);
        EXPECT_EQ(c.SQLOutputString(), "NOWAIT ;");
    });
    onBothComposers([](auto& d) {
        d.SQLSelect("*");
        d.SQLFrom("t");
        d.SQLNoconsole(kTrue);
        d.SQLWhere("a > 1");
        EXPECT_EQ(d.SQLOutputString(), "SELECT * FROM t NOCONSOLE  WHERE a > 1;");
    });
}

TEST(Composition, SemicolonsInsideClauseTextsStay) {
    onBothComposers([](auto& c) {
        c.SQLSelect("*");
        c.SQLFrom("t");
        c.SQLWhere("a = ';'");
        EXPECT_EQ(c.SQLOutputString(), "SELECT * FROM t WHERE a = ';';");
    });
}

TEST(Composition, ParametersAreSeparatedFromWhatFollows) {
    onBothComposers([](auto& c) {
        c.SQLParameters("[p] Text");
        EXPECT_EQ(c.SQLOutputString(), "PARAMETERS [p] Text;");
        c.SQLSelect("*");
        c.SQLFrom("t");
        EXPECT_EQ(c.SQLOutputString(), "PARAMETERS [p] Text; SELECT * FROM t;");
    });
    onBothComposers([](auto& d) {
        d.SQLParameters("[p] Text");
        d.SQLPlain(kTrue);
        EXPECT_EQ(d.SQLOutputString(), "PARAMETERS [p] Text; PLAIN ;");
    });
}

TEST(Composition, TrailingSpaceOfAClauseIsKept) {
    onBothComposers([](auto& c) {
        c.SQLFrom("t ");
        EXPECT_EQ(c.SQLOutputString(), "FROM t ;");
    });
}

// Semicolons at the end are taken off, even from behind a blank, and one terminator is added;
// those further in stay. So "a; b ; " loses its second semicolon, keeps the blanks on both sides
// of it and reads "a; b  ;".
TEST(OutputString, SetterReplacesTheComposedTextUntilTheNextRecomposition) {
    struct Case {
        const char* assigned;
        const char* reads;
    };
    for (const Case& k :
         {Case{"abc;def", "abc;def;"}, Case{"abc;", "abc;"}, Case{"abc;;", "abc;"}, Case{"", ";"},
          Case{"  ", "  ;"}, Case{"a; b ; ", "a; b  ;"}, Case{";;", ";"}}) {
        onBothComposers([&k](auto& c) {
            c.SQLOutputString(k.assigned);
            EXPECT_EQ(c.SQLOutputString(), k.reads) << k.assigned;
        });
    }
    onBothComposers([](auto& c) {
        c.SQLOutputString("abc;def");
        c.SQLFrom("t");
        EXPECT_EQ(c.SQLOutputString(), "FROM t;");
    });
    onBothComposers([](auto& c) {
        c.SQLOutputString("abc;;");
        c.SQLWhere("a = ';'");
        EXPECT_EQ(c.SQLOutputString(), "WHERE a = ';';");
        // The text's own space stays beside the separator, hence two spaces before WHERE.
        c.SQLFrom("t ");
        EXPECT_EQ(c.SQLOutputString(), "FROM t  WHERE a = ';';");
    });
}

TEST(OutputString, ShapeWrapperGoesAroundTheComposedText) {
    onBothComposers([](auto& c) {
        c.SQLInputString("SHAPE {SELECT a FROM t;} APPEND x");
        // The last semicolon is taken off before the text goes into the braces, and the terminator
        // follows the tail.
        c.SQLOutputString("abc;def;");
        EXPECT_EQ(c.SQLOutputString(), "SHAPE {abc;def} APPEND x;");
    });
}

}  // namespace
}  // namespace tessary::testing
