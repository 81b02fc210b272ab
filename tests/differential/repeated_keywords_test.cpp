#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <tessary/tessary.hpp>

#include "differential/against_reference.hpp"
#include "support/composer_state.hpp"

namespace tessary::testing {
namespace {

// Text that repeats keywords many times in each block, one keyword or several in turn, with
// words in the same slot that are not the keyword (a longer word, other whitespace, a second
// word missing), and keywords seen for the first time between the repeats or after them, so
// that a block with a row's first starts follows blocks where only its last start moves. Each
// is moved across a block, to every third position, flat and by structure.
TEST(RepeatedKeywords, ReadAsTheReferenceDoes) {
    constexpr std::string_view kRepeats[] = {
        "SELECT ",
        "SELECT FROM WHERE ",
        "ORDER BY ",
        "SELECT SELECTION select Selected SELECT\tSELECT\n",
        "FROM a, FROM b ORDER x ORDER  BY y ORDERBY z ",
        "WHERE GROUP BY HAVING UNION PIVOT UNION PIVOT ",
        "INSERT INTO INSERT INTOx PREFERENCE PREFERENCES DELETE ",
        "Group By group\tby GROUP BYe PARAMETERS PARAMETERSx TRANSFORM\nNOCONSOLE NOCONSOLE\t",
    };
    constexpr std::string_view kBetween[] = {"", "HAVING h NOWAIT PLAIN x "};
    constexpr std::string_view kEnds[] = {"", "FROM t WHERE a ORDER BY b", "GROUP BY"};
    for (const std::string_view repeat : kRepeats) {
        for (const std::string_view between : kBetween) {
            for (const std::string_view end : kEnds) {
                for (const int copies : {6, 13}) {
                    for (std::size_t filler = 0; filler < 64; filler += 3) {
                        std::string text = "SELECT " + std::string(filler, 'a') + " ";
                        for (int i = 0; i < copies; ++i) text += repeat;
                        text += between;
                        for (int i = 0; i < copies; ++i) text += repeat;
                        text += end;
                        for (const bool structured : {false, true}) {
                            ASSERT_EQ(differenceFromReference(text, structured), "")
                                << literal(text);
                        }
                    }
                }
            }
        }
    }
}

// Keywords of two words or of one long word, each byte of them and the byte after them replaced
// by every value in turn: the sixteen bytes compared at once must tell the keyword as written
// from every other text, with what the one-word-at-a-time match decides where they do not.
TEST(RepeatedKeywords, EveryByteOfALongKeywordReadsAsTheReferenceDoes) {
    constexpr std::string_view kKeys[] = {"ORDER BY ", "INSERT INTO ", "PREFERENCE "};
    for (const std::string_view key : kKeys) {
        for (std::size_t at = 0; at < key.size(); ++at) {
            for (unsigned byte = 0; byte < 256; ++byte) {
                std::string word(key);
                word[at] = static_cast<char>(byte);
                std::string text = "SELECT x ";
                for (int i = 0; i < 6; ++i) text += word + "y ";
                // Also where the text ends within sixteen bytes of the last one.
                for (const std::string_view end : {"", "z FROM t WHERE a = 1"}) {
                    ASSERT_EQ(differenceFromReference(text + std::string(end), false), "")
                        << literal(text + std::string(end));
                }
            }
        }
    }
}

}  // namespace
}  // namespace tessary::testing
