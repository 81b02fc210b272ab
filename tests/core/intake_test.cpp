/*
 * Covers the assignment of a statement to SQLInputString: how the input is terminated, how a SHAPE
 * wrapper is told from a plain statement, and what a failed assignment leaves behind. For a
 * wrapped statement the composer keeps the inner command as its input, splits that into clauses,
 * holds the rest as the tail and puts the wrapper back around the composed output. A later plain
 * statement drops the wrapper, while a clause edit keeps it. Most tests run on both composers;
 * those on clsTessary alone construct it directly.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <tessary/tessary.hpp>
#include <vector>

#include "expect_clauses.hpp"

namespace tessary::testing {
namespace {

using P = Property;

// Spaces after a semicolon leave the input terminated, but a tab does not: "x;" followed by a tab
// gets a second semicolon.
TEST(Intake, InputIsTerminatedWhenItDoesNotEndWithOne) {
    struct Case {
        const char* assigned;
        const char* reads;
    };
    for (const Case& k : {Case{"SELECT * FROM t", "SELECT * FROM t;"},
                          Case{"SELECT * FROM t; ", "SELECT * FROM t; "}, Case{"", ";"},
                          Case{"   ", "   ;"}, Case{"x;\t", "x;\t;"}}) {
        clsTessary c;
        c.SQLInputString(k.assigned);
        EXPECT_EQ(c.SQLInputString(), k.reads) << k.assigned;
        EXPECT_EQ(c.ShapeWrapped(), kFalse);
    }
}

struct ShapeCase {
    std::string statement;
    // What SQLInputString reads back: the text between the braces as it was given, with no
    // terminator added.
    std::string input;
    Clauses clauses;
    std::string output;
};

// Braces are matched by depth, and those in quotes or brackets do not count, so "{t}" and '}' stay
// inside the command. On output the keyword is written as SHAPE whatever its case was, the inner
// semicolon goes and the tail stays as given. A terminator is added after the tail unless it has
// one already: "APPEND x ; " keeps its ending. Empty braces give an empty input, not ";".
TEST(Intake, ShapeFormSplitsOnlyTheInnerCommand) {
    const std::vector<ShapeCase> cases = {
        {"SHAPE {SELECT * FROM Customers;} APPEND ({SELECT * FROM Orders} RELATE CustomerID TO "
         "CustomerID)",
         "SELECT * FROM Customers;",
         {{P::SQLSelect, "*"}, {P::SQLFrom, "Customers"}},
         "SHAPE {SELECT * FROM Customers} APPEND ({SELECT * FROM Orders} RELATE CustomerID TO "
         "CustomerID);"},
        {"SHAPE {SELECT * FROM Customers} APPEND ({SELECT * FROM Orders} RELATE a TO a)",
         "SELECT * FROM Customers",
         {{P::SQLSelect, "*"}, {P::SQLFrom, "Customers"}},
         "SHAPE {SELECT * FROM Customers} APPEND ({SELECT * FROM Orders} RELATE a TO a);"},
        {"shape {select * from c;} append x;",
         "select * from c;",
         {{P::SQLSelect, "*"}, {P::SQLFrom, "c"}},
         "SHAPE {SELECT * FROM c} append x;"},
        {"SHAPE {SELECT * FROM Customers} APPEND ({SELECT * FROM Orders} RELATE CustomerID TO "
         "CustomerID)",
         "SELECT * FROM Customers",
         {{P::SQLSelect, "*"}, {P::SQLFrom, "Customers"}},
         "SHAPE {SELECT * FROM Customers} APPEND ({SELECT * FROM Orders} RELATE CustomerID TO "
         "CustomerID);"},
        {" \t SHAPE\n{SELECT a FROM t;}",
         "SELECT a FROM t;",
         {{P::SQLSelect, "a"}, {P::SQLFrom, "t"}},
         "SHAPE {SELECT a FROM t};"},
        {"  SHAPE {SELECT a FROM t;}",
         "SELECT a FROM t;",
         {{P::SQLSelect, "a"}, {P::SQLFrom, "t"}},
         "SHAPE {SELECT a FROM t};"},
        {"SHAPE {SELECT a FROM t;} APPEND x ; ",
         "SELECT a FROM t;",
         {{P::SQLSelect, "a"}, {P::SQLFrom, "t"}},
         "SHAPE {SELECT a FROM t} APPEND x ; "},
        {"\tSHAPE\n{SELECT a FROM {t} WHERE b = '}'} x",
         "SELECT a FROM {t} WHERE b = '}'",
         {{P::SQLSelect, "a"}, {P::SQLFrom, "{t}"}, {P::SQLWhere, "b = '}'"}},
         "SHAPE {SELECT a FROM {t} WHERE b = '}'} x;"},
        {"SHAPE {SELECT '}' FROM {x} t WHERE \"{\" = [}]} tail",
         "SELECT '}' FROM {x} t WHERE \"{\" = [}]",
         {{P::SQLSelect, "'}'"}, {P::SQLFrom, "{x} t"}, {P::SQLWhere, "\"{\" = [}]"}},
         "SHAPE {SELECT '}' FROM {x} t WHERE \"{\" = [}]} tail;"},
        {"SHAPE {}", "", {}, "SHAPE {};"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.statement);
        onBothComposers([&k](auto& c) {
            c.SQLInputString(k.statement);
            EXPECT_NE(c.ShapeWrapped(), kFalse);
            EXPECT_EQ(c.SQLInputString(), k.input);
            expectClauses(c, k.clauses);
            EXPECT_EQ(c.SQLOutputString(), k.output);
        });
    }
}

// The word must also be followed by a blank and then by more text. "SHAPE{" and a lone SHAPE are
// read as plain statements, so they get a terminator and do not fail for want of a brace.
TEST(Intake, ShapeIsOnlyTheFirstWord) {
    for (const char* plain : {"SELECT RESHAPE FROM t", "SELECT shape FROM t", "x SHAPE {a}",
                              "SHAPE{SELECT a FROM t}", "SHAPE", "'SHAPE {x}'"}) {
        onBothComposers([plain](auto& c) {
            EXPECT_NO_THROW(c.SQLInputString(plain)) << plain;
            EXPECT_EQ(c.ShapeWrapped(), kFalse) << plain;
            EXPECT_EQ(c.SQLInputString(), std::string(plain) + ";");
        });
    }
}

TEST(Intake, PlainStatementAfterAShapedOneDropsTheWrapper) {
    onBothComposers([](auto& c) {
        c.SQLInputString("SHAPE {SELECT a FROM t} APPEND x");
        c.SQLInputString("SELECT b FROM u");
        EXPECT_EQ(c.ShapeWrapped(), kFalse);
        EXPECT_EQ(c.ShapeTail(), "");
        EXPECT_EQ(c.SQLOutputString(), "SELECT b FROM u;");
    });
    onBothComposers([](auto& c) {
        c.SQLInputString("SHAPE {SELECT * FROM Customers;} APPEND x");
        EXPECT_EQ(c.SQLInputString(), "SELECT * FROM Customers;");
        // The input keeps the blank after its semicolon, but the output is composed from the
        // clauses and ends right at the terminator.
        c.SQLInputString("SELECT * FROM t; ");
        EXPECT_EQ(c.SQLInputString(), "SELECT * FROM t; ");
        EXPECT_EQ(c.SQLOutputString(), "SELECT * FROM t;");
        EXPECT_EQ(c.ShapeWrapped(), kFalse);
        EXPECT_EQ(c.ShapeTail(), "");
    });
}

TEST(Intake, ClauseEditsKeepTheWrapperAndTheInput) {
    clsTessary c;
    c.SQLInputString("SHAPE {SELECT a FROM t} APPEND x");
    // The new clause goes inside the braces, before the tail, and the input still reads as it was
    // assigned.
    c.SQLWhere("b = 1");
    EXPECT_EQ(c.SQLInputString(), "SELECT a FROM t");
    EXPECT_EQ(c.SQLOutputString(), "SHAPE {SELECT a FROM t WHERE b = 1} APPEND x;");
}

// Everything a caller can observe, to show that a failed assignment changed nothing.
template <typename Composer>
std::vector<std::string> snapshot(const Composer& c) {
    std::vector<std::string> state;
    // The table holds the input and output texts as well as the clauses, so a half-done assignment
    // shows here.
    for (const PropertyInfo& info : kProperties) {
        const Property p = info.property;
        state.push_back(isFlagProperty(p) ? std::to_string(getFlag(c, p)) : getText(c, p));
    }
    state.push_back(std::to_string(c.ShapeWrapped()));
    state.push_back(c.ShapeTail());
    // A composer without ClauseList still compiles: the block is left out for it.
    if constexpr (requires { c.ClauseList(); }) {
        for (const auto& entry : c.ClauseList()) state.push_back(entry.Value());
    }
    return state;
}

TEST(Intake, ShapeWithoutItsBracesFailsAndChangesNothing) {
    struct Case {
        const char* statement;
        // The brace that the error message must name, in its quotes.
        const char* missing;
    };
    // An earlier state, and whether a clause was edited after it.
    struct Before {
        const char* statement;
        bool edited;
    };
    // A brace in quotes or brackets neither opens nor closes the wrapper. "{{SELECT a} FROM t"
    // reaches depth 2 and comes back only to 1, so "}" is missing.
    for (const Case& k :
         {Case{"SHAPE SELECT a FROM t", "\"{\""}, Case{"SHAPE {SELECT a", "\"}\""},
          Case{"SHAPE {SELECT a FROM {t}", "\"}\""}, Case{"SHAPE {SELECT '}' FROM t", "\"}\""},
          Case{"SHAPE [{] x", "\"{\""}, Case{"shape {SELECT '}' FROM t", "\"}\""},
          Case{"SHAPE {{SELECT a} FROM t", "\"}\""}}) {
        for (const Before& before : {Before{"SELECT a FROM t NOWAIT WHERE x", false},
                                     Before{"SHAPE {SELECT b} APPEND y", false},
                                     Before{"SHAPE {SELECT b FROM u WHERE c} tail", true}}) {
            onBothComposers([&k, &before](auto& c) {
                c.SQLInputString(before.statement);
                // A value other than 0 and -1 shows in the snapshot if the failed assignment
                // resets or normalises the flag.
                c.SQLPlain(5);
                // After this the clauses no longer match the input, so a composer that recovered
                // by splitting its old input again would lose the edit and fail.
                if (before.edited) c.SQLWhere("d");
                const auto expected = snapshot(c);
                try {
                    c.SQLInputString(k.statement);
                    ADD_FAILURE() << "no error for " << k.statement;
                } catch (const std::invalid_argument& e) {
                    // An exception of another type is not caught here and fails the test.
                    EXPECT_NE(std::string(e.what()).find(k.missing), std::string::npos) << e.what();
                }
                EXPECT_EQ(snapshot(c), expected) << k.statement;
            });
        }
    }
}

TEST(Intake, LongShapedStatementsHaveNoLengthLimit) {
    std::string inner = "SELECT a FROM t WHERE x IN (";
    // Makes an inner command of roughly 129,000 characters.
    for (int i = 0; i < 20000; ++i) inner += std::to_string(i) + ", ";
    inner += "0)";
    clsTessary c;
    c.SQLInputString("SHAPE {" + inner + "} APPEND ({SELECT b FROM u} RELATE a TO b)");
    EXPECT_EQ(c.SQLFrom(), "t");
    // The clause must run to the closing parenthesis of the list, so a text cut short anywhere
    // would differ.
    EXPECT_EQ(c.SQLWhere(), inner.substr(inner.find("x IN")));
    EXPECT_EQ(c.SQLOutputString(),
              "SHAPE {" + inner + "} APPEND ({SELECT b FROM u} RELATE a TO b);");
}

// A statement may be a view of the composer's own texts, which the assignment replaces: it
// reads as the same statement given as a copy, whether it is the input itself, a part of it, a
// clause or the output.
TEST(Intake, StatementFromTheComposersOwnTextsReadsAsACopyOfIt) {
    // It ends in a semicolon, so the input reads back unchanged and the offsets in the picks fit:
    // from 7 the text starts after "SELECT ", and the first 18 characters are "SELECT a, b FROM
    // t".
    const std::string first = "SELECT a, b FROM t WHERE x = 1 ORDER BY a;";
    using Pick = std::string_view (*)(const clsTessary&);
    const std::vector<Pick> picks = {
        [](const clsTessary& c) { return std::string_view(c.SQLInputString()); },
        [](const clsTessary& c) { return std::string_view(c.SQLInputString()).substr(7); },
        [](const clsTessary& c) { return std::string_view(c.SQLInputString()).substr(0, 18); },
        [](const clsTessary& c) { return std::string_view(c.SQLWhere()); },
        [](const clsTessary& c) { return std::string_view(c.SQLOutputString()); },
    };
    for (std::size_t k = 0; k < picks.size(); ++k) {
        clsTessary own;
        own.SQLInputString(first);
        // Copied before the assignment below, which replaces the text that the view refers to.
        const std::string copy(picks[k](own));
        // The argument points into the composer being assigned. Were its texts overwritten before
        // the statement is read, the results would differ from those of the fresh composer.
        own.SQLInputString(picks[k](own));
        clsTessary fresh;
        fresh.SQLInputString(copy);
        EXPECT_EQ(own.SQLInputString(), fresh.SQLInputString()) << k;
        EXPECT_EQ(own.SQLOutputString(), fresh.SQLOutputString()) << k;
        EXPECT_EQ(own.SQLSelect(), fresh.SQLSelect()) << k;
        EXPECT_EQ(own.SQLWhere(), fresh.SQLWhere()) << k;
    }
}

}  // namespace
}  // namespace tessary::testing
