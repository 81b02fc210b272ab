/*
 * Checks what a composer reports about a statement that its split could not read whole: lost text,
 * keywords inside parentheses, unbalanced clauses and unclosed quotes or comments. Most tests are
 * tables of statements run through expectCases, which assigns each one to a fresh composer and
 * hands it to expectFindings. There the expected texts are turned into offsets in the input and
 * compared with Findings(), order included. The tests without a table write offsets out, because
 * they compare code unit widths or change clauses after the split, when a finding may count in the
 * clause's own text instead of the input.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <tessary/tessary.hpp>
#include <vector>

namespace tessary {

// GoogleTest finds this by argument-dependent lookup when a comparison fails, so it has to stay in
// the namespace of Finding and outside the unnamed one. A keyword of six bytes at offset 11 ends
// in "at 11+6".
void PrintTo(const Finding& f, std::ostream* out) {
    *out << findingKindName(f.kind) << " row " << rowIndex(f.clause)
         << (f.inPrefix ? " prefix" : "") << " at " << f.offset << "+" << f.length
         << (f.inInput ? "" : " of the clause text");
}

namespace {

using K = FindingKind;

// An expected finding by the text it covers: the `occurrence`-th (from 0) place of `text` in
// SQLInputString gives its offset, so a case reads as what the caller would see.
struct Expected {
    K kind;
    std::string_view clause;  // property name (SQLPrefix included), or "" for none
    std::string_view text;
    int occurrence = 0;
};

struct FindingCase {
    std::string statement;
    std::vector<Expected> findings;
    // Chooses the structured split for the case; the default is the flat one.
    bool structured = false;
};

// An unknown name fails the test instead of passing quietly as "no clause". The caller handles
// SQLPrefix before it gets here, because a prefix finding has no row.
ClauseRow rowOf(std::string_view property) {
    if (property.empty()) return ClauseRow::None;
    if (const auto p = propertyFromName(property)) return propertyInfo(*p).row;
    ADD_FAILURE() << "no clause " << property;
    return ClauseRow::None;
}

// Builds findings that count in the input only, so a text the caller assigned to a clause needs
// its finding written out by hand. The texts are looked up in the input as the composer reads it
// back: with the terminator it may have added and, for a SHAPE statement, just the inner command.
void expectFindings(const clsTessary& c, const std::vector<Expected>& expected) {
    const std::string& input = c.SQLInputString();
    std::vector<Finding> want;
    for (const Expected& e : expected) {
        std::size_t at = input.find(e.text);
        // Each round steps one byte past the last hit. In "SELECT 'x FROM' FROM t; x" occurrence 0
        // of "x" is the quoted one at offset 8, and occurrence 1 is the dropped one at 24.
        for (int n = 0; n < e.occurrence && at != std::string::npos; ++n) {
            at = input.find(e.text, at + 1);
        }
        if (at == std::string::npos) {
            // A mistyped case is reported as such; otherwise npos would end up as an offset in the
            // expected list.
            ADD_FAILURE() << "the case is wrong: «" << e.text << "» is not in the input";
            continue;
        }
        const bool prefix = e.clause == "SQLPrefix";
        // A prefix finding and dropped text share the row None, so the last member is what tells
        // them apart.
        want.push_back(
            {e.kind, prefix ? ClauseRow::None : rowOf(e.clause), at, e.text.size(), true, prefix});
    }
    EXPECT_EQ(c.Findings(), want);
}

void expectCases(const std::vector<FindingCase>& cases) {
    for (const FindingCase& k : cases) {
        SCOPED_TRACE("statement: " + k.statement);
        clsTessary c;
        // Set before the statement, so that the assignment below splits it in this mode.
        c.SQLStructured(k.structured ? kTrue : kFalse);
        c.SQLInputString(k.statement);
        expectFindings(c, k.findings);
    }
}

// Semicolons inside a clause, before a further clause or repeated at the end lose no text, and
// neither does a keyword with nothing after it, so none of them is reported.
TEST(Findings, StatementsTheSplitReadsWholeHaveNone) {
    expectCases({
        {"", {}},
        {"   ", {}},
        {"SELECT a, b FROM t WHERE x = 1 ORDER BY a", {}},
        {"select * from t where x = 1;", {}},
        {"  \r\n SELECT 1", {}},
        {"PARAMETERS [p] Text; SELECT * FROM t WHERE x = [p];", {}},
        {"SELECT a;b FROM t", {}},
        {"SELECT * FROM t WHERE b = 1; ORDER BY c", {}},
        {"SELECT 1;;; ", {}},
        {"SELECT   FROM t", {}},
        {"SELECT * FROM t NOCONSOLE WHERE x = 1", {}},
        {"TRANSFORM Sum(x) AS s SELECT a FROM t GROUP BY a PIVOT b;", {}},
        {"INSERT INTO t (a, b) VALUES (1, (2))", {}},
        // Keywords earlier in the table than the clause they stand in start nothing.
        {"SELECT * FROM t WHERE a IN (SELECT b FROM u WHERE c = 1)", {}},
        {"SELECT a, LAG(x) OVER (ORDER BY y) FROM t", {}},
    });
}

// In the first case the flat split drops what stands before the first keyword, then starts
// SQLSelect inside the parenthesis. The second SELECT starts nothing, so the clause runs on as "1)
// SELECT *". Its ")" brings the depth back to 0, which is why FROM is not reported. Dropped text
// is given without the blanks and the semicolon around it.
TEST(Findings, DroppedText) {
    expectCases({
        {"WITH q AS (SELECT 1) SELECT * FROM q",
         {{K::DroppedText, "", "WITH q AS ("},
          {K::KeywordInParentheses, "SQLSelect", "SELECT"},
          {K::UnbalancedClause, "SQLSelect", "1) SELECT *"}}},
        {"SELECT a FROM t; DROP TABLE x", {{K::DroppedText, "", "DROP TABLE x"}}},
        {"SELECT a FROM t; DROP TABLE x;  ", {{K::DroppedText, "", "DROP TABLE x"}}},
        {"hello world", {{K::DroppedText, "", "hello world"}}},
        {"select* from t", {{K::DroppedText, "", "select*"}}},
        // A flag keeps no text: what stands between it and the next keyword is lost.
        {"SELECT * FROM t NOWAIT junk WHERE x = 1", {{K::DroppedText, "", "junk"}}},
        {"SELECT * FROM t PLAIN ; NOCONSOLE x", {{K::DroppedText, "", "x"}}},
        {"SELECT 'x FROM' FROM t; x", {{K::DroppedText, "", "x", 1}}},
        {"x; SELECT a FROM t; y;z", {{K::DroppedText, "", "x"}, {K::DroppedText, "", "y;z"}}},
    });
}

// The depth carries over from one clause to the next, while balance is judged for each clause text
// alone. In the UPDATE case "(" opens in SQLUpdate and closes in SQLFrom, so these two are
// unbalanced; SQLSelect holds just "b" and is not, though its keyword stands inside. WHERE follows
// at depth 0 and is not reported. In "a = 1)) AND (b" the depth stays 0 through both closers and
// is 1 at ORDER BY; counted below zero it would be -1, and the keyword would be missed.
TEST(Findings, KeywordsInsideParenthesesAndUnbalancedClauses) {
    expectCases({
        {"SELECT * FROM t WHERE y IN (SELECT 1 UNION SELECT 2)",
         {{K::UnbalancedClause, "SQLWhere", "y IN (SELECT 1"},
          {K::KeywordInParentheses, "SQLUnion", "UNION"},
          {K::UnbalancedClause, "SQLUnion", "SELECT 2)"}}},
        {"SELECT a FROM t WHERE LAG(x) OVER (ORDER BY y) > 1",
         {{K::UnbalancedClause, "SQLWhere", "LAG(x) OVER ("},
          {K::KeywordInParentheses, "SQLOrderBy", "ORDER BY"},
          {K::UnbalancedClause, "SQLOrderBy", "y) > 1"}}},
        // A keyword right after "(", and one a level further in.
        {"UPDATE t SET a = (SELECT b FROM u) WHERE c = 1",
         {{K::UnbalancedClause, "SQLUpdate", "t SET a = ("},
          {K::KeywordInParentheses, "SQLSelect", "SELECT"},
          {K::KeywordInParentheses, "SQLFrom", "FROM"},
          {K::UnbalancedClause, "SQLFrom", "u)"}}},
        {"SELECT * FROM t WHERE ((a = 1) OR (b IN (SELECT c FROM u GROUP  BY c))) ORDER BY a",
         {{K::UnbalancedClause, "SQLWhere", "((a = 1) OR (b IN (SELECT c FROM u"},
          {K::KeywordInParentheses, "SQLGroupBy", "GROUP  BY"},
          {K::UnbalancedClause, "SQLGroupBy", "c)))"}}},
        // Unclosed, and closed without being opened: the depth never goes below zero.
        {"SELECT * FROM t WHERE (a = 1 ORDER BY b",
         {{K::UnbalancedClause, "SQLWhere", "(a = 1"},
          {K::KeywordInParentheses, "SQLOrderBy", "ORDER BY"}}},
        {"SELECT * FROM t WHERE a = 1) ORDER BY b", {{K::UnbalancedClause, "SQLWhere", "a = 1)"}}},
        {"SELECT * FROM t WHERE a = 1)) AND (b ORDER BY c",
         {{K::UnbalancedClause, "SQLWhere", "a = 1)) AND (b"},
          {K::KeywordInParentheses, "SQLOrderBy", "ORDER BY"}}},
        {"SELECT (a FROM t",
         {{K::UnbalancedClause, "SQLSelect", "(a"}, {K::KeywordInParentheses, "SQLFrom", "FROM"}}},
        // A flag keyword counts as the start of a clause.
        {"SELECT * FROM (t NOWAIT ) WHERE x",
         {{K::UnbalancedClause, "SQLFrom", "(t"},
          {K::KeywordInParentheses, "SQLNoWait", "NOWAIT"},
          {K::DroppedText, "", ")"}}},
    });
}

// An unclosed quote is reported from its opener to the end of the input, the added terminator
// included, hence the ";" in "'it ( ORDER BY b;". The parenthesis in it does not make the clause
// unbalanced as well.
TEST(Findings, QuotedAndBracketedParenthesesDoNotCount) {
    expectCases({
        {"SELECT * FROM t WHERE a = '(' ORDER BY b", {}},
        {"SELECT * FROM t WHERE a = \"(\" ORDER BY b", {}},
        {"SELECT * FROM t WHERE [x(] = 1 ORDER BY b", {}},
        {"SELECT * FROM t WHERE a = ')' AND (b = 1) ORDER BY c", {}},
        {"SELECT * FROM t WHERE a = 'it''s (' ORDER BY b", {}},
        // An unclosed quote runs to the end, parentheses and keywords included.
        {"SELECT * FROM t WHERE a = 'it ( ORDER BY b",
         {{K::UnclosedQuoteOrComment, "SQLWhere", "'it ( ORDER BY b;"}}},
        {"SELECT * FROM t WHERE a = '(' AND (b ORDER BY c",
         {{K::UnbalancedClause, "SQLWhere", "a = '(' AND (b"},
          {K::KeywordInParentheses, "SQLOrderBy", "ORDER BY"}}},
    });
}

// Offsets start at the inner command, which is what SQLInputString returns. The tail is not
// examined: "(x FROM y" in the second case brings no finding.
TEST(Findings, ShapeWrappedStatementsCountInTheInnerCommand) {
    expectCases({
        {"SHAPE {SELECT * FROM Customers} APPEND ({SELECT * FROM Orders} RELATE a TO b)", {}},
        {"SHAPE {WITH q AS (SELECT 1) SELECT * FROM q} APPEND ({SELECT (x FROM y} AS c)",
         {{K::DroppedText, "", "WITH q AS ("},
          {K::KeywordInParentheses, "SQLSelect", "SELECT"},
          {K::UnbalancedClause, "SQLSelect", "1) SELECT *"}}},
        {"shape {SELECT a FROM t; x} append y", {{K::DroppedText, "", "x"}}},
    });
}

// In bytes "WITH é AS (" takes 12, so SELECT starts at 12; the emoji's four bytes put FROM at 26
// and its text at 31. In UTF-16 units the same places are 11, 23 and 28. SQLSelect holds only the
// quoted emoji, which is balanced and brings no finding of its own.
TEST(Findings, OffsetsCountUtf8BytesAndUtf16Units) {
    // «é» is two bytes and one unit, «😀» four bytes and two units.
    clsTessary narrow;
    narrow.SQLInputString("WITH \xC3\xA9 AS (SELECT '\xF0\x9F\x98\x80' FROM t) x");
    clsTessaryUtf16 wide;
    wide.SQLInputString(u"WITH \u00E9 AS (SELECT '\U0001F600' FROM t) x");
    const std::vector<Finding> bytes{
        {K::DroppedText, ClauseRow::None, 0, 12},
        {K::KeywordInParentheses, rowOf("SQLSelect"), 12, 6},
        {K::KeywordInParentheses, rowOf("SQLFrom"), 26, 4},
        {K::UnbalancedClause, rowOf("SQLFrom"), 31, 4},
    };
    const std::vector<Finding> units{
        {K::DroppedText, ClauseRow::None, 0, 11},
        {K::KeywordInParentheses, rowOf("SQLSelect"), 11, 6},
        {K::KeywordInParentheses, rowOf("SQLFrom"), 23, 4},
        {K::UnbalancedClause, rowOf("SQLFrom"), 28, 4},
    };
    EXPECT_EQ(narrow.Findings(), bytes);
    EXPECT_EQ(wide.Findings(), units);
    // Offset and length count in the string's own code units, so a caller can pass them straight
    // to substr.
    EXPECT_EQ(narrow.SQLInputString().substr(31, 4), "t) x");
    EXPECT_EQ(wide.SQLInputString().substr(28, 4), u"t) x");
}

TEST(Findings, AfterClauseAssignmentsTheyDescribeTheClausesAsTheyNowStand) {
    clsTessary c;
    c.SQLInputString("WITH q AS (SELECT 1) SELECT * FROM q WHERE y IN (SELECT 1 UNION SELECT 2)");
    const std::string& input = c.SQLInputString();
    // "WITH q AS (" is 11 bytes long, so the first SELECT starts at 11. The offsets below are
    // searched for in the input while it still holds this statement.
    const Finding dropped{K::DroppedText, ClauseRow::None, 0, 11};
    const Finding selectInParentheses{K::KeywordInParentheses, rowOf("SQLSelect"), 11, 6};
    const Finding selectUnbalanced{K::UnbalancedClause, rowOf("SQLSelect"),
                                   input.find("1) SELECT *"), 11};
    const Finding unionInParentheses{K::KeywordInParentheses, rowOf("SQLUnion"),
                                     input.find("UNION"), 5};
    const Finding unionUnbalanced{K::UnbalancedClause, rowOf("SQLUnion"), input.find("SELECT 2)"),
                                  9};
    const Finding whereUnbalanced{K::UnbalancedClause, rowOf("SQLWhere"),
                                  input.find("y IN (SELECT 1"), 14};
    EXPECT_EQ(c.Findings(),
              (std::vector<Finding>{dropped, selectInParentheses, selectUnbalanced, whereUnbalanced,
                                    unionInParentheses, unionUnbalanced}));

    // Clauses set to balanced texts: the split's findings about them are gone; the dropped text
    // stays dropped.
    c.SQLSelect("1");
    // SQLUnion loses two findings at once: the one about its text and the one about its keyword
    // standing in parentheses.
    c.SQLUnion("SELECT 2");
    c.SQLWhere("y IN (1, 2)");
    EXPECT_EQ(c.Findings(), (std::vector<Finding>{dropped}));

    // An unbalanced text set by the caller counts in that text, not in the input.
    c.SQLWhere("(a = 1");
    // Set after SQLWhere but reported before it: the order is that of the clauses, not of the
    // assignments. Both findings have offset 0 and inInput false, and their lengths 2 and 6 are
    // those of the whole texts.
    c.SQLSelect("1)");
    EXPECT_EQ(c.Findings(),
              (std::vector<Finding>{dropped,
                                    {K::UnbalancedClause, rowOf("SQLSelect"), 0, 2, false},
                                    {K::UnbalancedClause, rowOf("SQLWhere"), 0, 6, false}}));

    // The split's own text set again stands as the split left it.
    c.SQLSelect("1) SELECT *");
    // The findings come back with their places in the input, the one about the keyword too,
    // because the text equals what the split had put there.
    c.SQLUnion("SELECT 2)");
    // An empty clause has nothing to balance, so the caller's finding goes, and the split's own
    // does not return because its text was not set again.
    c.SQLWhere("");
    EXPECT_EQ(c.Findings(), (std::vector<Finding>{dropped, selectInParentheses, selectUnbalanced,
                                                  unionInParentheses, unionUnbalanced}));

    // A rejected statement changes nothing, findings included.
    const std::vector<Finding> before = c.Findings();
    // The opening brace is never closed, so the assignment throws.
    EXPECT_THROW(c.SQLInputString("SHAPE {SELECT a"), std::invalid_argument);
    EXPECT_EQ(c.Findings(), before);

    // Overwriting the output is no clause assignment.
    c.SQLOutputString("anything (");
    EXPECT_EQ(c.Findings(), before);
}

TEST(Findings, FlagSwitchedOffTakesItsFindingAlong) {
    clsTessary c;
    c.SQLInputString("SELECT * FROM (t NOWAIT ) WHERE x");
    // The three are the unbalanced "(t", the NOWAIT inside the parenthesis and the dropped ")".
    ASSERT_EQ(c.Findings().size(), 3u);
    // Only the finding about the keyword goes with the flag. The other two concern SQLFrom and
    // lost text, which the flag does not touch.
    c.SQLNoWait(kFalse);
    EXPECT_EQ(c.Findings().size(), 2u);
    // 7 counts as on just as -1 does, so the split's finding is back.
    c.SQLNoWait(7);
    EXPECT_EQ(c.Findings().size(), 3u);
}

TEST(Findings, ClausesSetOnAFreshComposer) {
    clsTessary c;
    EXPECT_TRUE(c.Findings().empty());
    c.SQLSelect("*");
    c.SQLWhere("a IN (1, 2");
    // The quoted ")" does not count and the last one does, which makes the text unbalanced. No
    // statement was split here, so both findings count in the clause texts.
    c.SQLHaving("')' = x)");
    EXPECT_EQ(c.Findings(),
              (std::vector<Finding>{{K::UnbalancedClause, rowOf("SQLWhere"), 0, 10, false},
                                    {K::UnbalancedClause, rowOf("SQLHaving"), 0, 8, false}}));
}

// PrintTo writes these names into the messages of failed comparisons.
TEST(Findings, KindNames) {
    EXPECT_EQ(findingKindName(K::DroppedText), "dropped text");
    EXPECT_EQ(findingKindName(K::KeywordInParentheses), "keyword inside parentheses");
    EXPECT_EQ(findingKindName(K::UnbalancedClause), "unbalanced clause");
    EXPECT_EQ(findingKindName(K::UnclosedQuoteOrComment), "unclosed quote or comment");
}

// An opener whose closer never comes: quotes and brackets in both modes, comments and dollar
// quotes in a structured split; a "--" comment is closed by the end of the text.
TEST(Findings, UnclosedQuotesAndComments) {
    expectCases({
        {"SELECT 'a FROM t", {{K::UnclosedQuoteOrComment, "SQLSelect", "'a FROM t;"}}},
        {"SELECT a FROM [t WHERE b", {{K::UnclosedQuoteOrComment, "SQLFrom", "[t WHERE b;"}}},
        {"SELECT a FROM t; \"x",
         {{K::DroppedText, "", "\"x"}, {K::UnclosedQuoteOrComment, "", "\"x;"}}},
        // Flat, comment and dollar-quote openers are text.
        {"SELECT a /* FROM t", {}},
        {"SELECT a FROM t WHERE $$ b", {}},
        {"SELECT a /* FROM t", {{K::UnclosedQuoteOrComment, "SQLSelect", "/* FROM t;"}}, true},
        {"SELECT a /* x /* y */ FROM t",
         {{K::UnclosedQuoteOrComment, "SQLSelect", "/* x /* y */ FROM t;"}},
         true},
        {"SELECT a FROM t WHERE $q$ b", {{K::UnclosedQuoteOrComment, "SQLWhere", "$q$ b;"}}, true},
        {"SELECT a FROM t -- c", {}, true},
        {"SELECT a FROM t WHERE b = '-- x",
         {{K::UnclosedQuoteOrComment, "SQLWhere", "'-- x;"}},
         true},
        {"/* SELECT a FROM t",
         {{K::UnclosedQuoteOrComment, "SQLPrefix", "/* SELECT a FROM t;"}},
         true},
    });
}

