#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <tessary/tessary.hpp>

#include "expect_clauses.hpp"

namespace tessary::testing {
namespace {

// The structured split on both composers: what each statement gives as prefix, clauses and
// composed output once SQLStructured is set.
struct Case {
    const char* input;
    const char* prefix;
    Clauses clauses;
    const char* output;
    Flags flags = {};
};

const Case kCases[] = {
    // Sub-queries, windows and other parentheses are kept whole.
    {"SELECT a FROM t WHERE y IN (SELECT b FROM u) ORDER BY a",
     "",
     {{Property::SQLSelect, "a"},
      {Property::SQLFrom, "t"},
      {Property::SQLWhere, "y IN (SELECT b FROM u)"},
      {Property::SQLOrderBy, "a"}},
     "SELECT a FROM t WHERE y IN (SELECT b FROM u) ORDER BY a;"},
    {"UPDATE t SET a = (SELECT b FROM u) WHERE c = 1",
     "",
     {{Property::SQLUpdate, "t SET a = (SELECT b FROM u)"}, {Property::SQLWhere, "c = 1"}},
     "UPDATE t SET a = (SELECT b FROM u) WHERE c = 1;"},
    {"SELECT LAG(x) OVER (ORDER BY y) FROM t",
     "",
     {{Property::SQLSelect, "LAG(x) OVER (ORDER BY y)"}, {Property::SQLFrom, "t"}},
     "SELECT LAG(x) OVER (ORDER BY y) FROM t;"},
    {"SELECT a FROM (SELECT b FROM u UNION SELECT c FROM v) x UNION SELECT d FROM w",
     "",
     {{Property::SQLSelect, "a"},
      {Property::SQLFrom, "(SELECT b FROM u UNION SELECT c FROM v) x"},
      {Property::SQLUnion, "SELECT d FROM w"}},
     "SELECT a FROM (SELECT b FROM u UNION SELECT c FROM v) x UNION SELECT d FROM w;"},
    {"SELECT a FROM t NOCONSOLE WHERE (x NOWAIT)",
     "",
     {{Property::SQLSelect, "a"}, {Property::SQLFrom, "t"}, {Property::SQLWhere, "(x NOWAIT)"}},
     "SELECT a FROM t NOCONSOLE  WHERE (x NOWAIT);",
     {Property::SQLNoconsole}},
    // ";" inside parentheses is text; a ")" with nothing open is ignored, and a "(" left open
    // runs to the end, the added terminator with it.
    {"SELECT (a; b) FROM t",
     "",
     {{Property::SQLSelect, "(a; b)"}, {Property::SQLFrom, "t"}},
     "SELECT (a; b) FROM t;"},
    {"SELECT a) FROM t WHERE (b",
     "",
     {{Property::SQLSelect, "a)"}, {Property::SQLFrom, "t"}, {Property::SQLWhere, "(b"}},
     "SELECT a) FROM t WHERE (b;"},
    {"PARAMETERS [p] Text; SELECT * FROM t WHERE a = [p]",
     "",
     {{Property::SQLParameters, "[p] Text"},
      {Property::SQLSelect, "*"},
      {Property::SQLFrom, "t"},
      {Property::SQLWhere, "a = [p]"}},
     "PARAMETERS [p] Text; SELECT * FROM t WHERE a = [p];"},

    // Comments: "--" to the line feed, which stays code; "/*" nesting, unclosed to the end.
    {"SELECT a -- from here\nFROM t",
     "",
     {{Property::SQLSelect, "a -- from here\n"}, {Property::SQLFrom, "t"}},
     "SELECT a -- from here\n FROM t;"},
    {"SELECT a FROM t -- last",
     "",
     {{Property::SQLSelect, "a"}, {Property::SQLFrom, "t -- last"}},
     "SELECT a FROM t -- last\n;"},
    {"SELECT a /* x /* FROM */ y */ FROM t",
     "",
     {{Property::SQLSelect, "a /* x /* FROM */ y */"}, {Property::SQLFrom, "t"}},
     "SELECT a /* x /* FROM */ y */ FROM t;"},
    {"SELECT /* a /* b */ FROM t",
     "",
     {{Property::SQLSelect, "/* a /* b */ FROM t"}},
     "SELECT /* a /* b */ FROM t;"},
    {"SELECT a/**/FROM t",
     "",
     {{Property::SQLSelect, "a/**/"}, {Property::SQLFrom, "t"}},
     "SELECT a/**/ FROM t;"},
    {"SELECT a /*/ FROM t */ FROM u",
     "",
     {{Property::SQLSelect, "a /*/ FROM t */"}, {Property::SQLFrom, "u"}},
     "SELECT a /*/ FROM t */ FROM u;"},

    // Dollar quotes: empty or tagged, closed by the same tag, not after a name character, and
    // not "$1".
    {"SELECT $$ FROM ; $$ FROM t",
     "",
     {{Property::SQLSelect, "$$ FROM ; $$"}, {Property::SQLFrom, "t"}},
     "SELECT $$ FROM ; $$ FROM t;"},
    {"SELECT $f$ a $$ $F$ FROM $f$ FROM t",
     "",
     {{Property::SQLSelect, "$f$ a $$ $F$ FROM $f$"}, {Property::SQLFrom, "t"}},
     "SELECT $f$ a $$ $F$ FROM $f$ FROM t;"},
    {"SELECT x$y$ FROM t",
     "",
     {{Property::SQLSelect, "x$y$"}, {Property::SQLFrom, "t"}},
     "SELECT x$y$ FROM t;"},
    {"SELECT $y$ FROM t", "", {{Property::SQLSelect, "$y$ FROM t"}}, "SELECT $y$ FROM t;"},
    {"SELECT a FROM t WHERE b = $1 AND c = $_2$ ; $_2$",
     "",
     {{Property::SQLSelect, "a"},
      {Property::SQLFrom, "t"},
      {Property::SQLWhere, "b = $1 AND c = $_2$ ; $_2$"}},
     "SELECT a FROM t WHERE b = $1 AND c = $_2$ ; $_2$;"},

    // Whichever opener comes first wins.
    {"SELECT '--' FROM t",
     "",
     {{Property::SQLSelect, "'--'"}, {Property::SQLFrom, "t"}},
     "SELECT '--' FROM t;"},
    {"SELECT -- 'x\nFROM t",
     "",
     {{Property::SQLSelect, "-- 'x\n"}, {Property::SQLFrom, "t"}},
     "SELECT -- 'x\n FROM t;"},
    {"SELECT /* ' */ a, [x /* y] FROM $$ */ $$ FROM t",
     "",
     {{Property::SQLSelect, "/* ' */ a, [x /* y]"}, {Property::SQLFrom, "$$ */ $$ FROM t"}},
     "SELECT /* ' */ a, [x /* y] FROM $$ */ $$ FROM t;"},

    // The prefix: the text before the first clause keyword, after any earlier statement.
    {"WITH q AS (SELECT 1) SELECT * FROM q",
     "WITH q AS (SELECT 1)",
     {{Property::SQLSelect, "*"}, {Property::SQLFrom, "q"}},
     "WITH q AS (SELECT 1) SELECT * FROM q;"},
    {"DROP TABLE x", "DROP TABLE x", {}, "DROP TABLE x;"},
    {"DROP TABLE x; SELECT a FROM t",
     "",
     {{Property::SQLSelect, "a"}, {Property::SQLFrom, "t"}},
     "SELECT a FROM t;"},
    {"DROP x; WITH q AS (SELECT 1) SELECT * FROM q",
     "WITH q AS (SELECT 1)",
     {{Property::SQLSelect, "*"}, {Property::SQLFrom, "q"}},
     "WITH q AS (SELECT 1) SELECT * FROM q;"},
    {"DROP x; DROP y", "DROP x", {}, "DROP x;"},
    {"DROP x -- y;", "DROP x -- y", {}, "DROP x -- y\n;"},
    {"-- report\nSELECT a FROM t",
     "-- report\n",
     {{Property::SQLSelect, "a"}, {Property::SQLFrom, "t"}},
     "-- report\n SELECT a FROM t;"},
    // The first keyword in table order opens the first clause, so later rows before it belong
    // to the prefix.
    {"x FROM y SELECT a", "x FROM y", {{Property::SQLSelect, "a"}}, "x FROM y SELECT a;"},
    {"WITH q AS (SELECT 1", "WITH q AS (SELECT 1", {}, "WITH q AS (SELECT 1;"},
    {"SELECT a FROM t; x",
     "",
     {{Property::SQLSelect, "a"}, {Property::SQLFrom, "t"}},
     "SELECT a FROM t;"},

    // SHAPE: its braces are matched outside opaque text; parentheses do not matter for them.
    {"SHAPE {SELECT a /* } */ FROM t} APPEND x",
     "",
     {{Property::SQLSelect, "a /* } */"}, {Property::SQLFrom, "t"}},
     "SHAPE {SELECT a /* } */ FROM t} APPEND x;"},
    {"SHAPE {SELECT a -- }\n FROM t} APPEND x",
     "",
     {{Property::SQLSelect, "a -- }\n"}, {Property::SQLFrom, "t"}},
     "SHAPE {SELECT a -- }\n FROM t} APPEND x;"},
    {"SHAPE {WITH q AS (x) SELECT (a} APPEND ({SELECT $$}$$ FROM u} AS c)",
     "WITH q AS (x)",
     {{Property::SQLSelect, "(a"}},
     "SHAPE {WITH q AS (x) SELECT (a} APPEND ({SELECT $$}$$ FROM u} AS c);"},
    {"SHAPE {SELECT a FROM t -- x} APPEND y\n}",
     "",
     {{Property::SQLSelect, "a"}, {Property::SQLFrom, "t -- x} APPEND y\n"}},
     "SHAPE {SELECT a FROM t -- x} APPEND y\n};"},
};

TEST(StructuredSplit, CaseTable) {
    for (const Case& k : kCases) {
        SCOPED_TRACE(k.input);
        onBothComposers([&](auto& c) {
            c.SQLStructured(kTrue);
            c.SQLInputString(k.input);
            EXPECT_EQ(c.SQLPrefix(), k.prefix);
            expectClauses(c, k.clauses, k.flags);
            EXPECT_EQ(c.SQLOutputString(), k.output);
            EXPECT_EQ(c.SQLStructured(), kTrue);
        });
    }
}

// The braces of a SHAPE command inside a comment or dollar quote do not count: without one
// outside, the statement is refused as a flat split would refuse a quoted one.
TEST(StructuredSplit, ShapeBracesInOpaqueTextDoNotCount) {
    for (const char* statement :
         {"SHAPE {SELECT a /* } */", "SHAPE -- {\n SELECT a}", "SHAPE {SELECT $x$ } $x"}) {
        SCOPED_TRACE(statement);
        onBothComposers([&](auto& c) {
            c.SQLStructured(kTrue);
            c.SQLInputString("SELECT a FROM t");
            EXPECT_THROW(c.SQLInputString(statement), std::invalid_argument);
            EXPECT_EQ(c.SQLInputString(), "SELECT a FROM t;");
            c.SQLStructured(kFalse);
            EXPECT_NO_THROW(c.SQLInputString(statement));
        });
    }
}

// SQLStructured governs the next assignments of SQLInputString only, and stays set across them;
// any non-zero value counts as true.
TEST(StructuredSplit, TheSettingGovernsTheNextSplits) {
    onBothComposers([](auto& c) {
        const std::string statement = "WITH q AS (SELECT 1) SELECT * FROM q";
        c.SQLStructured(3);
        c.SQLInputString(statement);
        EXPECT_EQ(c.SQLPrefix(), "WITH q AS (SELECT 1)");
        c.SQLInputString("SELECT a FROM (SELECT b FROM u)");
        EXPECT_EQ(c.SQLFrom(), "(SELECT b FROM u)");
        EXPECT_EQ(c.SQLStructured(), 3);

        c.SQLStructured(kFalse);
        EXPECT_EQ(c.SQLFrom(), "(SELECT b FROM u)");
        c.SQLInputString(statement);
        EXPECT_EQ(c.SQLPrefix(), "");
        EXPECT_EQ(c.SQLSelect(), "1) SELECT *");
    });
}

// A text that ends inside a "--" comment is followed by a line feed when composed in structured
// mode, whether the split gave it or the caller assigned it; flat, "--" is text like any other.
TEST(StructuredSplit, TextEndingInALineCommentGetsALineFeed) {
    onBothComposers([](auto& c) {
        c.SQLStructured(kTrue);
        c.SQLPrefix("WITH q AS (x) -- q");
        c.SQLSelect("a -- b");
        c.SQLFrom("'--' x");
        c.SQLWhere("y -- z\n");
        c.SQLOrderBy("/* -- */ a");
        EXPECT_EQ(
            c.SQLOutputString(),
            "WITH q AS (x) -- q\n SELECT a -- b\n FROM '--' x WHERE y -- z\n ORDER BY /* -- */ "
            "a;");
        c.SQLStructured(kFalse);
        c.SQLWhere("y");
        EXPECT_EQ(c.SQLOutputString(),
                  "WITH q AS (x) -- q SELECT a -- b FROM '--' x WHERE y ORDER BY /* -- */ a;");
    });
}

}  // namespace
}  // namespace tessary::testing
