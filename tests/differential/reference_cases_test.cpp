/*
 * Pins the plain reference composer to hand-worked results, so that a difference from it in other
 * tests can be read as a fault on the other side. A table of statements drives one parameterized
 * test, which feeds each statement to a composer, compares its clause properties and then compares
 * the composed output. The remaining tests cover what the table cannot show: state carried from
 * one input to the next, rejected input, clauses set directly, and output set directly. Each test
 * builds its own composer, but the steps inside a test build on one another, so their order
 * matters.
 */
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <stdexcept>
#include <string>

#include "composer_state.hpp"
#include "reference/plain_tessary.hpp"

namespace tessary::testing {
namespace {

using reference::PlainTessary;

// The oracle is only worth comparing with when it is right: these statements from the rules of
// the scan are checked against their exact clauses and output.
struct IntakeCase {
    // The views point at string literals, which live for the whole run. A view of a temporary
    // std::string would dangle by the time the test body reads the case.
    std::string_view input;
    std::map<Property, std::string_view> clauses;  // every clause not listed is empty or 0
    // Compared byte for byte, so the closing semicolon and trailing blanks count: the case ending
    // in "APPEND x ; " expects that last blank to survive.
    std::string_view output;
};

// Names a case by its statement; gtest would otherwise print the struct's raw bytes.
void PrintTo(const IntakeCase& c, std::ostream* os) {
    *os << c.input;
}

// Checks unlisted properties too, so text that lands in the wrong clause fails even when the
// clauses a case does list are right.
void expectClauses(const PlainTessary& c, const std::map<Property, std::string_view>& clauses) {
    // The lookup is dereferenced unchecked, so each number in this range must belong to a
    // property. A property listed in a case but numbered outside the range would go uncompared.
    for (int n = 2; n <= 18; ++n) {
        const Property p = *propertyFromNumber(n);
        const auto listed = clauses.find(p);
        // Flags are compared as text like the clauses: a set flag is listed as "-1", an unlisted
        // one must read "0".
        const std::string expected = listed != clauses.end() ? std::string(listed->second)
                                     : isFlagProperty(p)     ? "0"
                                                             : "";
        // EXPECT, not ASSERT, so that one run reports each wrong clause of a statement and not
        // just the first.
        EXPECT_EQ(readProperty(c, p), expected) << propertyName(p);
    }
}

class ReferenceIntake : public ::testing::TestWithParam<IntakeCase> {};

TEST_P(ReferenceIntake, SplitsAndRecomposes) {
    const IntakeCase& tc = GetParam();
    PlainTessary c;
    c.SQLInputString(tc.input);
    // Failures in expectClauses name only the property; the trace adds the statement they belong
    // to.
    SCOPED_TRACE(literal(tc.input));
    expectClauses(c, tc.clauses);
    EXPECT_EQ(c.SQLOutputString(), tc.output);
}

using P = Property;

// A keyword takes one whitespace character after it: "SELECT\r\n*" loses the \r and keeps "\n*" as
// the clause. Hence the final NOWAIT, with nothing after it, stays in the FROM text. Keywords are
// sought in table order, parentheses or not: in the UPDATE case SELECT is still ahead and cuts the
// clause at "(", while after WHERE it has been passed, so the IN subquery stays whole. Text
// between a flag and the next keyword is lost, as "dropped" is after PLAIN.
INSTANTIATE_TEST_SUITE_P(
    Rules, ReferenceIntake,
    ::testing::Values(
        IntakeCase{"select * from t where x = 1",
                   {{P::SQLSelect, "*"}, {P::SQLFrom, "t"}, {P::SQLWhere, "x = 1"}},
                   "SELECT * FROM t WHERE x = 1;"},
        IntakeCase{"SELECT lastupdate FROM t",
                   {{P::SQLSelect, "lastupdate"}, {P::SQLFrom, "t"}},
                   "SELECT lastupdate FROM t;"},
        IntakeCase{"SELECT * FROM t WHERE t.preference = 1",
                   {{P::SQLSelect, "*"}, {P::SQLFrom, "t"}, {P::SQLWhere, "t.preference = 1"}},
                   "SELECT * FROM t WHERE t.preference = 1;"},
        IntakeCase{"SELECT x_from, $select, !where, \xC3\xA9"
                   "FROM FROM t",
                   {{P::SQLSelect,
                     "x_from, $select, !where, \xC3\xA9"
                     "FROM"},
                    {P::SQLFrom, "t"}},
                   "SELECT x_from, $select, !where, \xC3\xA9"
                   "FROM FROM t;"},
        IntakeCase{
            "SELECT\n* FROM t", {{P::SQLSelect, "*"}, {P::SQLFrom, "t"}}, "SELECT * FROM t;"},
        IntakeCase{
            "SELECT\r\n* FROM t", {{P::SQLSelect, "\n*"}, {P::SQLFrom, "t"}}, "SELECT \n* FROM t;"},
        IntakeCase{"SELECT a, b\r\nFROM\tt",
                   {{P::SQLSelect, "a, b\r\n"}, {P::SQLFrom, "t"}},
                   "SELECT a, b\r\n FROM t;"},
        IntakeCase{"INSERT \t INTO t SELECT * FROM u GROUP\n\nBY a ORDER\vBY b",
                   {{P::SQLInsertInto, "t"},
                    {P::SQLSelect, "*"},
                    {P::SQLFrom, "u"},
                    {P::SQLGroupBy, "a"},
                    {P::SQLOrderBy, "b"}},
                   "INSERT INTO t SELECT * FROM u GROUP BY a ORDER BY b;"},
        IntakeCase{
            "SELECT a;b FROM t", {{P::SQLSelect, "a;b"}, {P::SQLFrom, "t"}}, "SELECT a;b FROM t;"},
        IntakeCase{"SELECT * FROM t WHERE a = 'x;y'",
                   {{P::SQLSelect, "*"}, {P::SQLFrom, "t"}, {P::SQLWhere, "a = 'x;y'"}},
                   "SELECT * FROM t WHERE a = 'x;y';"},
        IntakeCase{"SELECT 'FROM ', \"it\"\" WHERE \", [ORDER BY x] FROM t",
                   {{P::SQLSelect, "'FROM ', \"it\"\" WHERE \", [ORDER BY x]"}, {P::SQLFrom, "t"}},
                   "SELECT 'FROM ', \"it\"\" WHERE \", [ORDER BY x] FROM t;"},
        IntakeCase{"SELECT 'it''s FROM x' FROM [a'b] WHERE c",
                   {{P::SQLSelect, "'it''s FROM x'"}, {P::SQLFrom, "[a'b]"}, {P::SQLWhere, "c"}},
                   "SELECT 'it''s FROM x' FROM [a'b] WHERE c;"},
        IntakeCase{"SELECT 'x;", {{P::SQLSelect, "'x"}}, "SELECT 'x;"},
        IntakeCase{"SELECT a FROM 'open WHERE x = 1;",
                   {{P::SQLSelect, "a"}, {P::SQLFrom, "'open WHERE x = 1"}},
                   "SELECT a FROM 'open WHERE x = 1;"},
        IntakeCase{"PARAMETERS [p] Text; SELECT * FROM t WHERE x = [p];",
                   {{P::SQLParameters, "[p] Text"},
                    {P::SQLSelect, "*"},
                    {P::SQLFrom, "t"},
                    {P::SQLWhere, "x = [p]"}},
                   "PARAMETERS [p] Text; SELECT * FROM t WHERE x = [p];"},
        IntakeCase{"SELECT * FROM t NOCONSOLE WHERE x = 1",
                   {{P::SQLSelect, "*"},
                    {P::SQLFrom, "t"},
                    {P::SQLNoconsole, "-1"},
                    {P::SQLWhere, "x = 1"}},
                   "SELECT * FROM t NOCONSOLE  WHERE x = 1;"},
        IntakeCase{"SELECT * FROM t PLAIN dropped NOWAIT  ORDER BY a",
                   {{P::SQLSelect, "*"},
                    {P::SQLFrom, "t"},
                    {P::SQLPlain, "-1"},
                    {P::SQLNoWait, "-1"},
                    {P::SQLOrderBy, "a"}},
                   "SELECT * FROM t PLAIN  NOWAIT  ORDER BY a;"},
        IntakeCase{"SELECT * FROM t NOWAIT",
                   {{P::SQLSelect, "*"}, {P::SQLFrom, "t NOWAIT"}},
                   "SELECT * FROM t NOWAIT;"},
        IntakeCase{"DELETE FROM T WHERE x",
                   {{P::SQLDelete, "FROM T"}, {P::SQLWhere, "x"}},
                   "DELETE FROM T WHERE x;"},
        IntakeCase{"UPDATE t SET a = (SELECT b FROM u) WHERE c = 1",
                   {{P::SQLUpdate, "t SET a = ("},
                    {P::SQLSelect, "b"},
                    {P::SQLFrom, "u)"},
                    {P::SQLWhere, "c = 1"}},
                   "UPDATE t SET a = ( SELECT b FROM u) WHERE c = 1;"},
        IntakeCase{"SELECT * FROM t WHERE a IN (SELECT b FROM u) ORDER BY a",
                   {{P::SQLSelect, "*"},
                    {P::SQLFrom, "t"},
                    {P::SQLWhere, "a IN (SELECT b FROM u)"},
                    {P::SQLOrderBy, "a"}},
                   "SELECT * FROM t WHERE a IN (SELECT b FROM u) ORDER BY a;"},
        IntakeCase{"TRANSFORM Sum(x) AS s SELECT a FROM t GROUP BY a PIVOT b;",
                   {{P::SQLTransform, "Sum(x) AS s"},
                    {P::SQLSelect, "a"},
                    {P::SQLFrom, "t"},
                    {P::SQLGroupBy, "a"},
                    {P::SQLPivot, "b"}},
                   "TRANSFORM Sum(x) AS s SELECT a FROM t GROUP BY a PIVOT b;"},
        IntakeCase{"SELECT a FROM t UNION SELECT b FROM u ORDER BY 1;",
                   {{P::SQLSelect, "a"},
                    {P::SQLFrom, "t"},
                    {P::SQLUnion, "SELECT b FROM u"},
                    {P::SQLOrderBy, "1"}},
                   "SELECT a FROM t UNION SELECT b FROM u ORDER BY 1;"},
        IntakeCase{"SELECT a ; UNION", {{P::SQLSelect, "a"}}, "SELECT a;"},
        IntakeCase{"SELECT ;", {}, ";"},
        IntakeCase{"foo SELECT * FROM t; SELECT x",
                   {{P::SQLSelect, "*"}, {P::SQLFrom, "t"}},
                   "SELECT * FROM t;"},
        IntakeCase{"", {}, ";"},
        IntakeCase{"SELECT RESHAPE FROM t",
                   {{P::SQLSelect, "RESHAPE"}, {P::SQLFrom, "t"}},
                   "SELECT RESHAPE FROM t;"},
        IntakeCase{"SELECT shape FROM t",
                   {{P::SQLSelect, "shape"}, {P::SQLFrom, "t"}},
                   "SELECT shape FROM t;"},
        IntakeCase{"SHAPE{SELECT a FROM t}",
                   {{P::SQLSelect, "a"}, {P::SQLFrom, "t}"}},
                   "SELECT a FROM t};"},
        IntakeCase{"SHAPE {SELECT * FROM Customers} APPEND ({SELECT * FROM Orders} RELATE "
                   "CustomerID TO CustomerID)",
                   {{P::SQLSelect, "*"}, {P::SQLFrom, "Customers"}},
                   "SHAPE {SELECT * FROM Customers} APPEND ({SELECT * FROM Orders} RELATE "
                   "CustomerID TO CustomerID);"},
        IntakeCase{"shape {select * from c;} append x;",
                   {{P::SQLSelect, "*"}, {P::SQLFrom, "c"}},
                   "SHAPE {SELECT * FROM c} append x;"},
        IntakeCase{" \t SHAPE\n{SELECT a FROM t;}",
                   {{P::SQLSelect, "a"}, {P::SQLFrom, "t"}},
                   "SHAPE {SELECT a FROM t};"},
        IntakeCase{"SHAPE {SELECT a FROM t;} APPEND x ; ",
                   {{P::SQLSelect, "a"}, {P::SQLFrom, "t"}},
                   "SHAPE {SELECT a FROM t} APPEND x ; "},
        IntakeCase{"SHAPE {SELECT '}' FROM {x} t WHERE \"{\" = [}]} tail",
                   {{P::SQLSelect, "'}'"}, {P::SQLFrom, "{x} t"}, {P::SQLWhere, "\"{\" = [}]"}},
                   "SHAPE {SELECT '}' FROM {x} t WHERE \"{\" = [}]} tail;"}));

TEST(ReferenceShape, InputStringHoldsTheInnerCommand) {
    PlainTessary c;
    c.SQLInputString("SHAPE {SELECT * FROM Customers;} APPEND x");
    EXPECT_EQ(c.SQLInputString(), "SELECT * FROM Customers;");
    // The same composer is reused on purpose: an unwrapped statement must clear what the SHAPE
    // input before it left behind. The stored input keeps its trailing "; ", while the output ends
    // at the semicolon.
    c.SQLInputString("SELECT * FROM t; ");
    EXPECT_EQ(c.SQLInputString(), "SELECT * FROM t; ");
    EXPECT_EQ(c.SQLOutputString(), "SELECT * FROM t;");
    EXPECT_EQ(c.ShapeWrapped(), 0);
    EXPECT_EQ(c.ShapeTail(), "");
}

TEST(ReferenceShape, MissingBraceThrowsAndChangesNothing) {
    // In order: no closing brace; no opening brace; a closing brace that is quoted and so does not
    // count; and a lone closing brace that pairs with the inner of two openers.
    for (const std::string_view bad : {"SHAPE {SELECT a", "SHAPE SELECT a FROM t",
                                       "shape {SELECT '}' FROM t", "SHAPE {{SELECT a} FROM t"}) {
        PlainTessary c;
        c.SQLInputString("SHAPE {SELECT b FROM u WHERE c} tail");
        // Makes the clauses differ from the stored input. Undoing a failed call by splitting the
        // old input again would bring back "c" and be caught below.
        c.SQLWhere("d");
        const ComposerState before = stateOf(c);
        // The exception type matters beyond this test: the findings property test skips a
        // generated statement only on std::invalid_argument.
        EXPECT_THROW(c.SQLInputString(bad), std::invalid_argument) << bad;
        EXPECT_EQ(difference(before, stateOf(c)), "") << bad;
    }
}

TEST(ReferenceShape, MissingBraceMessageNamesIt) {
    PlainTessary c;
    try {
        c.SQLInputString("SHAPE SELECT a");
        FAIL() << "no exception";
    } catch (const std::invalid_argument& e) {
        // The quote marks are part of the text searched for, so a bare brace elsewhere in the
        // message does not satisfy the check.
        EXPECT_NE(std::string(e.what()).find("\"{\""), std::string::npos) << e.what();
    }
    // Here the opening brace is present, so the message has to name the closing one.
    try {
        c.SQLInputString("SHAPE {SELECT a");
        FAIL() << "no exception";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("\"}\""), std::string::npos) << e.what();
    }
}

TEST(ReferenceProperties, ComposeInTableOrderWithSeparatorAndFlags) {
    PlainTessary c;
    EXPECT_EQ(c.SQLOutputString(), ";");
    // Set in the reverse of the composed order, so the output can only come out right if it
    // follows the table and not the calls.
    c.SQLOrderBy("a");
    c.SQLWhere("x = 1");
    c.SQLFrom("t");
    c.SQLSelect("*");
    EXPECT_EQ(c.SQLOutputString(), "SELECT * FROM t WHERE x = 1 ORDER BY a;");
    c.SQLParameters("[p] Text");
    EXPECT_EQ(c.SQLOutputString(), "PARAMETERS [p] Text; SELECT * FROM t WHERE x = 1 ORDER BY a;");
    // Any nonzero value switches the flag on, and the getter returns the number as given, not
    // normalized to -1.
    c.SQLNoconsole(5);
    EXPECT_EQ(c.SQLNoconsole(), 5);
    // The two blanks are expected: one belongs to the flag keyword, the other separates it from
    // the next clause.
    EXPECT_EQ(c.SQLOutputString(),
              "PARAMETERS [p] Text; SELECT * FROM t NOCONSOLE  WHERE x = 1 ORDER BY a;");
    // Emptied clauses must take their keywords with them. The separator after PARAMETERS then
    // merges with the final terminator, giving one semicolon instead of "; ;".
    c.SQLNoconsole(0);
    c.SQLWhere("");
    c.SQLOrderBy("");
    c.SQLSelect("");
    c.SQLFrom("");
    EXPECT_EQ(c.SQLOutputString(), "PARAMETERS [p] Text;");
    c.SQLParameters("");
    c.SQLNoWait(-1);
    // A flag keeps its own blank even when nothing follows, hence the space before the semicolon.
    EXPECT_EQ(c.SQLOutputString(), "NOWAIT ;");
}

TEST(ReferenceProperties, SelectHidesUpperCaseDistinctOnly) {
    PlainTessary c;
    c.SQLSelect("DISTINCT a, b");
    // Only the getter hides the word; the stored clause, and so the output, still has it.
    EXPECT_EQ(c.SQLSelect(), "a, b");
    EXPECT_EQ(c.SQLOutputString(), "SELECT DISTINCT a, b;");
    c.SQLSelect("distinct a");
    EXPECT_EQ(c.SQLSelect(), "distinct a");
    c.SQLSelect("DISTINCT DISTINCT a");
    EXPECT_EQ(c.SQLSelect(), "a");
    // Removal is a single pass. Taking "DISTINCT " out of the middle joins "DIST" and "INCT a"
    // into a new "DISTINCT a", which is not searched again.
    c.SQLSelect("DISTDISTINCT INCT a");
    EXPECT_EQ(c.SQLSelect(), "DISTINCT a");
}

TEST(ReferenceProperties, OutputKeepsInnerTerminators) {
    PlainTessary c;
    c.SQLOutputString("abc;def");
    EXPECT_EQ(c.SQLOutputString(), "abc;def;");
    // Semicolons at the end collapse into one, whereas the one inside "abc;def" stays.
    c.SQLOutputString("abc;;");
    EXPECT_EQ(c.SQLOutputString(), "abc;");
    // Setting a clause composes the output afresh, so the text assigned directly before is gone.
    c.SQLWhere("a = ';'");
    EXPECT_EQ(c.SQLOutputString(), "WHERE a = ';';");
    // The clause's trailing blank is kept and the separator added after it, which gives two blanks
    // before WHERE.
    c.SQLFrom("t ");
    EXPECT_EQ(c.SQLOutputString(), "FROM t  WHERE a = ';';");
}

}  // namespace
}  // namespace tessary::testing
