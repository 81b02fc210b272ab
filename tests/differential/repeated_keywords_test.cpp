#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <tessary/tessary.hpp>

#include "reference/plain_tessary.hpp"
#include "support/composer_state.hpp"

namespace tessary::testing {
namespace {

std::string splitDifference(const std::string& text, bool structured) {
    clsTessary ours;
    reference::PlainTessary plain;
    ours.SQLStructured(structured ? kTrue : kFalse);
    plain.SQLStructured(structured ? kTrue : kFalse);
    ours.SQLInputString(text);
    plain.SQLInputString(text);
    return difference(stateOf(plain), stateOf(ours));
}

// Text that repeats keywords many times in each block, one keyword or several in turn, with
// words in the same slot that are not the keyword (a longer word, other whitespace, a second
// word missing), and keywords seen for the first time between the repeats or after them, so
// that a block with a row's first starts follows blocks where only its last start moves. Each
// is moved across every position of a block, flat and by structure.
TEST(RepeatedKeywords, ReadAsTheReferenceDoes) {
    constexpr std::string_view kRepeats[] = {
        "SELECT ",
        "SELECT FROM WHERE ",
        "ORDER BY ",
        "SELECT SELECTION select Selected SELECT\tSELECT\n",
        "FROM a, FROM b ORDER x ORDER  BY y ORDERBY z ",
        "WHERE GROUP BY HAVING UNION PIVOT UNION PIVOT ",
        "INSERT INTO INSERT INTOx PREFERENCE PREFERENCES DELETE ",
    };
    constexpr std::string_view kBetween[] = {"", "HAVING h NOWAIT PLAIN x "};
    constexpr std::string_view kEnds[] = {"", "FROM t WHERE a ORDER BY b"};
    for (const std::string_view repeat : kRepeats) {
        for (const std::string_view between : kBetween) {
            for (const std::string_view end : kEnds) {
                for (const int copies : {5, 20}) {
                    for (std::size_t filler = 0; filler <= 70; ++filler) {
                        std::string text = "SELECT " + std::string(filler, 'a') + " ";
                        for (int i = 0; i < copies; ++i) text += repeat;
                        text += between;
                        for (int i = 0; i < copies; ++i) text += repeat;
                        text += end;
                        for (const bool structured : {false, true}) {
                            ASSERT_EQ(splitDifference(text, structured), "") << literal(text);
                        }
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace tessary::testing
