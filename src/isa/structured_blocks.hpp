#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#include "isa/bit_count.hpp"
#include "isa/blocks.hpp"
#include "isa/dollar_closers.hpp"
#include "isa/kernel.hpp"
#include "text/opaque.hpp"

namespace tessary::blocks {

// The opaque-text rule of a structured split (text/opaque.hpp) applied to whole blocks. A block
// without a comment or dollar-quote opener outside quotes is taken as the flat rule takes it,
// by parity; otherwise its openers are walked in order, each run's closer looked for in the
// block's masks first. A run that goes on past the block is followed with the scalar step, and
// the walk resumes after it: no state but a quote's closer is carried from block to block.
constexpr bool onlyDashSlashDollarOpen() {
    for (unsigned u = 0; u < 128; ++u) {
        const char c = static_cast<char>(u);
        if (text::startsStructuredOpaque(c) != (c == '-' || c == '/' || c == '$')) return false;
    }
    return true;
}
static_assert(onlyDashSlashDollarOpen(), "the structure masks no longer hold the opaque-text rule");

// The tag characters of a dollar quote as DollarMarks takes them: the name characters but "$",
// "." and "!" and the units of non-ASCII characters.
constexpr bool dollarMarksHoldTheTagRule() {
    for (unsigned u = 0; u < 256; ++u) {
        const char c = static_cast<char>(u);
        const bool rest = u < 0x80 && c != '$' && c != '.' && c != '!';
        if (text::isTagChar(c) != (text::isNameChar(c) && rest)) return false;
    }
    return true;
}
static_assert(dollarMarksHoldTheTagRule(), "the dollar masks no longer hold the tag rule");

struct StructuredCursor {
    // Where the block after this one starts: kBlockSize on, or past a run that ends beyond.
    std::size_t next = 0;
    // The closer of a quote left open by the block before, or 0.
    char close = 0;
};

// What `Classify` reads of the block at `p` and the unit after it: past the end of the text, a
// space, which opens nothing.
template <auto Classify>
auto classifyPaddedAt(std::string_view s, std::size_t p) {
    if (p + kBlockSize < s.size()) return Classify(s.data() + p);
    char tail[kBlockSize + 1];
    std::memset(tail, ' ', sizeof tail);
    std::memcpy(tail, s.data() + p, s.size() - p);
    return Classify(tail);
}

// The structure of the block at `p`, as the kernel reads it.
template <BlockKernel Kernel>
StructureMasks classifyStructureAt(std::string_view s, std::size_t p) {
    return classifyPaddedAt<&Kernel::classifyStructure>(s, p);
}

template <BlockKernel Kernel>
ParenMasks classifyParensAt(std::string_view s, std::size_t p) {
    return classifyPaddedAt<&Kernel::classifyParens>(s, p);
}

// What the structured walk classifies in every block: where a comparison gives its mask
// directly (Kernel::Mask), all of StructureMasks, as three masks cost no more than one; else
// ParenMasks, the openers in one mask, since each costs a movemask per vector. kindsOf gives the
// openers apart, for the few blocks that hold one.
template <BlockKernel Kernel>
auto classifyEveryBlockAt(std::string_view s, std::size_t p) {
    if constexpr (requires { typename Kernel::Mask; }) {
        return classifyStructureAt<Kernel>(s, p);
    } else {
        return classifyParensAt<Kernel>(s, p);
    }
}

inline std::uint64_t openersOf(const StructureMasks& x) {
    return x.lineOpens | x.commentOpens | x.dollar;
}
inline std::uint64_t openersOf(const ParenMasks& x) {
    return x.openers;
}

template <BlockKernel Kernel>
StructureMasks kindsOf(const StructureMasks& x, std::string_view, std::size_t) {
    return x;
}
template <BlockKernel Kernel>
StructureMasks kindsOf(const ParenMasks&, std::string_view s, std::size_t p) {
    return classifyStructureAt<Kernel>(s, p);
}

template <BlockKernel Kernel>
CommentMarks classifyCommentsAt(std::string_view s, std::size_t p) {
    return classifyPaddedAt<&Kernel::classifyComments>(s, p);
}

template <BlockKernel Kernel>
DollarMarks classifyDollarsAt(std::string_view s, std::size_t p) {
    return classifyPaddedAt<&Kernel::classifyDollars>(s, p);
}

// The end, relative to the block at `p`, of the slash-star comment whose inside starts at bit
// `from` of the block: the pairs of each block in order, this one's and then those of the blocks
// after it, so that a long comment full of nested pairs costs a classification per block rather
// than a search per "*". A pair that starts in a block's last unit is that block's, so the walk
// may resume one unit into the next.
template <BlockKernel Kernel>
std::size_t commentEnd(const StructureMasks& x, const CommentMarks& c, std::string_view s,
                       std::size_t p, unsigned from) {
    std::uint64_t opens = x.commentOpens;
    std::uint64_t closes = c.closes;
    std::size_t level = 1;
    std::size_t block = p;
    unsigned j = from;
    for (;;) {
        for (std::uint64_t pairs = (opens | closes) & blocks::from(j); pairs != 0;
             pairs &= blocks::from(j)) {
            const unsigned at = lowest(pairs);
            level = (opens >> at & 1u) != 0 ? level + 1 : level - 1;
            j = at + 2;
            if (level == 0) return block + j - p;
        }
        block += kBlockSize;
        if (block >= s.size()) return s.size() - p;
        j = j > kBlockSize ? j - static_cast<unsigned>(kBlockSize) : 0;
        opens = classifyStructureAt<Kernel>(s, block).commentOpens;
        closes = classifyCommentsAt<Kernel>(s, block).closes;
    }
}

// The end, relative to the block, of the dollar quote whose "$tag$" is [p + at, tagEnd): the
// block's own "$" tried first, then those of the text after it.
inline std::size_t dollarEnd(const StructureMasks& x, std::string_view s, std::size_t p,
                             unsigned at, std::size_t tagEnd) {
    const std::size_t tag = p + at;
    const std::size_t length = tagEnd - tag;
    if (const std::size_t end = closerIn(x.dollar, tagEnd - p, s, p, tag, length); end != 0) {
        return end - p;
    }
    return closerAfter(s, p + kBlockSize > tagEnd ? p + kBlockSize : tagEnd, tag, length) - p;
}

// The bits of block `m`, `every` (classifyEveryBlockAt) at `p` that lie outside opaque text.
// Like outsideQuotes: when the quote left open by the block before does not close in this one,
// `p` moves past it and there are no bits; `cursor.next` is where the next block starts.
template <BlockKernel Kernel, typename Every>
std::optional<std::uint64_t> outsideStructured(const BlockMasks& m, const Every& every,
                                               std::string_view s, std::size_t& p,
                                               StructuredCursor& cursor) {
    std::uint64_t outside = ~std::uint64_t{0};
    if (cursor.close != 0) {
        const std::uint64_t closers = closersOf(m, cursor.close);
        if (closers == 0) {
            p = text::closedAt(s, p + kBlockSize, cursor.close);
            cursor.close = 0;
            return std::nullopt;
        }
        outside = from(lowest(closers) + 1);
        cursor.close = 0;
    }
    cursor.next = p + kBlockSize;
    // Said to be the likely way so that the compiler keeps the walk's registers for it: with
    // the openers' walk taken as often, it spills and reloads the classification's constants
    // in every block (about 3 % more instructions on realistic text).
    if ((openersOf(every) & outside) == 0) [[likely]] {
        if ((m.quotes() & outside) != 0) cursor.close = takeOutQuoted<Kernel>(m, outside);
        return outside;
    }
    const StructureMasks x = kindsOf<Kernel>(every, s, p);
    const std::uint64_t lineOpens = x.lineOpens;
    const std::uint64_t commentOpens = x.commentOpens;

    CommentMarks c;
    if (((lineOpens | commentOpens) & outside) != 0) c = classifyCommentsAt<Kernel>(s, p);
    // The "$" that may open a dollar quote: after no name character and before no digit; each
    // one's tag is then the run of tag characters after it, which a "$" must end.
    std::uint64_t dollars = 0;
    std::uint64_t notTag = 0;
    if ((x.dollar & outside) != 0) {
        const DollarMarks d = classifyDollarsAt<Kernel>(s, p);
        const std::uint64_t nameBefore =
            ~d.notName << 1 | std::uint64_t{p > 0 && text::isNameChar(s[p - 1])};
        dollars = x.dollar & ~nameBefore & ~d.digitNext;
        notTag = d.notTag;
    }
    std::uint64_t openers = (m.quotes() | lineOpens | commentOpens | dollars) & outside;
    while (openers != 0) {
        const unsigned open = lowest(openers);
        const std::uint64_t bit = std::uint64_t{1} << open;
        std::size_t end = 0;
        if ((m.quotes() & bit) != 0) {
            const char close = (m.single & bit) != 0 ? '\'' : (m.dbl & bit) != 0 ? '"' : ']';
            const std::uint64_t closers = closersOf(m, close) & from(open + 1);
            if (closers == 0) {
                outside &= ~from(open);
                cursor.close = close;
                return outside;
            }
            end = lowest(closers) + 1;
        } else if ((lineOpens & bit) != 0) {
            // The line feed ends the comment and is not part of it; none stands in the "--", so
            // the search starts at the opener, with a shift that needs no test for 64.
            if (const std::uint64_t feeds = c.lineFeeds & ~std::uint64_t{0} << open; feeds != 0) {
                end = lowest(feeds);
            } else {
                const std::size_t feed = s.find('\n', p + open + 2);
                end = (feed == std::string_view::npos ? s.size() : feed) - p;
            }
        } else if ((commentOpens & bit) != 0) {
            // Most end at the first pair after their opener, a "*/", found without the walk (the
            // shifts, each below 64, are from(open + 2) without its test).
            const std::uint64_t pairs = (commentOpens | c.closes) & ~std::uint64_t{0} << open << 2;
            end = (c.closes & pairs & (~pairs + 1)) != 0 ? lowest(pairs) + 2
                                                         : commentEnd<Kernel>(x, c, s, p, open + 2);
        } else {
            // A tag that runs on past the block is read on from the text.
            const unsigned after = lowest(notTag & from(open + 1));
            const std::size_t tagEnd = after == kBlockSize ? text::dollarTagEnd(s, p + open)
                                       : (x.dollar >> after & 1u) != 0 ? p + after + 1
                                                                       : p + open;
            if (tagEnd == p + open) {
                openers &= openers - 1;
                continue;
            }
            end = dollarEnd(x, s, p, open, tagEnd);
        }
        if (end >= kBlockSize) {
            outside &= ~from(open);
            cursor.next = p + end;
            return outside;
        }
        // Both within the block here, so the shifts need no test for 64.
        const std::uint64_t after = ~std::uint64_t{0} << end;
        outside &= ((std::uint64_t{1} << open) - 1) | after;
        openers &= after;
    }
    return outside;
}

// Parentheses in an order other than in turn, walked one by one from a relative depth of 0 with
// no floor, without a branch on their kind, which is too irregular to predict: `atLowest` holds
// the units at which that depth equals its lowest value so far (0 included), `unmatched` the
// ")" that set a new lowest.
struct ParenWalk {
    std::uint64_t atLowest = 0;
    std::uint64_t unmatched = 0;
};

inline ParenWalk walkParens(std::uint64_t opens, std::uint64_t closes) {
    ParenWalk walk;
    int depth = 0;
    int lowest = 0;
    unsigned at = 0;
    for (std::uint64_t rest = opens | closes; rest != 0; rest &= rest - 1) {
        const unsigned bit = blocks::lowest(rest);
        const std::uint64_t atBottom = depth == lowest ? ~std::uint64_t{0} : 0;
        walk.atLowest |= from(at) & ~from(bit + 1) & atBottom;
        const int open = static_cast<int>(opens >> bit & 1u);
        depth += 2 * open - 1;
        const bool deeper = depth < lowest;
        walk.unmatched |= static_cast<std::uint64_t>(deeper) << bit;
        lowest = deeper ? depth : lowest;
        at = bit + 1;
    }
    if (depth == lowest) walk.atLowest |= from(at);
    return walk;
}

// The depth after a block, given the parentheses outside opaque text and the depth before it,
// `before`. A ")" with none open is ignored, so the block takes the depth down by at most as
// many as the ")" that find none of the block's own "(" open (its drops), and to no less than
// 0. A kernel that can look up a block's drops (parenDrops) does so first, so that the depth
// after a block waits on the one before for a maximum and a sum; otherwise a block with no more
// ")" than are open before it needs no drops, and the others find them by the most by which
// the ")" run ahead of the "(" before them, looked for among the first four without a branch,
// as blocks seldom hold more.
template <BlockKernel Kernel>
std::size_t depthAfter(std::uint64_t opens, std::uint64_t closes, std::size_t before) {
    const std::size_t rise = bitCount(opens);
    const unsigned fall = bitCount(closes);
    if constexpr (requires(std::size_t drops) { Kernel::parenDrops(opens, closes, drops); }) {
        if (std::size_t drops = 0; Kernel::parenDrops(opens, closes, drops)) {
            return std::max(before, drops) + rise - fall;
        }
    }
    if (before >= fall) return before + rise - fall;
    int drops = 0;
    std::uint64_t rest = closes;
    for (int seen = 1; seen <= 4; ++seen) {
        const std::uint64_t close = rest & (~rest + 1);
        const int ahead = seen - static_cast<int>(bitCount(opens & (close - 1)));
        drops = close != 0 && ahead > drops ? ahead : drops;
        rest &= rest - 1;
    }
    for (int seen = 5; rest != 0; ++seen, rest &= rest - 1) {
        const int ahead = seen - static_cast<int>(bitCount(opens & ((rest & (~rest + 1)) - 1)));
        drops = std::max(drops, ahead);
    }
    return std::max(before, static_cast<std::size_t>(drops)) + rise - fall;
}

// The bits of a block at depth 0, given the parentheses outside opaque text; `depth`, those
// open before the block, becomes those open after it. A ")" with none open is ignored, so the
// depth reaches 0 at the `depth`-th unmatched ")" of the block (one that finds none of the
// block's own "(" open) and stays there wherever the block's own depth is at its lowest. Only
// the bits of units other than parentheses are meaningful; a block with no candidate among them
// needs only its depth carried on (depthAfter). A block deeper inside than it has ")" and one
// whose parentheses open and close
// in turn are read from the counts and the running parity of the parentheses, as quotes are; in
// any other order the parentheses are walked. A kernel that can read a shallow block's depths
// at once (depthZero) does so instead of the walk, and, unless `inTurnFirst`, of the count and
// the order checks too: in a long text their branches are mispredicted wherever the
// parentheses' order varies, and the lookup's fixed cost is less; in a short one each block
// waits on the one before, and the checks, when they hold, answer soonest.
template <BlockKernel Kernel>
std::uint64_t atDepthZero(std::uint64_t opens, std::uint64_t closes, std::size_t& depth,
                          bool inTurnFirst = false) {
    constexpr bool readsAtOnce = requires(std::uint64_t zero) {
        Kernel::depthZero(opens, closes, depth, zero);
    };
    const std::size_t before = depth;
    const std::uint64_t parens = opens | closes;
    if (parens == 0) return before == 0 ? ~std::uint64_t{0} : 0;
    // The lookup answers for a block deep inside too, so that the counts below are not taken
    // twice in the blocks it reads.
    if constexpr (readsAtOnce) {
        std::uint64_t zero = 0;
        if (!inTurnFirst && Kernel::depthZero(opens, closes, depth, zero)) return zero;
    }
    const unsigned closeCount = bitCount(closes);
    const std::size_t rise = bitCount(opens);
    // Deep inside parentheses (a long list, a subquery): each ")" has one open to close, and
    // one is still open after the last.
    if (before > closeCount) {
        depth = before + rise - closeCount;
        return 0;
    }
    const std::uint64_t odd = Kernel::prefixParity(parens);
    if (opens == (parens & odd)) {
        // "( ) ( ...": the units outside each pair are at the depth open before the block.
        depth = before + rise - closeCount;
        return before == 0 ? ~odd : 0;
    }
    if (closes == (parens & odd)) {
        // ") ( ) ...": the first ")" takes the depth down by one if any is open, and no
        // lower; each later ")" takes it back there.
        depth = std::max<std::size_t>(before, 1) + rise - closeCount;
        const std::uint64_t first = parens & (~parens + 1);
        return before == 0 ? odd | (first - 1) : before == 1 ? odd : 0;
    }
    if constexpr (readsAtOnce) {
        std::uint64_t zero = 0;
        if (inTurnFirst && Kernel::depthZero(opens, closes, depth, zero)) return zero;
    }
    // The walk finds the unmatched ")" on its way.
    const ParenWalk walk = walkParens(opens, closes);
    const std::size_t drops = bitCount(walk.unmatched);
    depth = std::max(before, drops) + rise - closeCount;
    if (before > drops) return 0;
    if (before == 0) return walk.atLowest;
    std::uint64_t unmatched = walk.unmatched;
    for (std::size_t k = 1; k < before; ++k) unmatched &= unmatched - 1;
    return walk.atLowest & from(lowest(unmatched));
}

}  // namespace tessary::blocks
