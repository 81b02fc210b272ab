/*
 * Sends property reads and writes through the C interface and compares the results with a
 * reference: literal values, the property table, or a C++ composer of type clsTessary. Where the
 * C++ composer is the reference, both sides receive the same writes in the same order before their
 * properties are compared. Every test makes its own composers, so no state passes from one test to
 * the next. The loops trace the current property, statement or name, because a failed comparison
 * alone would not tell which case it belongs to.
 */
#include <gtest/gtest.h>
#include <tessary/tessary.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tessary/tessary.hpp>
#include <vector>

#include "capi_helpers.hpp"

namespace tessary::testing {
namespace {

// Fills four clauses before the write under test. A write that cleared or displaced a neighbouring
// clause would then differ from the C++ composer, which an empty start could hide.
constexpr std::string_view kSeed = "select * from t where x = 1 order by y";

// The keywords go in as lower case and come out as upper case with a closing semicolon, so the
// output is composed from the parts and is not the input handed back. Replacing only the condition
// must leave the other clauses as the split found them.
TEST(CInterfaceProperties, LoadsEditsAndReadsBackAStatement) {
    const Composer c = makeComposer();
    setText(c.get(), "SQLInputString", "select * from t where x = 1");
    EXPECT_EQ(text(c.get(), "SQLSelect"), "*");
    EXPECT_EQ(text(c.get(), "SQLFrom"), "t");
    EXPECT_EQ(text(c.get(), "SQLWhere"), "x = 1");
    setText(c.get(), "SQLWhere", "x = 2");
    EXPECT_EQ(text(c.get(), "SQLOutputString"), "SELECT * FROM t WHERE x = 2;");
}

// Each property written by number must land where the C++ composer puts it, and leave every
// other property as the C++ composer leaves it.
TEST(CInterfaceProperties, EveryNumberReachesTheSamePropertyAsTheCppApi) {
    // Property numbers run from 1 to the count inclusive; 0 is the answer for a name that no
    // property has.
    for (int number = 1; number <= TESSARY_PROPERTY_COUNT; ++number) {
        SCOPED_TRACE(tessary_property_name(number));
        const Composer c = makeComposer();
        clsTessary expected;
        // Both sides take the seed before the write, so any later difference comes from the
        // numbered setter.
        setText(c.get(), "SQLInputString", kSeed);
        expected.SQLInputString(kSeed);

        const Property p = static_cast<Property>(number);
        if (isFlagProperty(p)) {
            ASSERT_EQ(tessary_set_flag_by_number(c.get(), number, kTrue), TESSARY_OK);
            tessary::setFlag(expected, p, kTrue);
        } else {
            // Number 1 gets a whole statement with clauses of its own. Every other text gets a
            // marker built from its number, such as v_13 for number 13, so a value that lands in
            // the wrong property can be recognised there.
            const std::string value =
                number == 1 ? "SELECT a FROM b WHERE c = 1" : "v_" + std::to_string(number);
            ASSERT_EQ(tessary_set_text_by_number(c.get(), number, value.data(), value.size()),
                      TESSARY_OK);
            tessary::setText(expected, p, std::string_view(value));
        }

        // The whole set is compared after each single write, the written property included,
        // because one write may also change texts that are computed from it.
        for (int other = 1; other <= TESSARY_PROPERTY_COUNT; ++other) {
            const Property q = static_cast<Property>(other);
            const char* name = tessary_property_name(other);
            if (isFlagProperty(q)) {
                EXPECT_EQ(flag(c.get(), name), getFlag(expected, q)) << name;
            } else {
                EXPECT_EQ(text(c.get(), name), getText(expected, q)) << name;
                // Texts can be fetched by name or by number, and both routes have to give the same
                // answer.
                EXPECT_EQ(text(c.get(), other), getText(expected, q)) << name;
            }
        }
    }
}

// Reads through C take some texts from the clause list and the computed ones from their getters:
// after statements that exercise each (a select list that hides DISTINCT, every clause, a wrapped
// command, a structured split with a prefix), every property reads as the C++ API reads it.
TEST(CInterfaceProperties, EveryReadAgreesWithTheCppApiAfterASplit) {
    // The second member is written to SQLStructured before the split; only the last statement runs
    // with it on.
    const struct {
        std::string_view statement;
        Flag structured;
    } cases[] = {
        {"SELECT DISTINCT a, DISTINCT b FROM t WHERE x = 'DISTINCT ' ORDER BY a", kFalse},
        {"PARAMETERS p Long; TRANSFORM Sum(v) SELECT DISTINCTROW k FROM t PREFERENCE q NOCONSOLE "
         "PLAIN NOWAIT WHERE a = p GROUP BY k HAVING Sum(v) > 1 UNION SELECT 1 ORDER BY k "
         "PIVOT c;",
         kFalse},
        {"SHAPE {SELECT DISTINCT a FROM t} APPEND ({SELECT b FROM u} RELATE a TO b)", kFalse},
        {"WITH q AS (SELECT 1) SELECT DISTINCT * FROM q -- trailing", kTrue},
    };
    for (const auto& [statement, structured] : cases) {
        SCOPED_TRACE(statement);
        const Composer c = makeComposer();
        clsTessary expected;
        // The flag goes in ahead of the statement on both sides, so that it is already in force
        // when the statement is split.
        ASSERT_EQ(tessary_set_flag(c.get(), "SQLStructured", structured), TESSARY_OK);
        expected.SQLStructured(structured);
        setText(c.get(), "SQLInputString", statement);
        expected.SQLInputString(statement);
        for (int number = 1; number <= TESSARY_PROPERTY_COUNT; ++number) {
            const Property p = static_cast<Property>(number);
            const char* name = tessary_property_name(number);
            if (isFlagProperty(p)) {
                EXPECT_EQ(flag(c.get(), name), getFlag(expected, p)) << name;
            } else {
                EXPECT_EQ(text(c.get(), number), getText(expected, p)) << name;
                EXPECT_EQ(text(c.get(), name), getText(expected, p)) << name;
            }
        }
    }
}

// A flag keeps its number and is not reduced to true or false: 1 has to read back as 1 and not as
// -1. The list also takes in both ends of the sixteen-bit range.
TEST(CInterfaceProperties, FlagsKeepTheSixteenBitValueGiven) {
    for (const std::int16_t value : {std::int16_t{-1}, std::int16_t{1}, std::int16_t{0},
                                     std::int16_t{32767}, std::int16_t{-32768}}) {
        SCOPED_TRACE(value);
        const Composer c = makeComposer();
        clsTessary expected;
        setText(c.get(), "SQLInputString", kSeed);
        expected.SQLInputString(kSeed);
        ASSERT_EQ(tessary_set_flag(c.get(), "SQLNoWait", value), TESSARY_OK);
        expected.SQLNoWait(value);

        std::int16_t read = 0;
        // 12 is the number of SQLNoWait. Writing by name and reading by number shows that both
        // reach the same flag.
        ASSERT_EQ(tessary_get_flag_by_number(c.get(), 12, &read), TESSARY_OK);
        EXPECT_EQ(read, value);
        // However a value such as 1 or 32767 counts when the statement is composed, it must count
        // the same in both interfaces.
        EXPECT_EQ(text(c.get(), "SQLOutputString"), expected.SQLOutputString());
    }
}

TEST(CInterfaceProperties, NamesMatchWithoutRegardToAsciiCase) {
    struct Case {
        const char* name;
        int number;
    };
    // The names expected to give 0 are near misses: a letter short, a letter or more too long, a
    // space inside, nothing at all, and a valid name followed by non-ASCII bytes. A match on the
    // beginning alone would accept some of them.
    for (const Case& k :
         {Case{"SQLWhere", 13}, Case{"sqlwhere", 13}, Case{"SQLWHERE", 13}, Case{"sQlNoWaIt", 12},
          Case{"sqloutputstring", 19}, Case{"SQLPrefix", 20}, Case{"sqlSTRUCTURED", 21},
          Case{"SQLWher", 0}, Case{"SQLWhereX", 0}, Case{"SQLPrefixes", 0}, Case{"SQL Where", 0},
          Case{"", 0}, Case{"SQLWhere\xC3\xA9", 0}}) {
        EXPECT_EQ(tessary_property_number(k.name), k.number) << k.name;
    }

    // The calls that read and write take the same liberty with case as the number lookup.
    const Composer c = makeComposer();
    setText(c.get(), "sqlfrom", "t");
    EXPECT_EQ(text(c.get(), "SQLFROM"), "t");
}

// The lookup compares whole words with the case bit set: every name with one byte changed, at
// each place, to the other case (still the name), to a neighbouring letter or to bytes that only
// look alike with that bit set ('@' and '`', bit 7) must find what a byte-by-byte comparison finds.
TEST(CInterfaceProperties, NamesWithOneByteChangedFindWhatAPlainComparisonFinds) {
    // The reference lookup: it walks the table, compares one name at a time and returns 0 when
    // none fits, the same answer the C call gives for an unknown name.
    const auto plainNumber = [](std::string_view name) {
        for (const PropertyInfo& info : kProperties) {
            if (detail::sameIgnoringAsciiCase(info.name, name))
                return static_cast<int>(info.property);
        }
        return 0;
    };
    for (const PropertyInfo& info : kProperties) {
        for (std::size_t at = 0; at < info.name.size(); ++at) {
            const char c = info.name[at];
            // For 'S' (0x53) the three flips give 's' (0x73), 'R' (0x52) and the byte 0xD3. '@'
            // (0x40) turns into '`' (0x60) once the case bit is set, so a lookup that sets this
            // bit blindly would confuse the two.
            for (const char changed : {static_cast<char>(c ^ 0x20), static_cast<char>(c ^ 0x01),
                                       static_cast<char>(c ^ 0x80), '@', '`', '_'}) {
                std::string name(info.name);
                name[at] = changed;
                SCOPED_TRACE(name);
                // The expected number is looked up for each variant, because a change of case
                // still names the property while the other changes normally do not.
                EXPECT_EQ(tessary_property_number(name.c_str()), plainNumber(name));
            }
        }
    }
}

// A name is read no further than its terminator: each one here sits in a buffer of its own that
// ends there, so that reading past it is a fault the sanitizers report. Every name, each of its
// beginnings and the name with more letters after it, through every call that takes a name.
TEST(CInterfaceProperties, NamesAreReadNoFurtherThanTheirTerminator) {
    std::vector<std::string> names;
    for (const PropertyInfo& info : kProperties) {
        // Runs from the empty string up to and including the full name, so the eight letters of
        // SQLWhere give nine entries.
        for (std::size_t length = 0; length <= info.name.size(); ++length) {
            names.emplace_back(info.name.substr(0, length));
        }
        names.push_back(std::string(info.name) + "s");
        names.push_back(std::string(info.name) + std::string(40, 'x'));
    }
    const Composer c = makeComposer();
    setText(c.get(), "SQLInputString", kSeed);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        // Allocated to the exact size on the heap. A std::string may hold a short name in a larger
        // internal buffer, where reading past the terminator would go unnoticed.
        const std::unique_ptr<char[]> exact(new char[name.size() + 1]);
        std::memcpy(exact.get(), name.c_str(), name.size() + 1);
        const std::optional<Property> p = propertyFromName(name);

        EXPECT_EQ(tessary_property_number(exact.get()), p ? static_cast<int>(*p) : 0);
        const char* data = nullptr;
        std::size_t length = 0;
        std::int16_t value = 0;
        // Both reads are made before the branches, since the right status depends on what the name
        // is: unknown for both, or a success for one kind and TESSARY_WRONG_KIND for the other.
        const tessary_status read = tessary_get_text(c.get(), exact.get(), &data, &length);
        const tessary_status flagRead = tessary_get_flag(c.get(), exact.get(), &value);
        if (!p) {
            EXPECT_EQ(read, TESSARY_UNKNOWN_PROPERTY);
            EXPECT_EQ(flagRead, TESSARY_UNKNOWN_PROPERTY);
            EXPECT_EQ(tessary_set_text(c.get(), exact.get(), "x", 1), TESSARY_UNKNOWN_PROPERTY);
            EXPECT_EQ(tessary_set_flag(c.get(), exact.get(), 1), TESSARY_UNKNOWN_PROPERTY);
        } else if (isFlagProperty(*p)) {
            EXPECT_EQ(read, TESSARY_WRONG_KIND);
            EXPECT_EQ(flagRead, TESSARY_OK);
            EXPECT_EQ(tessary_set_flag(c.get(), exact.get(), value), TESSARY_OK);
        } else {
            EXPECT_EQ(read, TESSARY_OK);
            EXPECT_EQ(flagRead, TESSARY_WRONG_KIND);
            // Hands back the pointer and length that the read returned, after a flag read that was
            // refused in between.
            EXPECT_EQ(tessary_set_text(c.get(), exact.get(), data, length), TESSARY_OK);
        }
    }
}

TEST(CInterfaceProperties, PropertyTableDescribesEveryProperty) {
    for (int number = 1; number <= TESSARY_PROPERTY_COUNT; ++number) {
        const Property p = static_cast<Property>(number);
        const char* name = tessary_property_name(number);
        // Stops the test on null, because the following lines use the name as a C string.
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name, propertyName(p));
        EXPECT_EQ(tessary_property_number(name), number);
        EXPECT_EQ(tessary_property_kind_of(number),
                  isFlagProperty(p) ? TESSARY_KIND_FLAG : TESSARY_KIND_TEXT);
    }
    // The numbers just outside the range at both ends, and a negative one, have no name and no
    // kind.
    for (const int outside : {0, -1, TESSARY_PROPERTY_COUNT + 1}) {
        EXPECT_EQ(tessary_property_name(outside), nullptr);
        EXPECT_EQ(tessary_property_kind_of(outside), TESSARY_KIND_NONE);
    }
}

