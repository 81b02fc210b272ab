#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <random>
#include <string>
#include <string_view>

#include "isa/structured_blocks.hpp"
#include "support/concat.hpp"
#include "support/kernel_tests.hpp"
#include "text/opaque.hpp"

namespace tessary {
namespace {

// Texts dense with what opens and closes dollar quotes and slash-star comments: tags of every
// length from none to longer than a block, the same tags again, near misses of them ("$a$b$",
// "$1$"), pairs and their halves, and a little filler, so that closers start at every place of
// a block, run across block ends and sometimes never come.
std::string denseText(std::mt19937& rng) {
    static constexpr std::string_view kTagUnits = "abq_1Z";
    static constexpr std::string_view kFiller[] = {" ", "a", "x$", "/", "*", "/*", "*/", "-", "\n"};
    const std::size_t tags = 1 + rng() % 4;
    std::string tag[4];
    for (std::size_t k = 0; k < tags; ++k) {
        const std::size_t length = rng() % 8 == 0 ? rng() % 80 : rng() % 20;
        for (std::size_t i = 0; i < length; ++i) tag[k] += kTagUnits[rng() % kTagUnits.size()];
    }
    const std::size_t size = rng() % 400;
    std::string t;
    while (t.size() < size) {
        switch (rng() % 6) {
            case 0:
            case 1:
                t += testing::concat("$", tag[rng() % tags], "$");
                break;
            case 2:
                t += testing::concat("$", tag[rng() % tags].substr(0, rng() % 20), "$");
                break;
            case 3:
                t += "$";
                break;
            default:
                t += kFiller[rng() % std::size(kFiller)];
                break;
        }
    }
    return t;
}

// Every closer search the structured walk makes, from every place a dollar quote or a comment can
// open, against the opaque-text rule read one unit at a time. The block the search starts in
// begins at any of the 64 units up to the opener, so that each opener is tried at every place of
// a block.
template <BlockKernel Kernel>
void expectClosersAsTheRuleFindsThem() {
    std::mt19937 rng(18);
    std::size_t dollarQuotes = 0;
    std::size_t unclosed = 0;
    std::size_t comments = 0;
    for (int round = 0; round < 12000; ++round) {
        const std::string text = denseText(rng);
        const std::string_view s = text;
        for (std::size_t open = 0; open < s.size(); ++open) {
            const std::size_t p = open - std::min<std::size_t>(open, rng() % kBlockSize);
            const auto at = static_cast<unsigned>(open - p);
            const StructureMasks x = blocks::classifyStructureAt<Kernel>(s, p);
            const auto where = [&] {
                return "'" + text + "' from " + std::to_string(open) + " in the block at " +
                       std::to_string(p);
            };
            if (s[open] == '$') {
                const std::size_t tagEnd = text::dollarTagEnd(s, open);
                if (tagEnd == open) continue;
                const text::OpaqueRun want = text::dollarQuoteEnd(s, open, tagEnd);
                ASSERT_EQ(blocks::dollarEnd(x, s, p, at, tagEnd), want.end - p) << where();
                ++dollarQuotes;
                unclosed += want.closed ? 0 : 1;
            } else if (s.substr(open, 2) == "/*") {
                const CommentMarks c = blocks::classifyCommentsAt<Kernel>(s, p);
                const text::OpaqueRun want = text::blockCommentEnd(s, open + 2, 1);
                ASSERT_EQ(blocks::commentEnd<Kernel>(x, c, s, p, at + 2), want.end - p) << where();
                ++comments;
            }
        }
    }
    // The texts hold what the test is about: many quotes, some never closed, many comments.
    EXPECT_GT(dollarQuotes, 50000u) << unclosed << " " << comments;
    EXPECT_GT(unclosed, 1000u);
    EXPECT_GT(comments, 10000u);
}

// Whether a text ends in a line comment, looked up with its shortcuts, against the walk of the
// whole text: texts of dashes, line feeds and what hides them (comments, quotes, dollar quotes),
// the line feeds before, between and after the first and the last "--".
TEST(OpaqueClosers, EndInALineCommentAsTheWalkFindsIt) {
    static constexpr std::string_view kPieces[] = {"-", "--", "\n", "/*", "*/",
                                                   "'", "$$", "a",  " "};
    std::mt19937 rng(18);
    std::size_t inComment = 0;
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        const std::size_t pieces = rng() % 24;
        for (std::size_t k = 0; k < pieces; ++k) text += kPieces[rng() % std::size(kPieces)];
        const std::string_view t = text;
        bool walked = false;
        for (std::size_t p = 0; p < t.size();) {
            const text::OpaqueRun run = text::opaqueRun<text::SplitMode::Structured>(t, p);
            if (run.end == p) {
                ++p;
            } else {
                if (run.end == t.size()) walked = run.lineComment;
                p = run.end;
            }
        }
        ASSERT_EQ(text::endsInLineComment(t), walked) << "'" << text << "'";
        inComment += walked ? 1 : 0;
    }
    EXPECT_GT(inComment, 2000u);
    EXPECT_LT(inComment, 18000u);
}

TESSARY_KERNEL_TEST(OpaqueClosers, FindWhatTheRuleFinds) {
    expectClosersAsTheRuleFindsThem<Kernel>();
}

}  // namespace
}  // namespace tessary
