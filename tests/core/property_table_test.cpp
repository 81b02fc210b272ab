/*
 * Holds the property table to what depends on it: the keyword rows, the lookups by number, DISPID
 * and name, the accessors by property, and the hand-written IDL. Most tests walk kProperties and
 * check each entry against one of these, so an added property is covered without a new case. The
 * kind of an entry, flag or text, decides which accessors must work, which must throw, and which
 * type the IDL must declare. The accessor checks run on both clsTessary and the plain reference,
 * while the IDL is read from disk when its test runs.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <tessary/tessary.hpp>
#include <vector>

#include "reference/plain_tessary.hpp"

namespace tessary::testing {
namespace {

TEST(PropertyTable, ClausePropertiesMapOntoTheKeywordRowsOfTheirKind) {
    int clauseProperties = 0;
    for (const PropertyInfo& info : kProperties) {
        if (info.row == ClauseRow::None) continue;
        ++clauseProperties;
        const ClauseKind kind = keywordRow(info.row).kind;
        // Compares two truth values, so it fails both for a flag property on a text row and for a
        // text property on a flag row.
        EXPECT_EQ(kind == ClauseKind::Flag, info.kind == PropertyKind::Flag) << info.name;
        // The way back from the row must end at the same property; if two properties shared a row,
        // one of them would fail here.
        EXPECT_EQ(propertyOfRow(info.row), info.property) << info.name;
    }
    // Every keyword row but the terminator has its property.
    EXPECT_EQ(clauseProperties, kClauseCount - 1);
    EXPECT_FALSE(propertyOfRow(ClauseRow::Terminator));
    EXPECT_EQ(propertyInfo(Property::SQLInputString).row, ClauseRow::None);
    EXPECT_EQ(propertyInfo(Property::SQLOutputString).row, ClauseRow::None);
}

TEST(PropertyTable, NumbersAndDispidsFindTheirProperty) {
    for (const PropertyInfo& info : kProperties) {
        EXPECT_EQ(propertyFromNumber(static_cast<int>(info.property)), info.property);
        EXPECT_EQ(propertyFromDispid(info.dispid), info.property);
    }
    // 0 must name nothing, so neither numbering may start there, and neither may reach
    // kPropertyCount + 1.
    for (const int outside : {0, -1, kPropertyCount + 1}) {
        EXPECT_FALSE(propertyFromNumber(outside)) << outside;
        EXPECT_FALSE(propertyFromDispid(outside)) << outside;
    }
}

// Shifts only ASCII letters by 32, as 'a' (97) to 'A' (65), and leaves other bytes alone, whatever
// the locale.
std::string changeCase(std::string_view name, bool upper) {
    std::string changed(name);
    for (char& c : changed) {
        if (upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
        if (!upper && c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    }
    return changed;
}

TEST(PropertyTable, NamesMatchInAnyAsciiCase) {
    for (const PropertyInfo& info : kProperties) {
        EXPECT_EQ(propertyFromName(info.name), info.property);
        EXPECT_EQ(propertyFromName(changeCase(info.name, true)), info.property) << info.name;
        EXPECT_EQ(propertyFromName(changeCase(info.name, false)), info.property) << info.name;
    }
    // Also requires the lookup to work in a constant expression; a mismatch stops the build.
    static_assert(propertyFromName("sqlWHERE") == Property::SQLWhere);
}

TEST(PropertyTable, OtherNamesMatchNothing) {
    for (const std::string_view name :
         {"", "SQL", "SQLWher", "SQLWheres", "SQL_Where", "SQLWhere ", " SQLWhere", "Where",
          "SQLOutputStringX", "SQLWhere\xc3\xa9", "S\xc5\xbfLWhere", "ClauseList", "ShapeTail",
          "SQLNoWaitSQLNoWaitSQLNoWait"}) {
        EXPECT_FALSE(propertyFromName(name)) << name;
    }
    // The explicit length 9 keeps the NUL after the eight letters; built from the bare literal,
    // the view would end before it and name a real property.
    EXPECT_FALSE(propertyFromName(std::string_view("SQLWhere\0", 9)));
    EXPECT_FALSE(propertyFromName(std::string(100000, 'S')));
}

// A lookup reads one letter to pick its candidate and then compares every letter: a name with any
// one letter changed names nothing (no two names are one letter apart), also when the change
// keeps the letter's low five bits, which the candidate is picked by.
TEST(PropertyTable, NamesWithOneLetterChangedMatchNothing) {
    for (const PropertyInfo& info : kProperties) {
        for (std::size_t at = 0; at < info.name.size(); ++at) {
            const char letter = info.name[at];
            // The following letter, wrapping at the end of the alphabet: 'z' (122) less 25 is 'a'
            // (97), and 'Z' becomes 'A'.
            const char next =
                static_cast<char>(letter == 'z' || letter == 'Z' ? letter - 25 : letter + 1);
            // Flipping 0x40 or 0x80 keeps the low five bits: 'S' (0x53) becomes 0x13 or 0xD3. 0x20
            // is left out because it only changes a letter's case, which still matches.
            for (const char changed :
                 {next, static_cast<char>(letter ^ 0x40), static_cast<char>(letter ^ 0x80), '\0'}) {
                std::string name(info.name);
                name[at] = changed;
                EXPECT_FALSE(propertyFromName(name)) << name;
            }
        }
    }
}

// The accessors by property refuse the other kind instead of reaching some other property, and
// change nothing when they do.
template <typename Composer>
void expectKindsEnforced(Composer& c) {
    // The statement holds a flag and several texts, so a refused write that landed on another
    // property has something to disturb.
    c.SQLInputString("SELECT a FROM t NOWAIT WHERE x = 1");
    const std::string before = c.SQLOutputString();
    for (const PropertyInfo& info : kProperties) {
        if (info.kind == PropertyKind::Flag) {
            EXPECT_THROW(static_cast<void>(getText(c, info.property)), std::invalid_argument);
            EXPECT_THROW(setText(c, info.property, std::string_view("y")), std::invalid_argument);
            EXPECT_NO_THROW(static_cast<void>(getFlag(c, info.property)));
        } else {
            EXPECT_THROW(static_cast<void>(getFlag(c, info.property)), std::invalid_argument);
            EXPECT_THROW(setFlag(c, info.property, kTrue), std::invalid_argument);
            EXPECT_NO_THROW(static_cast<void>(getText(c, info.property)));
        }
    }
    // One past the last number, so it is of neither kind and both a text read and a flag write
    // must refuse it.
    const auto outside = static_cast<Property>(kPropertyCount + 1);
    EXPECT_THROW(static_cast<void>(getText(c, outside)), std::invalid_argument);
    EXPECT_THROW(setFlag(c, outside, kTrue), std::invalid_argument);
    // Compared once after all the refused writes, so a setter that stored its value before
    // throwing is caught here.
    EXPECT_EQ(c.SQLOutputString(), before);
}

TEST(PropertyTable, AccessorsByPropertyRefuseTheOtherKind) {
    clsTessary ours;
    expectKindsEnforced(ours);
    reference::PlainTessary plain;
    expectKindsEnforced(plain);
}

TEST(PropertyTable, WrongKindMessageNamesThePropertyAndTheRightAccessors) {
    const clsTessary c;
    try {
        static_cast<void>(getText(c, Property::SQLNoWait));
        // Reached only when nothing was thrown; without it the test would pass with no message
        // checked.
        ADD_FAILURE() << "getText accepted a flag";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "SQLNoWait is a flag: read and write it with getFlag and setFlag");
    }
    try {
        static_cast<void>(getFlag(c, Property::SQLWhere));
        ADD_FAILURE() << "getFlag accepted a text";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "SQLWhere is a text: read and write it with getText and setText");
    }
}

// The type library's interfaces are written by hand: the published one must list the 1.0
// properties and the second one the rest, in table order, each as a getter then a setter, under
// the table's DISPID and with the kind's type.
struct IdlMember {
    int dispid;
    std::string direction;
    std::string name;
    std::string type;
};

// The property members (a numeric DISPID) of the IDL's interface `name` with base `base`.
std::vector<IdlMember> idlMembers(const std::string& name, const std::string& base) {
    std::ifstream file(TESSARY_IDL_PATH);
    if (!file) throw std::runtime_error("cannot read " TESSARY_IDL_PATH);
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    const std::string idl((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::smatch body;
    // The colon after the name keeps "_clsTessary" from matching "_clsTessary2". The body runs to
    // the first closing brace, so it must hold none itself.
    const std::regex declaration("interface\\s+" + name + "\\s*:\\s*" + base + "\\s*\\{([^}]*)\\}");
    if (!std::regex_search(idl, body, declaration)) {
        throw std::runtime_error("no interface " + name + " in " TESSARY_IDL_PATH);
    }
    // A named copy, because the regex iterators below point into it and it must outlive them.
    const std::string text = body[1];
    // From "[id(3), propget] HRESULT SQLWhere([out, retval] BSTR* p" it captures 3, propget,
    // SQLWhere and BSTR; the type stops before the star, so getter and setter compare alike.
    // Members with a symbolic id are skipped.
    const std::regex member(
        R"(\[id\((\d+)\),\s*(propget|propput)\]\s*HRESULT\s+(\w+)\(\s*\[[^\]]*\]\s*(\w+))");
    std::vector<IdlMember> members;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), member);
         it != std::sregex_iterator(); ++it) {
        members.push_back({std::stoi((*it)[1]), (*it)[2], (*it)[3], (*it)[4]});
    }
    return members;
}

TEST(PropertyTable, TypeLibraryInterfaceFollowsTheTable) {
    std::vector<IdlMember> members = idlMembers("_clsTessary", "IDispatch");
    ASSERT_EQ(members.size(), 2 * kInterface10Properties.size());
    const std::vector<IdlMember> second = idlMembers("_clsTessary2", "_clsTessary");
    members.insert(members.end(), second.begin(), second.end());
    // Must be an ASSERT: the loop indexes kProperties by i / 2, and a longer list would read past
    // its end.
    ASSERT_EQ(members.size(), 2 * kProperties.size());
    for (std::size_t i = 0; i < members.size(); ++i) {
        // Members 0 and 1 belong to property 0, members 2 and 3 to property 1; the even one of
        // each pair is the getter.
        const PropertyInfo& info = kProperties[i / 2];
        const IdlMember& m = members[i];
        EXPECT_EQ(m.name, info.name) << "member " << i;
        EXPECT_EQ(m.dispid, info.dispid) << info.name;
        EXPECT_EQ(m.direction, i % 2 == 0 ? "propget" : "propput") << info.name;
        EXPECT_EQ(m.type, info.kind == PropertyKind::Flag ? "VARIANT_BOOL" : "BSTR") << info.name;
    }
}

}  // namespace
}  // namespace tessary::testing
