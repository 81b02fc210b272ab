/*
 * Splits SQL statements into clause texts and flags, then checks those parts and the statement
 * composed back from them. The tables of rows go through one shared check, which assigns the
 * statement first, because the clauses, flags and output are all read from what that assignment
 * leaves in the composer. Here the split is flat: parentheses do not protect the keywords inside
 * them, while quotes and brackets do. The last test takes another path and reuses one composer
 * over several statements, to show that a split leaves nothing behind for the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <tessary/tessary.hpp>
#include <vector>

#include "expect_clauses.hpp"

namespace tessary::testing {
namespace {

using P = Property;

// One row of a table: the text to split and what must come out of it. Rows are filled by position,
// so a member added or moved here changes the meaning of the rows in the tables below.
struct ScanCase {
    std::string statement;
    // Clause texts stand without their keyword and without the spaces around them: "select * from
    // t" gives "*" and "t".
    Clauses clauses;
    // Often differs from the statement: keywords come back in upper case, dropped text is gone and
    // a ";" ends it, so "foo SELECT * FROM t" is expected as "SELECT * FROM t;".
    std::string output;
    // Last and defaulted, so rows that expect no flag can leave it out.
    Flags flags = {};
};

// Every case runs on both composers: the library's and the plain reference that the differential
// tests compare it with.
void expectScan(const ScanCase& k) {
    // Names the statement in a failure message, since all rows fail at the same source lines.
    SCOPED_TRACE("statement: " + k.statement);
    // The lambda is generic so that one body checks both composers against the same expected
    // values.
    onBothComposers([&k](auto& c) {
        c.SQLInputString(k.statement);
        expectClauses(c, k.clauses, k.flags);
        // Comparing the output as well catches errors in spacing and keyword case, which the
        // clause texts alone do not show.
        EXPECT_EQ(c.SQLOutputString(), k.output);
    });
}

// Some rows look plain but fix a rule. A FROM straight after DELETE stays in the delete clause
// ("FROM T"), while "DELETE * FROM t" gives FROM a clause of its own. UNION takes the whole second
// SELECT up to ORDER BY as one text. The ";" after PARAMETERS ends only that clause, and the split
// goes on. A blank statement has no clauses and composes to a lone ";".
TEST(Scan, EverydayStatements) {
    const std::vector<ScanCase> cases = {
        {"SELECT * FROM t", {{P::SQLSelect, "*"}, {P::SQLFrom, "t"}}, "SELECT * FROM t;"},
        {"select * from t where x = 1",
         {{P::SQLSelect, "*"}, {P::SQLFrom, "t"}, {P::SQLWhere, "x = 1"}},
         "SELECT * FROM t WHERE x = 1;"},
        {"DELETE FROM T WHERE x",
         {{P::SQLDelete, "FROM T"}, {P::SQLWhere, "x"}},
         "DELETE FROM T WHERE x;"},
        {"DELETE * FROM t WHERE x = 1",
         {{P::SQLDelete, "*"}, {P::SQLFrom, "t"}, {P::SQLWhere, "x = 1"}},
         "DELETE * FROM t WHERE x = 1;"},
        {"UPDATE t SET a = 1 WHERE b = 2;",
         {{P::SQLUpdate, "t SET a = 1"}, {P::SQLWhere, "b = 2"}},
         "UPDATE t SET a = 1 WHERE b = 2;"},
        {"INSERT INTO t (a) VALUES (1)",
         {{P::SQLInsertInto, "t (a) VALUES (1)"}},
         "INSERT INTO t (a) VALUES (1);"},
        {"INSERT INTO t SELECT * FROM u",
         {{P::SQLInsertInto, "t"}, {P::SQLSelect, "*"}, {P::SQLFrom, "u"}},
         "INSERT INTO t SELECT * FROM u;"},
        {"TRANSFORM Sum(x) AS s SELECT a FROM t GROUP BY a PIVOT b;",
         {{P::SQLTransform, "Sum(x) AS s"},
          {P::SQLSelect, "a"},
          {P::SQLFrom, "t"},
          {P::SQLGroupBy, "a"},
          {P::SQLPivot, "b"}},
         "TRANSFORM Sum(x) AS s SELECT a FROM t GROUP BY a PIVOT b;"},
        {"PARAMETERS [p] Text; SELECT * FROM t WHERE x = [p];",
         {{P::SQLParameters, "[p] Text"},
          {P::SQLSelect, "*"},
          {P::SQLFrom, "t"},
          {P::SQLWhere, "x = [p]"}},
         "PARAMETERS [p] Text; SELECT * FROM t WHERE x = [p];"},
        {"SELECT a FROM t UNION SELECT b FROM u ORDER BY 1;",
         {{P::SQLSelect, "a"},
          {P::SQLFrom, "t"},
          {P::SQLUnion, "SELECT b FROM u"},
          {P::SQLOrderBy, "1"}},
         "SELECT a FROM t UNION SELECT b FROM u ORDER BY 1;"},
        {"SELECT a, Count(*) FROM t GROUP BY a HAVING Count(*) > 1",
         {{P::SQLSelect, "a, Count(*)"},
          {P::SQLFrom, "t"},
          {P::SQLGroupBy, "a"},
          {P::SQLHaving, "Count(*) > 1"}},
         "SELECT a, Count(*) FROM t GROUP BY a HAVING Count(*) > 1;"},
        {"SELECT * FROM t WHERE a IN (SELECT b FROM u) ORDER BY a",
         {{P::SQLSelect, "*"},
          {P::SQLFrom, "t"},
          {P::SQLWhere, "a IN (SELECT b FROM u)"},
          {P::SQLOrderBy, "a"}},
         "SELECT * FROM t WHERE a IN (SELECT b FROM u) ORDER BY a;"},
        {"", {}, ";"},
        {"   ", {}, ";"},
    };
    for (const auto& k : cases) expectScan(k);
}

// Keywords are looked for in the order of a table, not in the order of the text. In "FROM t ORDER
// BY a WHERE b = 1" WHERE ranks before ORDER BY, so it closes the FROM clause and "ORDER BY a"
// stays inside as text. The output equals the input there, so only the clause check can see the
// difference. In the UPDATE row the sub-query's SELECT closes the update text right after "(", and
// FROM keeps the ")"; composing then puts a space after the "(".
TEST(Scan, TableOrderDecidesWhatClosesAClause) {
    const std::vector<ScanCase> cases = {
        {"UPDATE t SET a = (SELECT b FROM u) WHERE c = 1",
         {{P::SQLUpdate, "t SET a = ("},
          {P::SQLSelect, "b"},
          {P::SQLFrom, "u)"},
          {P::SQLWhere, "c = 1"}},
         "UPDATE t SET a = ( SELECT b FROM u) WHERE c = 1;"},
        {"SELECT * FROM t ORDER BY a WHERE b = 1",
         {{P::SQLSelect, "*"}, {P::SQLFrom, "t ORDER BY a"}, {P::SQLWhere, "b = 1"}},
         "SELECT * FROM t ORDER BY a WHERE b = 1;"},
        // Text before the first keyword and everything after the closing terminator is dropped.
        {"foo SELECT * FROM t", {{P::SQLSelect, "*"}, {P::SQLFrom, "t"}}, "SELECT * FROM t;"},
        {"foo SELECT * FROM t; SELECT x",
         {{P::SQLSelect, "*"}, {P::SQLFrom, "t"}},
         "SELECT * FROM t;"},
        {"SELECT a FROM t; SELECT b FROM u",
         {{P::SQLSelect, "a"}, {P::SQLFrom, "t"}},
         "SELECT a FROM t;"},
    };
    for (const auto& k : cases) expectScan(k);
}

// A keyword counts only where a word starts and whitespace follows. Letters, digits, "_", "$", "!"
// and non-ASCII bytes before it make it part of a longer name, as in "9from"; in "(a)FROM(t)" it
// is the missing whitespace after FROM that leaves it as text.
TEST(Scan, KeywordsStartWords) {
    // The literals are split after "\xA9" and "\xBF" because a hex escape takes in all hex digits
    // that follow: joined up, the F of FROM or the first e of "elect" would become part of the
    // escape.
    const std::vector<ScanCase> cases = {
        {"SELECT lastupdate FROM t",
         {{P::SQLSelect, "lastupdate"}, {P::SQLFrom, "t"}},
         "SELECT lastupdate FROM t;"},
        {"SELECT * FROM t WHERE t.preference = 1",
         {{P::SQLSelect, "*"}, {P::SQLFrom, "t"}, {P::SQLWhere, "t.preference = 1"}},
         "SELECT * FROM t WHERE t.preference = 1;"},
        {"SELECT x_from , $from , !from , 9from FROM t",
         {{P::SQLSelect, "x_from , $from , !from , 9from"}, {P::SQLFrom, "t"}},
         "SELECT x_from , $from , !from , 9from FROM t;"},
        {"SELECT \xC3\xA9"
         "FROM t",
         {{P::SQLSelect,
           "\xC3\xA9"
           "FROM t"}},
         "SELECT \xC3\xA9"
         "FROM t;"},
        {"SELECT (a)FROM(t)WHERE(x)",
         {{P::SQLSelect, "(a)FROM(t)WHERE(x)"}},
         "SELECT (a)FROM(t)WHERE(x);"},
        {"SELECT x_from, $select, !where, \xC3\xA9"
         "FROM FROM t",
         {{P::SQLSelect,
           "x_from, $select, !where, \xC3\xA9"
           "FROM"},
          {P::SQLFrom, "t"}},
         "SELECT x_from, $select, !where, \xC3\xA9"
         "FROM FROM t;"},
        {"SELECT a,b FROM t,u WHERE x=1",
         {{P::SQLSelect, "a,b"}, {P::SQLFrom, "t,u"}, {P::SQLWhere, "x=1"}},
         "SELECT a,b FROM t,u WHERE x=1;"},
        // A keyword needs its whitespace: before ";" or at the end it is plain text.
        {"SELECT * FROM t NOWAIT",
         {{P::SQLSelect, "*"}, {P::SQLFrom, "t NOWAIT"}},
         "SELECT * FROM t NOWAIT;"},
        {"SELECT a FROM;", {{P::SQLSelect, "a FROM"}}, "SELECT a FROM;"},
        // Only a-z are upper-cased: a long s is not an s.
        {"\xC5\xBF"
         "elect * from t",
         {{P::SQLFrom, "t"}},
         "FROM t;"},
    };
    for (const auto& k : cases) expectScan(k);
}

// Exactly one whitespace character belongs to the keyword, and composing writes it as a space; a
// second one such as the LF of CR LF stays in the clause. Before the next keyword only spaces are
// trimmed, so "a\t" keeps its tab and composes to "a\t FROM". Between the two words of GROUP BY,
// ORDER BY or INSERT INTO a run of mixed whitespace is accepted, but not none: "GROUPBY" is text.
TEST(Scan, AnyWhitespaceEndsAKeyword) {
    const std::vector<ScanCase> cases = {
        {"SELECT\n* FROM t", {{P::SQLSelect, "*"}, {P::SQLFrom, "t"}}, "SELECT * FROM t;"},
        {"SELECT\r\n* FROM t", {{P::SQLSelect, "\n*"}, {P::SQLFrom, "t"}}, "SELECT \n* FROM t;"},
        {"SELECT a, b\r\nFROM\tt",
         {{P::SQLSelect, "a, b\r\n"}, {P::SQLFrom, "t"}},
         "SELECT a, b\r\n FROM t;"},
        {"INSERT \t INTO t SELECT * FROM u GROUP\n\nBY a ORDER\vBY b",
         {{P::SQLInsertInto, "t"},
          {P::SQLSelect, "*"},
          {P::SQLFrom, "u"},
          {P::SQLGroupBy, "a"},
          {P::SQLOrderBy, "b"}},
         "INSERT INTO t SELECT * FROM u GROUP BY a ORDER BY b;"},
        {"SELECT\ta\tFROM\tt", {{P::SQLSelect, "a\t"}, {P::SQLFrom, "t"}}, "SELECT a\t FROM t;"},
        {"SELECT\va\fFROM\rt", {{P::SQLSelect, "a\f"}, {P::SQLFrom, "t"}}, "SELECT a\f FROM t;"},
        // With CR LF the CR is the keyword's whitespace and the LF starts the clause.
        {"SELECT a, b\r\nFROM\r\nt",
         {{P::SQLSelect, "a, b\r\n"}, {P::SQLFrom, "\nt"}},
         "SELECT a, b\r\n FROM \nt;"},
        {"SELECT a FROM t GROUP \t\n BY a ORDER\r\nBY b",
         {{P::SQLSelect, "a"}, {P::SQLFrom, "t"}, {P::SQLGroupBy, "a"}, {P::SQLOrderBy, "b"}},
         "SELECT a FROM t GROUP BY a ORDER BY b;"},
        {"INSERT   INTO t VALUES (1)",
         {{P::SQLInsertInto, "t VALUES (1)"}},
         "INSERT INTO t VALUES (1);"},
        {"SELECT a FROM t GROUPBY a",
         {{P::SQLSelect, "a"}, {P::SQLFrom, "t GROUPBY a"}},
         "SELECT a FROM t GROUPBY a;"},
    };
    for (const auto& k : cases) expectScan(k);
}

// A doubled quote keeps the text quoted, so the FROM in 'it''s FROM' stays hidden. The ";" in
// "SELECT a;b FROM t" is not quoted, yet it stays in the clause because FROM is what closes it.
// With an unclosed quote the final ";" is still cut from the text: "SELECT 'x;" gives "'x", and
// composing adds the ";" again.
TEST(Scan, QuotedTextHidesKeywordsAndTerminators) {
    const std::vector<ScanCase> cases = {
        {"SELECT * FROM t WHERE a = 'x;y'",
         {{P::SQLSelect, "*"}, {P::SQLFrom, "t"}, {P::SQLWhere, "a = 'x;y'"}},
         "SELECT * FROM t WHERE a = 'x;y';"},
        {"SELECT a;b FROM t", {{P::SQLSelect, "a;b"}, {P::SQLFrom, "t"}}, "SELECT a;b FROM t;"},
        {"SELECT 'FROM x', \"WHERE y\", [ORDER BY] FROM t WHERE a = 'it''s FROM'",
         {{P::SQLSelect, "'FROM x', \"WHERE y\", [ORDER BY]"},
          {P::SQLFrom, "t"},
          {P::SQLWhere, "a = 'it''s FROM'"}},
         "SELECT 'FROM x', \"WHERE y\", [ORDER BY] FROM t WHERE a = 'it''s FROM';"},
        {"SELECT \"a\"\" FROM b\" FROM t",
         {{P::SQLSelect, "\"a\"\" FROM b\""}, {P::SQLFrom, "t"}},
         "SELECT \"a\"\" FROM b\" FROM t;"},
        {"SELECT 'FROM ', \"it\"\" WHERE \", [ORDER BY x] FROM t",
         {{P::SQLSelect, "'FROM ', \"it\"\" WHERE \", [ORDER BY x]"}, {P::SQLFrom, "t"}},
         "SELECT 'FROM ', \"it\"\" WHERE \", [ORDER BY x] FROM t;"},
        {"SELECT 'it''s FROM x' FROM [a'b] WHERE c",
         {{P::SQLSelect, "'it''s FROM x'"}, {P::SQLFrom, "[a'b]"}, {P::SQLWhere, "c"}},
         "SELECT 'it''s FROM x' FROM [a'b] WHERE c;"},
        // Quote kinds do not nest.
        {"SELECT [a'b] FROM t WHERE 'x[' = 1",
         {{P::SQLSelect, "[a'b]"}, {P::SQLFrom, "t"}, {P::SQLWhere, "'x[' = 1"}},
         "SELECT [a'b] FROM t WHERE 'x[' = 1;"},
        // An unclosed quote runs to the end, so no terminator closes the clause.
        {"SELECT 'x FROM t", {{P::SQLSelect, "'x FROM t"}}, "SELECT 'x FROM t;"},
        {"SELECT 'x;", {{P::SQLSelect, "'x"}}, "SELECT 'x;"},
        {"SELECT a FROM 'open WHERE x = 1;",
         {{P::SQLSelect, "a"}, {P::SQLFrom, "'open WHERE x = 1"}},
         "SELECT a FROM 'open WHERE x = 1;"},
        {"SELECT a FROM [t WHERE x",
         {{P::SQLSelect, "a"}, {P::SQLFrom, "[t WHERE x"}},
         "SELECT a FROM [t WHERE x;"},
        {"'SELECT a FROM t'", {}, ";"},
    };
    for (const auto& k : cases) expectScan(k);
}

// Text between a flag keyword and the next keyword is dropped, as "junk" is after "plain". A flag
// composes with a space of its own, hence two spaces in "PLAIN  WHERE" and one in "NOWAIT ;".
// Without that space the flag would not read back, since a keyword directly before ";" is plain
// text.
TEST(Scan, FlagsAreSetByTheirKeywordAlone) {
    const std::vector<ScanCase> cases = {
        {"SELECT * FROM t NOCONSOLE WHERE x = 1",
         {{P::SQLSelect, "*"}, {P::SQLFrom, "t"}, {P::SQLWhere, "x = 1"}},
         "SELECT * FROM t NOCONSOLE  WHERE x = 1;",
         {P::SQLNoconsole}},
        {"SELECT * FROM t NOCONSOLE  WHERE x = 1",
         {{P::SQLSelect, "*"}, {P::SQLFrom, "t"}, {P::SQLWhere, "x = 1"}},
         "SELECT * FROM t NOCONSOLE  WHERE x = 1;",
         {P::SQLNoconsole}},
        {"SELECT * FROM t plain junk WHERE x",
         {{P::SQLSelect, "*"}, {P::SQLFrom, "t"}, {P::SQLWhere, "x"}},
         "SELECT * FROM t PLAIN  WHERE x;",
         {P::SQLPlain}},
        {"SELECT * FROM t NOCONSOLE PLAIN NOWAIT ;",
         {{P::SQLSelect, "*"}, {P::SQLFrom, "t"}},
         "SELECT * FROM t NOCONSOLE  PLAIN  NOWAIT ;",
         {P::SQLNoconsole, P::SQLPlain, P::SQLNoWait}},
        {"SELECT * FROM t PLAIN dropped NOWAIT  ORDER BY a",
         {{P::SQLSelect, "*"}, {P::SQLFrom, "t"}, {P::SQLOrderBy, "a"}},
         "SELECT * FROM t PLAIN  NOWAIT  ORDER BY a;",
         {P::SQLPlain, P::SQLNoWait}},
        {"NOWAIT x", {}, "NOWAIT ;", {P::SQLNoWait}},
    };
    for (const auto& k : cases) expectScan(k);
}

// An empty clause leaves no trace, so "SELECT ;" composes to ";" without its keyword. In the last
// row UNION has no whitespace after it and is no keyword, so the ";" closes the SELECT clause and
// the rest is dropped.
TEST(Scan, UnclosedClauseTakesTheRestOfTheText) {
    const std::vector<ScanCase> cases = {
        {"SELECT ;", {}, ";"},
        {"SELECT a  ;  ", {{P::SQLSelect, "a"}}, "SELECT a;"},
        {"SELECT * FROM 'a;", {{P::SQLSelect, "*"}, {P::SQLFrom, "'a"}}, "SELECT * FROM 'a;"},
        {"SELECT a ; UNION", {{P::SQLSelect, "a"}}, "SELECT a;"},
    };
    for (const auto& k : cases) expectScan(k);
}

// "SHAPE" is a wrapper only as the first word and followed by whitespace; anywhere else it is
// plain text.
TEST(Scan, ShapeElsewhereIsPlainText) {
    // In the last row "{" follows SHAPE directly, so there is no wrapper: "SHAPE{" is dropped as
    // text before the first keyword, and the "}" stays in the FROM clause.
    const std::vector<ScanCase> cases = {
        {"SELECT RESHAPE FROM t",
         {{P::SQLSelect, "RESHAPE"}, {P::SQLFrom, "t"}},
         "SELECT RESHAPE FROM t;"},
        {"SELECT shape FROM t",
         {{P::SQLSelect, "shape"}, {P::SQLFrom, "t"}},
         "SELECT shape FROM t;"},
        {"SHAPE{SELECT a FROM t}", {{P::SQLSelect, "a"}, {P::SQLFrom, "t}"}}, "SELECT a FROM t};"},
    };
    for (const auto& k : cases) expectScan(k);
}

TEST(Scan, NothingIsKeptFromAnEarlierStatement) {
    clsTessary c;
    // Fills several clauses and a flag, so that a leftover has many places to show up.
    c.SQLInputString("SELECT a FROM t NOWAIT WHERE x GROUP BY y ORDER BY z");
    // The same composer takes these in turn, so each split follows the one before it. "SELECT ;"
    // comes first because it fills no clause itself and hides no leftover.
    for (const char* next : {"SELECT ;", "SELECT b FROM 'u", "DELETE * FROM v"}) {
        // Created inside the loop, so that it has seen only this one statement.
        clsTessary fresh;
        fresh.SQLInputString(next);
        c.SQLInputString(next);
        // Property numbers start at 1 and the last equals the count, so both ends are included.
        for (int n = 1; n <= kPropertyCount; ++n) {
            const Property p = static_cast<Property>(n);
            if (isFlagProperty(p)) {
                // Compares the stored values, which is stricter than comparing only whether both
                // flags are set.
                EXPECT_EQ(getFlag(c, p), getFlag(fresh, p)) << next << " " << propertyName(p);
            } else {
                EXPECT_EQ(getText(c, p), getText(fresh, p)) << next << " " << propertyName(p);
            }
        }
    }
}

}  // namespace
}  // namespace tessary::testing
