/*
 * Checks how the C interface refuses bad calls: the status it returns, the message it keeps, the
 * values it leaves in out-parameters and the state of the composer afterwards. A table of failing
 * calls is run against a loaded composer, with a snapshot of the properties taken before and after
 * each. Further tests cover the null handle, the null text of length zero and the status
 * descriptions.
 */
#include <gtest/gtest.h>
#include <tessary/tessary.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "capi_helpers.hpp"

namespace tessary::testing {
namespace {

// Every property as read through the interface, to show that a failed call changed nothing.
std::vector<std::string> snapshot(tessary_composer* c) {
    std::vector<std::string> state;
    // Property numbers start at 1, and 0 stands for no property, so the count itself is the last
    // valid number.
    for (int number = 1; number <= TESSARY_PROPERTY_COUNT; ++number) {
        const char* name = tessary_property_name(number);
        // The kind picks the reader, because reading a flag as text, or a text as a flag, returns
        // TESSARY_WRONG_KIND and would fail the helper's own check.
        state.push_back(tessary_property_kind_of(number) == TESSARY_KIND_FLAG
                            ? std::to_string(flag(c, name))
                            : text(c, name));
    }
    return state;
}

tessary_status setInput(tessary_composer* c, std::string_view statement) {
    return tessary_set_text(c, "SQLInputString", statement.data(), statement.size());
}

// One row of the table. The message is only a part that must occur in the reported text, so a row
// need not repeat all of it.
struct FailingCall {
    const char* label;
    std::function<tessary_status(tessary_composer*)> call;
    tessary_status status;
    const char* message;
};

// The numbers 0 and 22 lie just outside the valid range of 1 to 21. The row that writes "sqlwhere"
// expects "SQLWhere" in its message, so the message gives the property's own spelling and not the
// caller's. In the last row the "}" after a closes the inner brace, which leaves the first "{"
// without a match. A new property shifts the upper limit and needs the number rows changed.
const std::vector<FailingCall>& failingCalls() {
    static const std::vector<FailingCall> calls{
        {"unknown name",
         [](tessary_composer* c) {
             // Both out-parameters are valid, so the unknown name is the only reason left for the
             // call to fail.
             const char* t = nullptr;
             std::size_t n = 0;
             return tessary_get_text(c, "SQLWhat", &t, &n);
         },
         TESSARY_UNKNOWN_PROPERTY, "no property is named \"SQLWhat\""},
        {"number 0", [](tessary_composer* c) { return tessary_set_text_by_number(c, 0, "x", 1); },
         TESSARY_UNKNOWN_PROPERTY, "no property has number 0; they are numbered 1 to 21"},
        {"number 22", [](tessary_composer* c) { return tessary_set_flag_by_number(c, 22, 1); },
         TESSARY_UNKNOWN_PROPERTY, "no property has number 22"},
        {"text read of a flag",
         [](tessary_composer* c) {
             const char* t = nullptr;
             std::size_t n = 0;
             return tessary_get_text(c, "SQLNoWait", &t, &n);
         },
         TESSARY_WRONG_KIND, "SQLNoWait is a flag: use tessary_get_flag and tessary_set_flag"},
        {"text write of a flag by number",
         [](tessary_composer* c) { return tessary_set_text_by_number(c, 10, "x", 1); },
         TESSARY_WRONG_KIND, "SQLNoconsole is a flag"},
        {"flag write of a text",
         [](tessary_composer* c) { return tessary_set_flag(c, "sqlwhere", -1); },
         TESSARY_WRONG_KIND, "SQLWhere is a text: use tessary_get_text and tessary_set_text"},
        {"flag read of a text by number",
         [](tessary_composer* c) {
             std::int16_t v = 0;
             return tessary_get_flag_by_number(c, 19, &v);
         },
         TESSARY_WRONG_KIND, "SQLOutputString is a text"},
        {"NULL name", [](tessary_composer* c) { return tessary_set_text(c, nullptr, "x", 1); },
         TESSARY_NULL_POINTER, "the property name is NULL"},
        {"NULL text out-parameter",
         [](tessary_composer* c) {
             // This row and the next leave out one out-parameter each, and both expect the same
             // message.
             std::size_t n = 0;
             return tessary_get_text(c, "SQLWhere", nullptr, &n);
         },
         TESSARY_NULL_POINTER, "the text or length out-parameter is NULL"},
        {"NULL length out-parameter",
         [](tessary_composer* c) {
             const char* t = nullptr;
             return tessary_get_text_by_number(c, 13, &t, nullptr);
         },
         TESSARY_NULL_POINTER, "the text or length out-parameter is NULL"},
        {"NULL text with a length",
         [](tessary_composer* c) { return tessary_set_text(c, "SQLWhere", nullptr, 3); },
         TESSARY_NULL_POINTER, "the text is NULL but its length is not 0"},
        {"NULL flag out-parameter",
         [](tessary_composer* c) { return tessary_get_flag(c, "SQLPlain", nullptr); },
         TESSARY_NULL_POINTER, "the value out-parameter is NULL"},
        {"SHAPE without its brace",
         [](tessary_composer* c) { return setInput(c, "SHAPE SELECT * FROM t"); },
         TESSARY_INVALID_ARGUMENT, "SQLInputString: the SHAPE command has no \"{\""},
        {"SHAPE without the matching brace",
         [](tessary_composer* c) { return setInput(c, "shape {SELECT {a} FROM t APPEND x"); },
         TESSARY_INVALID_ARGUMENT, "SQLInputString: the SHAPE command has no \"}\" matching"},
    };
    return calls;
}

TEST(CInterfaceErrors, FailingCallReportsStatusAndMessageAndChangesNothing) {
    for (const FailingCall& k : failingCalls()) {
        SCOPED_TRACE(k.label);
        // A fresh composer for each row keeps one failing call from affecting the next.
        const Composer c = makeComposer();
        // The statement fills several properties, so a failed call that cleared or altered
        // something would show in the snapshot; an empty composer would hide it.
        setText(c.get(), "SQLInputString",
                "SHAPE {SELECT * FROM t NOWAIT  WHERE x = 1} APPEND ({SELECT 1} AS c)");
        const std::vector<std::string> before = snapshot(c.get());

        EXPECT_EQ(k.call(c.get()), k.status);
        // The message has to be read before the second snapshot, whose successful reads clear it.
        EXPECT_NE(std::string_view(tessary_last_error(c.get())).find(k.message),
                  std::string_view::npos)
            << tessary_last_error(c.get());
        EXPECT_EQ(snapshot(c.get()), before);
        // The snapshot just taken made only successful calls, so the message is empty again: an
        // error text lasts only until a later call succeeds.
        EXPECT_STREQ(tessary_last_error(c.get()), "");
    }
}

// The variables start with values that no failed call should leave behind, so the test can tell a
// cleared out-parameter from an untouched one. A failed text read gives "" and not a null pointer,
// so the caller can still use it as a string.
TEST(CInterfaceErrors, FailedOutParametersReadAsEmpty) {
    const Composer c = makeComposer();
    setText(c.get(), "SQLWhere", "x = 1");
    const char* data = "stale";
    std::size_t length = 5;
    EXPECT_EQ(tessary_get_text(c.get(), "SQLNoWait", &data, &length), TESSARY_WRONG_KIND);
    EXPECT_STREQ(data, "");
    EXPECT_EQ(length, 0u);

    std::int16_t value = 7;
    EXPECT_EQ(tessary_get_flag(c.get(), "SQLWhere", &value), TESSARY_WRONG_KIND);
    EXPECT_EQ(value, 0);
}

// Out-parameters are cleared even when there is no composer to read from.
TEST(CInterfaceErrors, NullComposerIsRefusedByEveryCall) {
    const char* data = "stale";
    std::size_t length = 5;
    std::int16_t value = 7;
    EXPECT_EQ(tessary_get_text(nullptr, "SQLWhere", &data, &length), TESSARY_NULL_POINTER);
    EXPECT_STREQ(data, "");
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(tessary_get_text_by_number(nullptr, 13, &data, &length), TESSARY_NULL_POINTER);
    EXPECT_EQ(tessary_set_text(nullptr, "SQLWhere", "x", 1), TESSARY_NULL_POINTER);
    EXPECT_EQ(tessary_set_text_by_number(nullptr, 13, "x", 1), TESSARY_NULL_POINTER);
    EXPECT_EQ(tessary_get_flag(nullptr, "SQLPlain", &value), TESSARY_NULL_POINTER);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(tessary_get_flag_by_number(nullptr, 11, &value), TESSARY_NULL_POINTER);
    EXPECT_EQ(tessary_set_flag(nullptr, "SQLPlain", -1), TESSARY_NULL_POINTER);
    EXPECT_EQ(tessary_set_flag_by_number(nullptr, 11, -1), TESSARY_NULL_POINTER);
    // With no composer to keep a message in, the null handle has a fixed text of its own.
    EXPECT_STREQ(tessary_last_error(nullptr), "the composer handle is NULL");
    // A null name gives 0, the same answer that means no property.
    EXPECT_EQ(tessary_property_number(nullptr), 0);
    // Destroying null does nothing, as with free, so clean-up code needs no test of its own.
    tessary_destroy(nullptr);
}

// Null is accepted only together with length 0; the failing-call table has the same call with
// length 3 refused. Clearing the clause also removes its keyword, so the output ends after t.
TEST(CInterfaceErrors, NullTextOfLengthZeroClearsTheProperty) {
    const Composer c = makeComposer();
    setText(c.get(), "SQLInputString", "SELECT * FROM t WHERE x = 1");
    EXPECT_EQ(tessary_set_text(c.get(), "SQLWhere", nullptr, 0), TESSARY_OK);
    EXPECT_EQ(text(c.get(), "SQLWhere"), "");
    EXPECT_EQ(text(c.get(), "SQLOutputString"), "SELECT * FROM t;");
}

TEST(CInterfaceErrors, EveryStatusHasItsOwnDescription) {
    const std::vector<tessary_status> statuses{TESSARY_OK,
                                               TESSARY_INVALID_ARGUMENT,
                                               TESSARY_UNKNOWN_PROPERTY,
                                               TESSARY_WRONG_KIND,
                                               TESSARY_NULL_POINTER,
                                               TESSARY_OUT_OF_MEMORY,
                                               TESSARY_INTERNAL_ERROR};
    // Comparing each status only with those after it covers every pair once: 21 comparisons for
    // the 7 statuses. A status added to the interface must be added to the list by hand.
    for (std::size_t i = 0; i < statuses.size(); ++i) {
        for (std::size_t j = i + 1; j < statuses.size(); ++j) {
            EXPECT_STRNE(tessary_status_text(statuses[i]), tessary_status_text(statuses[j]));
        }
    }
}

}  // namespace
}  // namespace tessary::testing
