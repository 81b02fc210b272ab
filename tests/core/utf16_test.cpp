/*
 * Checks that the 16-bit composer keeps code units outside ASCII exactly as given and splits ASCII
 * statements as the UTF-8 composer does. Some tests compare clause texts with literal
 * expectations; the agreement test feeds one statement to both composers and compares them
 * property by property, widening the narrow text first.
 */
#include <gtest/gtest.h>

#include <string>
#include <tessary/tessary.hpp>

namespace tessary::testing {
namespace {

// Copies one char to one code unit, so the input must be ASCII: a negative char would be
// sign-extended.
std::u16string widen(std::string_view ascii) {
    return {ascii.begin(), ascii.end()};
}

TEST(Utf16, NonAsciiTextAndUnpairedSurrogatesComeBackUnchanged) {
    // A lone high surrogate inside quotes, a lone low surrogate outside them, and a proper pair.
    const std::u16string where = u"x = '\xD800' AND y = \xDC00 AND z = '\U0001F600'";
    clsTessaryUtf16 c;
    c.SQLInputString(u"SELECT \u540D\u524D FROM \u8868 WHERE " + where);
    EXPECT_EQ(c.SQLSelect(), u"\u540D\u524D");
    EXPECT_EQ(c.SQLFrom(), u"\u8868");
    EXPECT_EQ(c.SQLWhere(), where);
    EXPECT_EQ(c.SQLOutputString(), u"SELECT \u540D\u524D FROM \u8868 WHERE " + where + u";");
    c.SQLHaving(u"\xDBFF");
    EXPECT_EQ(c.SQLHaving(), u"\xDBFF");
}

TEST(Utf16, NonAsciiUnitIsPartOfAName) {
    clsTessaryUtf16 c;
    // The accented letter touches FROM and makes one longer word of it, so no FROM clause starts
    // and everything stays in the select list.
    c.SQLInputString(u"SELECT \u00E9FROM t");
    EXPECT_EQ(c.SQLSelect(), u"\u00E9FROM t");
    EXPECT_EQ(c.SQLFrom(), u"");
}

TEST(Utf16, AgreesWithUtf8OnAsciiStatements) {
    for (const char* statement :
         {"select * from t where x = 1", "SELECT * FROM t NOCONSOLE WHERE x = 'a;b'",
          "PARAMETERS [p] Text; TRANSFORM Sum(x) SELECT a FROM t GROUP BY a PIVOT b",
          "SHAPE {SELECT a FROM t} APPEND x", "UPDATE t SET a = (SELECT b FROM u) WHERE c = 1",
          "SELECT DISTINCT a FROM t"}) {
        clsTessary narrow;
        clsTessaryUtf16 wide;
        narrow.SQLInputString(statement);
        wide.SQLInputString(widen(statement));
        for (int n = 1; n <= kPropertyCount; ++n) {
            const Property p = static_cast<Property>(n);
            if (isFlagProperty(p)) {
                EXPECT_EQ(getFlag(wide, p), getFlag(narrow, p)) << statement;
            } else {
                EXPECT_EQ(getText(wide, p), widen(getText(narrow, p))) << statement;
            }
        }
    }
}

TEST(Utf16, ShapeErrorsAreReportedToo) {
    clsTessaryUtf16 c;
    EXPECT_THROW(c.SQLInputString(u"SHAPE {SELECT a"), std::invalid_argument);
}

}  // namespace
}  // namespace tessary::testing
