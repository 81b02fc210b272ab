#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include <tessary/sql_params.hpp>
#include <tessary/tessary.hpp>

namespace tessary {
namespace {

TEST(ClauseTable, FreshComposerHoldsTheEighteenKeywordsInTableOrder) {
    const clsTessary c;
    const SQLParams& list = c.ClauseList();
    ASSERT_EQ(list.Count(), 18);
    std::int32_t position = 1;
    for (const auto& entry : list) {
        EXPECT_EQ(entry->Index(), position);
        EXPECT_EQ(entry->Key(), keywordRow(position).key);
        EXPECT_EQ(entry->Value(), "");
        ++position;
    }
    EXPECT_EQ(list.Item(9)->Key(), "NOCONSOLE ");
    EXPECT_EQ(list.Item(18)->Key(), ";");
    EXPECT_EQ(list.Item(4)->Key(), "INSERT INTO ");
}

TEST(ClauseList, AddAppendsWithOrWithoutLookupKey) {
    SQLParams list;
    const auto first = list.Add("SELECT ", 1, "*");
    const auto second = list.Add("FROM ", 2, "t", "from");
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Item(1), first);
    EXPECT_EQ(list.Item("from"), second);
    EXPECT_EQ(second->Key(), "FROM ");
    EXPECT_EQ(second->Index(), 2);
    EXPECT_EQ(second->Value(), "t");
    // An entry added without a key is reachable by position only.
    EXPECT_THROW(list.Item(""), std::out_of_range);
}

TEST(ClauseList, ItemAndRemoveReportMissingItems) {
    SQLParams list;
    list.Add("A ", 1, "", "a");
    EXPECT_THROW(list.Item(0), std::out_of_range);
    EXPECT_THROW(list.Item(2), std::out_of_range);
    EXPECT_THROW(list.Item("b"), std::out_of_range);
    EXPECT_THROW(list.Remove(5), std::out_of_range);
    EXPECT_THROW(list.Remove("b"), std::out_of_range);
    EXPECT_EQ(list.Count(), 1);
}

TEST(ClauseList, DuplicateKeyAddsNothing) {
    SQLParams list;
    list.Add("A ", 1, "", "a");
    EXPECT_THROW(list.Add("B ", 2, "", "a"), std::invalid_argument);
    EXPECT_EQ(list.Count(), 1);
}

TEST(ClauseList, RemoveByPositionOrKeyKeepsTheOrderOfTheRest) {
    SQLParams list;
    list.Add("A ", 1, "");
    list.Add("B ", 2, "", "b");
    list.Add("C ", 3, "");
    list.Remove("b");
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Item(2)->Key(), "C ");
    list.Remove(1);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.NewEnum()[0]->Key(), "C ");
}

TEST(ClauseEntry, StoresWhatItIsGiven) {
    SQLParam entry;
    entry.Value("  x ;");
    entry.Index(-7);
    entry.Key("");
    EXPECT_EQ(entry.Value(), "  x ;");
    EXPECT_EQ(entry.Index(), -7);
    EXPECT_EQ(entry.Key(), "");
}

}  // namespace
}  // namespace tessary
