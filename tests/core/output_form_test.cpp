#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <tessary/tessary.hpp>

#include "reference/plain_tessary.hpp"

namespace tessary {
namespace {

// SQLOutputString after each kind of change, against the reference, read twice: the composer
// knows from the composition whether the composed text is already the output, and the cases
// here are those where it is not (a last text ending in ";", with or without spaces after it,
// nothing composed, an assigned output, a wrapped statement) beside those where it is (a flag
// last, a text with ";" inside, a line feed after a comment).
template <typename Change>
void readsAsTheReference(std::string_view statement, Flag structured, Change change) {
    clsTessary ours;
    reference::PlainTessary plain;
    ours.SQLStructured(structured);
    plain.SQLStructured(structured);
    ours.SQLInputString(statement);
    plain.SQLInputString(statement);
    change(ours);
    change(plain);
    for (int read = 0; read < 2; ++read) {
        ASSERT_EQ(ours.SQLOutputString(), plain.SQLOutputString())
            << '"' << statement << "\", read " << read;
    }
}

TEST(OutputForm, ReadsAsTheReferenceAfterEveryKindOfChange) {
    const auto none = [](auto&) {};
    for (const std::string_view statement :
         {"SELECT a FROM t WHERE x;;", "SELECT a FROM t WHERE x; ;", "SELECT a; FROM t",
          "SELECT a FROM t NOWAIT", "UPDATE t SET a = ';' WHERE b = 1", "", ";", " ; ",
          "SHAPE {SELECT a FROM t} APPEND x;", "SHAPE {SELECT a FROM t WHERE x;;} AS y",
          "PARAMETERS p Long; SELECT a FROM t", "SELECT a FROM t WHERE x -- note"}) {
        for (const Flag structured : {kFalse, kTrue}) {
            readsAsTheReference(statement, structured, none);
            readsAsTheReference(statement, structured, [](auto& c) { c.SQLWhere("b;"); });
            readsAsTheReference(statement, structured, [](auto& c) { c.SQLWhere("b ;  "); });
            readsAsTheReference(statement, structured, [](auto& c) { c.SQLWhere("b; c"); });
            readsAsTheReference(statement, structured, [](auto& c) { c.SQLPivot(";"); });
            readsAsTheReference(statement, structured, [](auto& c) { c.SQLNoWait(kTrue); });
            readsAsTheReference(statement, structured, [](auto& c) { c.SQLPrefix("p;"); });
            readsAsTheReference(statement, structured, [](auto& c) { c.SQLOutputString("x;; "); });
            // Two units: GCC 12 reports a false -Wrestrict for assigning a one-unit literal here
            // when optimising.
            readsAsTheReference(statement, structured, [](auto& c) { c.SQLOutputString("xy"); });
            readsAsTheReference(statement, structured, [](auto& c) {
                c.SQLOutputString("x;;");
                c.SQLFrom("u");
            });
        }
    }
}

}  // namespace
}  // namespace tessary
