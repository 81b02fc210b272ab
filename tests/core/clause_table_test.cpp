/*
 * Checks the table of clause entries behind a composer, both at run time and at compile time. The
 * tests fill entries by splitting a statement or calling setters, then read them through
 * ClauseList by position, iteration or enumeration. Copies and moves of lists and composers must
 * carry the texts over without tying the objects together. The concepts in the second half turn
 * forbidden write expressions into conditions, and the static_asserts on them stop the build if
 * one of these becomes possible.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <tessary/sql_params.hpp>
#include <tessary/tessary.hpp>
#include <type_traits>
#include <utility>

namespace tessary::testing {
namespace {

TEST(ClauseTable, FreshComposerHoldsTheEighteenKeywordsInTableOrder) {
    const clsTessary c;
    const SQLParams& list = c.ClauseList();
    ASSERT_EQ(list.Count(), 18);
    // Positions start at 1, and the loop requires an entry's Index to equal its place in the
    // iteration.
    std::int32_t position = 1;
    for (const auto& entry : list) {
        EXPECT_EQ(entry.Index(), position);
        EXPECT_EQ(entry.Key(), keywordRow(position).key);
        EXPECT_EQ(entry.Value(), "");
        ++position;
    }
    EXPECT_EQ(list.Item(rowIndex(ClauseRow::Noconsole)).Key(), "NOCONSOLE ");
    EXPECT_EQ(list.Item(rowIndex(ClauseRow::Terminator)).Key(), ";");
    EXPECT_EQ(list.Item(rowIndex(ClauseRow::InsertInto)).Key(), "INSERT INTO ");
}

TEST(ClauseTable, EnumerationAndPositionsAgree) {
    clsTessary c;
    c.SQLInputString("select a from t where x = 1 order by a");
    const SQLParams& list = c.ClauseList();
    const auto entries = list.NewEnum();
    ASSERT_EQ(entries.size(), 18u);
    for (std::int32_t position = 1; position <= list.Count(); ++position) {
        // Comparing addresses shows that both routes reach the same objects, not equal copies. The
        // enumeration counts from 0, so position 1 is entries[0].
        EXPECT_EQ(&entries[static_cast<std::size_t>(position - 1)], &list.Item(position));
    }
    // The keyword is found in lower case, and the clause ends before the space that leads to
    // "order by".
    EXPECT_EQ(list.Item(rowIndex(ClauseRow::Where)).Value(), "x = 1");
}

TEST(ClauseTable, ItemReportsPositionsOutsideTheList) {
    const clsTessary c;
    // 0 and 19 lie directly outside the valid range of 1 to 18.
    for (const std::int32_t position : {0, -1, 19, 1000}) {
        EXPECT_THROW(static_cast<void>(c.ClauseList().Item(position)), std::out_of_range)
            << position;
    }
}

TEST(ClauseTable, EntryHoldsTheClauseExactlyAsAssigned) {
    clsTessary c;
    c.SQLWhere("  x ;");
    const SQLParam& entry = c.ClauseList().Item(rowIndex(ClauseRow::Where));
    EXPECT_EQ(entry.Value(), "  x ;");
    EXPECT_EQ(entry.Index(), rowIndex(ClauseRow::Where));
    EXPECT_EQ(entry.Key(), "WHERE ");
}

TEST(ClauseTable, CopiedListIsAnIndependentValue) {
    clsTessary c;
    c.SQLWhere("x = 1");
    SQLParams copy = c.ClauseList();
    // Taken by value on purpose: a reference would show the later write to the composer.
    const SQLParam entry = c.ClauseList().Item(rowIndex(ClauseRow::Where));
    c.SQLWhere("y = 2");
    EXPECT_EQ(copy.Item(rowIndex(ClauseRow::Where)).Value(), "x = 1");
    EXPECT_EQ(entry.Value(), "x = 1");
    EXPECT_EQ(c.ClauseList().Item(rowIndex(ClauseRow::Where)).Value(), "y = 2");
    // Assigning over an existing copy must replace the text it already holds.
    copy = c.ClauseList();
    EXPECT_EQ(copy.Item(rowIndex(ClauseRow::Where)).Value(), "y = 2");
}

TEST(ClauseTable, CopiedComposerSharesNoEntry) {
    clsTessary c;
    c.SQLWhere("x = 1");
    clsTessary d = c;
    d.SQLWhere("y = 2");
    // Writing to the copy must leave the original unchanged in the getter, the entry and the
    // statement.
    EXPECT_EQ(c.SQLWhere(), "x = 1");
    EXPECT_EQ(c.ClauseList().Item(rowIndex(ClauseRow::Where)).Value(), "x = 1");
    EXPECT_EQ(c.SQLOutputString(), "WHERE x = 1;");
    EXPECT_EQ(d.SQLOutputString(), "WHERE y = 2;");
}

// The list destroys only the entries that may hold a buffer; every way a text gets into an entry
// (split, setter, flag word, copy, move) must leave it destroyed with the list, which the leak
// checkers of the sanitizer and memcheck runs see, and the texts must come through unchanged.
// Each text is longer than a string's own buffer, in both code units.
TEST(ClauseTable, EntriesKeepTheirTextsThroughCopiesAndMovesAndFreeThem) {
    const std::string select = "o.OrderID, o.OrderDate, p.ProductName";
    const std::string where = "o.Freight > 12.5 AND s.Status = 'Shipped'";
    const std::string statement = "SELECT " + select + " FROM Orders AS o WHERE " + where + ";";
    // Fills entries in three ways: the split supplies SELECT, FROM and WHERE, a setter adds GROUP
    // BY, and a flag stores its word.
    const auto filled = [&] {
        clsTessary c;
        c.SQLInputString(statement);
        c.SQLGroupBy("o.OrderID, o.OrderDate, p.ProductName");
        c.SQLNoconsole(kTrue);
        return c;
    };
    const auto expectFilled = [&](const clsTessary& c) {
        EXPECT_EQ(c.SQLSelect(), select);
        EXPECT_EQ(c.ClauseList().Item(rowIndex(ClauseRow::Where)).Value(), where);
        EXPECT_EQ(c.SQLGroupBy(), "o.OrderID, o.OrderDate, p.ProductName");
        EXPECT_EQ(c.ClauseList().Item(rowIndex(ClauseRow::Noconsole)).Value(), "NOCONSOLE");
    };
    clsTessary moved = filled();
    expectFilled(moved);
    clsTessary copied = moved;
    expectFilled(copied);
    clsTessary target;
    // Gives the target a long text in a clause the source leaves empty, so the move assignment
    // meets a buffer that is already in use.
    target.SQLHaving("Sum(od.Quantity) > 100 AND Count(*) > 2");
    target = std::move(copied);
    expectFilled(target);
    // A moved-from composer must accept a new text. Only this clause is checked afterwards, since
    // nothing is assumed about what the move left in the others.
    copied.SQLWhere("a long condition that needs a buffer of its own");
    target = copied;
    EXPECT_EQ(target.SQLWhere(), "a long condition that needs a buffer of its own");
    SQLParams list = moved.ClauseList();
    // The list already holds the texts copied from the first composer, so this assignment has to
    // replace them.
    list = target.ClauseList();
    EXPECT_EQ(list.Item(rowIndex(ClauseRow::Where)).Value(),
              "a long condition that needs a buffer of its own");
    SQLParams taken = std::move(list);
    EXPECT_EQ(taken.Item(rowIndex(ClauseRow::Where)).Value(),
              "a long condition that needs a buffer of its own");
    // Copying its list and then overwriting that copy must not have touched the first composer.
    EXPECT_EQ(moved.ClauseList().Item(rowIndex(ClauseRow::Select)).Value(), select);

    clsTessaryUtf16 wide;
    wide.SQLNoWait(kTrue);
    // Here the flag word comes from the split instead of a setter, and the copy must carry it as
    // well.
    wide.SQLInputString(u"SELECT a FROM t NOCONSOLE WHERE a.LongColumnName > 1");
    const clsTessaryUtf16 wideCopy = wide;
    EXPECT_EQ(wideCopy.ClauseList().Item(rowIndex(ClauseRow::Noconsole)).Value(), u"NOCONSOLE");
    EXPECT_EQ(wideCopy.SQLWhere(), u"a.LongColumnName > 1");
}

// Only the composer changes its entries, so an entry and the property that reads it cannot
// disagree: no call path from ClauseList() writes, not even through a copy of the list or of an
// entry. Each concept is a path that must not compile; the first ones show that the same
// expressions do compile where reading is all they do.
using List = std::remove_cvref_t<decltype(std::declval<const clsTessary&>().ClauseList())>;
// The accessor gives out a const reference, but List drops the const. The concepts below therefore
// test a modifiable list, so a refused write is refused by the type itself and not merely by the
// const.
static_assert(
    std::is_same_v<decltype(std::declval<const clsTessary&>().ClauseList()), const SQLParams&>);

// Takes the list as const, which shows that every kind of read works without write access.
template <typename L>
concept ReadsByPosition = requires(const L& l) {
    l.Item(1).Value().size();
    l.Item(1).Key().size();
    l.Item(1).Index();
    l.Count();
    l.NewEnum()[0].Value();
    (*l.begin()).Value();
};
static_assert(ReadsByPosition<List>);

// Inside a concept, an expression that does not compile for L yields false instead of an error,
// which lets the static_asserts demand its absence.
template <typename L>
concept SetsValueThroughItem = requires(L& l) {
    l.Item(1).Value(std::string("y"));
};
template <typename L>
concept AssignsValueThroughItem = requires(L& l) {
    l.Item(1).assignValue(std::string_view("y"));
};
// True as soon as one alternative compiles, so its negation proves that both are impossible.
template <typename L>
concept SetsKeyOrIndexThroughItem = requires(L& l) {
    l.Item(1).Key(std::string("K "));
}
|| requires(L& l) {
    l.Item(1).Index(3);
};
template <typename L>
concept ReplacesAnEntry = requires(L& l) {
    l.Item(1) = l.Item(2);
};
template <typename L>
concept WritesThroughTheEnumeration = requires(L& l) {
    l.NewEnum()[0] = l.NewEnum()[1];
};
template <typename L>
concept WritesThroughAnIterator = requires(L& l) {
    *l.begin() = *l.end();
};
// Access is checked as part of the expression, so a private member counts as unreachable here.
template <typename L>
concept ReachesTheMutableEntry = requires(L& l) {
    l.at(1);
};
template <typename L>
concept AddsOrRemoves = requires(L& l) {
    l.Add(std::string("K "), 19, std::string());
}
|| requires(L& l) {
    l.add(std::string("K "), 19);
}
|| requires(L& l) {
    l.Remove(1);
}
|| requires(L& l) {
    l.reserve(1);
};
// Without a default constructor, code outside the composer can obtain a list only from an existing
// one.
template <typename L>
concept MakesAListOfItsOwn = std::is_default_constructible_v<L>;

static_assert(!SetsValueThroughItem<List>);
static_assert(!AssignsValueThroughItem<List>);
static_assert(!SetsKeyOrIndexThroughItem<List>);
static_assert(!ReplacesAnEntry<List>);
static_assert(!WritesThroughTheEnumeration<List>);
static_assert(!WritesThroughAnIterator<List>);
static_assert(!ReachesTheMutableEntry<List>);
static_assert(!AddsOrRemoves<List>);
static_assert(!MakesAListOfItsOwn<List>);

// An entry copied out of the list is not const, yet it must offer no setter either; otherwise a
// caller could change the copy and expect the composer to follow.
template <typename P>
concept ChangesAnEntryCopy = requires(P& p) {
    p.Value(std::string("y"));
}
|| requires(P& p) {
    p.Key(std::string("y"));
}
|| requires(P& p) {
    p.Index(3);
}
|| requires(P& p) {
    p.assignValue(std::string_view("y"));
};
static_assert(!ChangesAnEntryCopy<SQLParam>);
static_assert(!std::is_default_constructible_v<SQLParam>);

}  // namespace
}  // namespace tessary::testing