// Structured, keywords inside parentheses start nothing, the prefix is kept (and checked),
// and what stands before it or after the terminator is dropped.
TEST(Findings, StructuredSplit) {
    // With no clause keyword outside parentheses, the first statement becomes the prefix and the
    // rest is dropped: "DROP x; DROP y" loses "DROP y", while before a SELECT it is "DROP TABLE x"
    // that goes. Dropped text is not checked for balance, so the open "(" after "DROP x;" brings
    // no second finding. In the last case the comment hides its FROM and "(" up to the line break.
    expectCases({
        {"WITH q AS (SELECT 1) SELECT * FROM q", {}, true},
        {"SELECT * FROM t WHERE y IN (SELECT 1 UNION SELECT 2)", {}, true},
        {"DROP TABLE x; SELECT a FROM t", {{K::DroppedText, "", "DROP TABLE x"}}, true},
        {"DROP x; DROP y", {{K::DroppedText, "", "DROP y"}}, true},
        // Inside the open parenthesis nothing counts, the terminator included.
        {"WITH q AS (y SELECT a FROM t; x",
         {{K::UnbalancedClause, "SQLPrefix", "WITH q AS (y SELECT a FROM t; x"}},
         true},
        {"DROP x; WITH q AS (y SELECT a FROM t",
         {{K::DroppedText, "", "WITH q AS (y SELECT a FROM t"}},
         true},
        {"SELECT a FROM t; x", {{K::DroppedText, "", "x"}}, true},
        {"SELECT a FROM t NOWAIT junk WHERE (b",
         {{K::DroppedText, "", "junk"}, {K::UnbalancedClause, "SQLWhere", "(b"}},
         true},
        {"SELECT a) FROM t", {{K::UnbalancedClause, "SQLSelect", "a)"}}, true},
        {"SELECT a -- FROM (\nFROM t", {}, true},
    });
}

TEST(Findings, AnAssignedPrefixIsCheckedInItsOwnText) {
    for (const Flag structured : {kFalse, kTrue}) {
        clsTessary c;
        c.SQLStructured(structured);
        c.SQLInputString("SELECT a FROM t");
        c.SQLPrefix("WITH q AS (x");
        // The prefix was assigned, not split off, so the finding covers its 12 bytes from offset 0
        // and inInput is false, in either mode.
        EXPECT_EQ(
            c.Findings(),
            (std::vector<Finding>{{K::UnbalancedClause, ClauseRow::None, 0, 12, false, true}}));
        c.SQLPrefix("WITH q AS (x)");
        EXPECT_TRUE(c.Findings().empty());
    }
}

}  // namespace
}  // namespace tessary
