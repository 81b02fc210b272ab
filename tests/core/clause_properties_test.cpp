/*
 * Checks what a composer does with a clause set through its property. Values go in through the
 * setters and are read back by up to three routes: the getter, the entry in ClauseList at the
 * clause's row, and the statement from SQLOutputString. The routes may differ on purpose, as with
 * DISTINCT, which the getter drops but the other two keep. Every test builds its own composers, so
 * the order of tests does not matter.
 */
#include <gtest/gtest.h>

#include <tessary/tessary.hpp>

#include "expect_clauses.hpp"

namespace tessary::testing {
namespace {

// An empty composer still writes the terminator, while its input text stays empty.
TEST(ClauseProperties, NewComposerIsEmptyAndReadsTheTerminator) {
    const clsTessary c;
    expectClauses(c, {});
    EXPECT_EQ(c.SQLInputString(), "");
    EXPECT_EQ(c.SQLOutputString(), ";");
}

TEST(ClauseProperties, EachTextPropertyWritesItsOwnEntry) {
    for (const PropertyInfo& info : kProperties) {
        // Flags and properties without a row of their own are skipped, because rowIndex needs a
        // real row here.
        if (info.kind != PropertyKind::Text || info.row == ClauseRow::None) continue;
        const Property p = info.property;
        clsTessary c;
        // The leading space and trailing tab would reveal any trimming on the way.
        setText(c, p, std::string_view(" x\t"));
        const std::int32_t entry = rowIndex(info.row);
        EXPECT_EQ(c.ClauseList().Item(entry).Value(), " x\t") << propertyName(p);
        EXPECT_EQ(getText(c, p), " x\t") << propertyName(p);
        EXPECT_EQ(c.SQLOutputString(), std::string(keywordRow(entry).key) + " x\t;")
            << propertyName(p);
    }
}

TEST(ClauseProperties, SettersStoreTextUnchangedAndLeaveInputAlone) {
    clsTessary c;
    c.SQLInputString("SELECT a FROM t");
    c.SQLWhere("  lower case where ;  ");
    EXPECT_EQ(c.SQLWhere(), "  lower case where ;  ");
    EXPECT_EQ(c.SQLInputString(), "SELECT a FROM t;");
    // The clause's own ";" now ends the statement, so no second one is added.
    EXPECT_EQ(c.SQLOutputString(), "SELECT a FROM t WHERE   lower case where ;  ");
}

TEST(ClauseProperties, FlagKeepsTheValueGivenAndWritesItsWord) {
    clsTessary c;
    c.SQLSelect("*");
    c.SQLFrom("t");
    // Any nonzero number switches the flag on. The getter returns that number, but the entry holds
    // the word.
    c.SQLPlain(7);
    EXPECT_EQ(c.SQLPlain(), 7);
    EXPECT_EQ(c.ClauseList().Item(rowIndex(ClauseRow::Plain)).Value(), "PLAIN");
    EXPECT_EQ(c.SQLOutputString(), "SELECT * FROM t PLAIN ;");
    c.SQLPlain(kFalse);
    EXPECT_EQ(c.ClauseList().Item(rowIndex(ClauseRow::Plain)).Value(), "");
    EXPECT_EQ(c.SQLOutputString(), "SELECT * FROM t;");
}

TEST(ClauseProperties, EachFlagUsesItsOwnWord) {
    clsTessary c;
    c.SQLNoconsole(kTrue);
    c.SQLNoWait(-1);
    EXPECT_EQ(c.ClauseList().Item(rowIndex(ClauseRow::Noconsole)).Value(), "NOCONSOLE");
    EXPECT_EQ(c.ClauseList().Item(rowIndex(ClauseRow::NoWait)).Value(), "NOWAIT");
    // The word carries a trailing space and entries are joined by another, hence two spaces
    // between the flags and one before the terminator.
    EXPECT_EQ(c.SQLOutputString(), "NOCONSOLE  NOWAIT ;");
}

TEST(ClauseProperties, SelectHidesUpperCaseDistinctOnly) {
    struct Case {
        const char* set;
        const char* reads;
    };
    // The getter removes "DISTINCT" with its following space wherever it occurs, in one pass. In
    // "DISTDISTINCT INCT a" the cut joins the outer pieces into a new "DISTINCT ", which stays.
    for (const Case& k :
         {Case{"DISTINCT a, b", "a, b"}, Case{"distinct a", "distinct a"},
          Case{"DISTINCT DISTINCT a", "a"}, Case{"a DISTINCTb", "a DISTINCTb"},
          Case{"DISTINCTDISTINCT  x", "DISTINCT x"}, Case{"DISTDISTINCT INCT a", "DISTINCT a"}}) {
        onBothComposers([&k](auto& c) {
            c.SQLSelect(k.set);
            EXPECT_EQ(c.SQLSelect(), k.reads) << k.set;
            EXPECT_EQ(c.SQLOutputString(), std::string("SELECT ") + k.set + ";");
            // The getter hides the word; the statement, and with it the entry, keeps it.
            if constexpr (requires { c.ClauseList(); }) {
                EXPECT_EQ(c.ClauseList().Item(rowIndex(ClauseRow::Select)).Value(), k.set);
            }
        });
    }
}

TEST(ClauseProperties, EmptyTextRemovesTheKeyword) {
    clsTessary c;
    c.SQLSelect("*");
    c.SQLFrom("t");
    c.SQLWhere("x");
    c.SQLWhere("");
    EXPECT_EQ(c.SQLOutputString(), "SELECT * FROM t;");
}

}  // namespace
}  // namespace tessary::testing