// The interface never interprets text: what goes in comes out byte for byte, also through a
// compose and re-split.
TEST(CInterfaceProperties, BytesPassThroughUnchanged) {
    struct Case {
        const char* label;
        std::string where;
    };
    // The length 8 is given explicitly; built from the literal alone, the string would end at the
    // NUL after five bytes.
    for (const Case& k : {Case{"embedded NUL", std::string("a = '\0b'", 8)},
                          Case{"invalid UTF-8", "a = '\xFF\xFE\xC3' AND b = \x80"},
                          Case{"UTF-8", "name = 'Zo\xC3\xAB \xE2\x9C\x93'"}}) {
        SCOPED_TRACE(k.label);
        const Composer c = makeComposer();
        // The clauses are set one by one, so the first read shows the text before any split has
        // handled it.
        setText(c.get(), "SQLSelect", "*");
        setText(c.get(), "SQLFrom", "t");
        setText(c.get(), "SQLWhere", k.where);

        const char* data = nullptr;
        std::size_t length = 0;
        ASSERT_EQ(tessary_get_text(c.get(), "SQLWhere", &data, &length), TESSARY_OK);
        EXPECT_EQ(std::string(data, length), k.where);
        // A terminator follows the text but is not counted in its length.
        EXPECT_EQ(data[length], '\0');

        const std::string output = text(c.get(), "SQLOutputString");
        EXPECT_EQ(output, "SELECT * FROM t WHERE " + k.where + ";");
        const Composer again = makeComposer();
        setText(again.get(), "SQLInputString", output);
        // The semicolon added by composing must not become part of the condition when the output
        // is split again.
        EXPECT_EQ(text(again.get(), "SQLWhere"), k.where);
        EXPECT_EQ(text(again.get(), "SQLOutputString"), output);
    }
}

}  // namespace
}  // namespace tessary::testing
