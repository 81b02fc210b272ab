/*
 * Checks the findings that the C interface reports about a statement: their kind, property and
 * byte range. Counting makes the list and keeps it in the composer, and single findings are then
 * fetched from that list by index. A count therefore has to come first, and a list grows out of
 * date when a property is assigned after it.
 */
#include <gtest/gtest.h>
#include <tessary/tessary.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "capi_helpers.hpp"

namespace tessary::testing {
namespace {

std::vector<tessary_finding> findings(tessary_composer* c) {
    // The 99 shows that the call really writes the count, as a 0 left from the start could pass
    // for a result.
    std::size_t count = 99;
    EXPECT_EQ(tessary_count_findings(c, &count), TESSARY_OK) << tessary_last_error(c);
    std::vector<tessary_finding> out(count);
    for (std::size_t i = 0; i < count; ++i) {
        EXPECT_EQ(tessary_get_finding(c, i, &out[i]), TESSARY_OK) << tessary_last_error(c);
    }
    return out;
}

// Works only for findings with in_input set, whose offsets refer to SQLInputString; otherwise they
// refer to the clause's own text. substr counts bytes, as the offsets do.
std::string covered(tessary_composer* c, const tessary_finding& f) {
    const std::string input = text(c, "SQLInputString");
    return input.substr(f.offset, f.length);
}

TEST(CInterfaceFindings, EachKindWithItsPropertyAndBytes) {
    const Composer c = makeComposer();
    // «é» takes two bytes: offsets count bytes of SQLInputString.
    setText(c.get(), "SQLInputString",
            "WITH \xC3\xA9 AS (SELECT 1) SELECT * FROM t WHERE y IN (SELECT 1 UNION SELECT 2)");
    const std::vector<tessary_finding> f = findings(c.get());
    // ASSERT stops the test here, since the loop below indexes the expected table by the number of
    // findings.
    ASSERT_EQ(f.size(), 6u);
    // The rows follow the statement from left to right. UNION splits it inside the parentheses of
    // IN, so WHERE keeps "y IN (SELECT 1" with an open "(" and the union part gets "SELECT 2)"
    // with the stray ")": one split keyword gives three findings.
    const struct {
        tessary_finding_kind kind;
        const char* property;
        std::string_view text;
    } expected[] = {
        {TESSARY_FINDING_DROPPED_TEXT, nullptr, "WITH \xC3\xA9 AS ("},
        {TESSARY_FINDING_KEYWORD_IN_PARENTHESES, "SQLSelect", "SELECT"},
        {TESSARY_FINDING_UNBALANCED_CLAUSE, "SQLSelect", "1) SELECT *"},
        {TESSARY_FINDING_UNBALANCED_CLAUSE, "SQLWhere", "y IN (SELECT 1"},
        {TESSARY_FINDING_KEYWORD_IN_PARENTHESES, "SQLUnion", "UNION"},
        {TESSARY_FINDING_UNBALANCED_CLAUSE, "SQLUnion", "SELECT 2)"},
    };
    for (std::size_t i = 0; i < f.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(f[i].kind, expected[i].kind);
        // Dropped text belongs to no clause, which is reported as property 0.
        EXPECT_EQ(f[i].property,
                  expected[i].property ? tessary_property_number(expected[i].property) : 0);
        EXPECT_EQ(f[i].in_input, 1);
        EXPECT_EQ(covered(c.get(), f[i]), expected[i].text);
    }
    EXPECT_EQ(f[0].offset, 0u);
    // Five bytes for "WITH ", two for the accented letter and five for " AS (" make 12, where
    // counting characters would give 11.
    EXPECT_EQ(f[0].length, 12u);
}

TEST(CInterfaceFindings, KeptUntilCountedAgain) {
    const Composer c = makeComposer();
    std::size_t count = 99;
    ASSERT_EQ(tessary_count_findings(c.get(), &count), TESSARY_OK);
    EXPECT_EQ(count, 0u);

    setText(c.get(), "SQLInputString", "SELECT a FROM t; DROP TABLE x");
    ASSERT_EQ(findings(c.get()).size(), 1u);
    // A clause assigned since counts in its own text; the kept findings stay as they were.
    setText(c.get(), "SQLWhere", "(a");
    // No count has been made since the assignment, so the list still holds one finding and index 1
    // is refused, although "(a" is already unbalanced.
    tessary_finding f{};
    ASSERT_EQ(tessary_get_finding(c.get(), 0, &f), TESSARY_OK);
    EXPECT_EQ(f.kind, TESSARY_FINDING_DROPPED_TEXT);
    EXPECT_EQ(tessary_get_finding(c.get(), 1, &f), TESSARY_INVALID_ARGUMENT);

    // Counting again replaces the list. The new finding lies in a text that did not come from the
    // input, so in_input is 0 and the range 0 to 2 covers "(a" itself.
    const std::vector<tessary_finding> now = findings(c.get());
    ASSERT_EQ(now.size(), 2u);
    EXPECT_EQ(now[1].kind, TESSARY_FINDING_UNBALANCED_CLAUSE);
    EXPECT_EQ(now[1].property, tessary_property_number("SQLWhere"));
    EXPECT_EQ(now[1].in_input, 0);
    EXPECT_EQ(now[1].offset, 0u);
    EXPECT_EQ(now[1].length, 2u);
}

TEST(CInterfaceFindings, BadArguments) {
    const Composer c = makeComposer();
    std::size_t count = 99;
    EXPECT_EQ(tessary_count_findings(nullptr, &count), TESSARY_NULL_POINTER);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(tessary_count_findings(c.get(), nullptr), TESSARY_NULL_POINTER);
    EXPECT_NE(std::strstr(tessary_last_error(c.get()), "count"), nullptr);

    tessary_finding f{};
    f.offset = 7;
    // The only count on this composer failed, so there is no finding at index 0. The offset of 7
    // set above must come back as 0, which shows that the struct is cleared.
    EXPECT_EQ(tessary_get_finding(c.get(), 0, &f), TESSARY_INVALID_ARGUMENT);
    EXPECT_EQ(f.offset, 0u);
    EXPECT_EQ(f.kind, 0);
    EXPECT_NE(std::strstr(tessary_last_error(c.get()), "index 0"), nullptr);
    EXPECT_EQ(tessary_get_finding(c.get(), 0, nullptr), TESSARY_NULL_POINTER);
    EXPECT_EQ(tessary_get_finding(nullptr, 0, &f), TESSARY_NULL_POINTER);
}

TEST(CInterfaceFindings, KindNames) {
    EXPECT_STREQ(tessary_finding_kind_name(TESSARY_FINDING_DROPPED_TEXT), "dropped text");
    EXPECT_STREQ(tessary_finding_kind_name(TESSARY_FINDING_KEYWORD_IN_PARENTHESES),
                 "keyword inside parentheses");
    EXPECT_STREQ(tessary_finding_kind_name(TESSARY_FINDING_UNBALANCED_CLAUSE), "unbalanced clause");
    EXPECT_STREQ(tessary_finding_kind_name(TESSARY_FINDING_UNCLOSED_QUOTE_OR_COMMENT),
                 "unclosed quote or comment");
    // Values that are not a finding kind give a null pointer, so a caller has to test the result
    // before printing it.
    EXPECT_EQ(tessary_finding_kind_name(static_cast<tessary_finding_kind>(0)), nullptr);
    EXPECT_EQ(tessary_finding_kind_name(static_cast<tessary_finding_kind>(5)), nullptr);
}

}  // namespace
}  // namespace tessary::testing
