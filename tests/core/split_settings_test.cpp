#include <gtest/gtest.h>

#include <tessary/tessary.hpp>

#include "expect_clauses.hpp"

namespace tessary::testing {
namespace {

// SQLPrefix and SQLStructured as the flat split sees them: the prefix is the caller's to set and
// composition writes it; the flat split itself keeps none; SQLStructured is a stored setting.

TEST(SplitSettings, NewComposerHasNoPrefixAndSplitsFlat) {
    onBothComposers([](auto& c) {
        EXPECT_EQ(c.SQLPrefix(), "");
        EXPECT_EQ(c.SQLStructured(), kFalse);
    });
}

TEST(SplitSettings, CompositionWritesAPrefixAndOneSpaceBeforeTheClauses) {
    struct Case {
        const char* input;
        const char* prefix;
        const char* output;
    };
    const Case cases[] = {
        {"SELECT * FROM q", "WITH q AS (SELECT 1)", "WITH q AS (SELECT 1) SELECT * FROM q;"},
        // With no clause the prefix is the statement.
        {"", "DROP TABLE x", "DROP TABLE x;"},
        // Written as given: its spaces stay, and a ";" of its own stays inside the statement.
        {"SELECT a FROM t", " x; ", " x;  SELECT a FROM t;"},
        {"PARAMETERS p Text; SELECT a FROM t", "--", "-- PARAMETERS p Text; SELECT a FROM t;"},
        {"SHAPE {SELECT a FROM t} APPEND ({SELECT b FROM u} RELATE a TO b)", "WITH q AS (x)",
         "SHAPE {WITH q AS (x) SELECT a FROM t} APPEND ({SELECT b FROM u} RELATE a TO b);"},
        // An empty prefix writes nothing, not even the space.
        {"SELECT a FROM t", "", "SELECT a FROM t;"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.input);
        onBothComposers([&](auto& c) {
            c.SQLInputString(k.input);
            c.SQLPrefix(k.prefix);
            EXPECT_EQ(c.SQLPrefix(), k.prefix);
            EXPECT_EQ(c.SQLOutputString(), k.output);
        });
    }
}

TEST(SplitSettings, FlatSplitKeepsNoPrefix) {
    onBothComposers([](auto& c) {
        c.SQLPrefix("WITH q AS (SELECT 1)");
        c.SQLInputString("WITH q AS (SELECT 1) SELECT * FROM q");
        EXPECT_EQ(c.SQLPrefix(), "");
        // The flat split finds the SELECT inside the parentheses first, as it always has.
        expectClauses(c, {{Property::SQLSelect, "1) SELECT *"}, {Property::SQLFrom, "q"}});
        EXPECT_EQ(c.SQLOutputString(), "SELECT 1) SELECT * FROM q;");
    });
}

TEST(SplitSettings, StructuredIsStoredAndChangesNothingElse) {
    onBothComposers([](auto& c) {
        c.SQLInputString("SELECT a FROM t WHERE y IN (SELECT b FROM u)");
        c.SQLPrefix("WITH q AS (x)");
        const std::string output = c.SQLOutputString();
        for (const Flag value : {Flag{7}, kTrue, kFalse, Flag{-2}}) {
            c.SQLStructured(value);
            EXPECT_EQ(c.SQLStructured(), value);
            EXPECT_EQ(c.SQLInputString(), "SELECT a FROM t WHERE y IN (SELECT b FROM u);");
            EXPECT_EQ(c.SQLPrefix(), "WITH q AS (x)");
            EXPECT_EQ(c.SQLOutputString(), output);
            expectClauses(c, {{Property::SQLSelect, "a"},
                              {Property::SQLFrom, "t"},
                              {Property::SQLWhere, "y IN (SELECT b FROM u)"}});
        }
    });
}

}  // namespace
}  // namespace tessary::testing
