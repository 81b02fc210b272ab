#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <string_view>

#include "isa/kernel.hpp"
#include "text/opaque.hpp"

namespace tessary::blocks {

// What every walk over blocks shares, for every block kernel: loading a block, and the
// opaque-text rule of text/opaque.hpp applied to whole blocks at once. The masks stand for the
// rule's openers and closers: each quote closes itself, "[" is closed by "]", nothing else opens.
constexpr bool onlyQuotesOpen() {
    for (unsigned u = 0; u < 128; ++u) {
        const char c = static_cast<char>(u);
        const char want = c == '\'' || c == '"' ? c : c == '[' ? ']' : 0;
        if (text::closerOf(c) != want) return false;
    }
    return true;
}
static_assert(onlyQuotesOpen(), "the block masks no longer hold the opaque-text rule");

// Bits k and above; nothing for k = 64.
constexpr std::uint64_t from(unsigned k) {
    return k < 64 ? ~std::uint64_t{0} << k : 0;
}

constexpr unsigned lowest(std::uint64_t bits) {
    return static_cast<unsigned>(std::countr_zero(bits));
}

// The block at `p`, as if the end of the text were padded with spaces, which are no candidate.
// A text of a block or more has its last block classified in place, from the last 64 bytes of
// the text, and the masks moved down to start at `p`, so that neither a copy nor a read past
// the text's end is needed. A word starting in the last two bytes fails the third letter's
// test against the padding; the bytes past the text's end are not there to fail it. A word start
// at `p` itself is then already tested against the byte before it, which is the caller's to test
// either way.
template <BlockKernel Kernel, typename Letters>
BlockMasks classifyAt(std::string_view s, std::size_t p, const Letters& letters) {
    if (p + kBlockSize <= s.size()) return Kernel::classify(s.data() + p, letters);
    if (s.size() >= kBlockSize) {
        const std::size_t last = s.size() - kBlockSize;
        const unsigned shift = static_cast<unsigned>(p - last);
        BlockMasks m = Kernel::classify(s.data() + last, letters);
        m.wordStarts &= ~(std::uint64_t{3} << (kBlockSize - 2));
        for (std::uint64_t* bits : {&m.single, &m.dbl, &m.bracket, &m.bracketClose, &m.semicolon,
                                    &m.braceOpen, &m.braceClose, &m.wordStarts}) {
            *bits >>= shift;
        }
        return m;
    }
    char tail[kBlockSize];
    std::memset(tail, ' ', sizeof tail);
    std::memcpy(tail, s.data() + p, s.size() - p);
    return Kernel::classify(tail, letters);
}

// The closers in `m` of a quote that `close` ends.
inline std::uint64_t closersOf(const BlockMasks& m, char close) {
    return close == '\'' ? m.single : close == '"' ? m.dbl : m.bracketClose;
}

// Quoted text found without a loop, from one running parity of all the quotes: where no quote
// stands inside another kind's literal and no "]" outside brackets, the quotes alternate
// between openers and closers (a doubled quote closes and reopens), so the parity is 1 from
// each opener up to its closer. Adding the openers of one kind to the parity carries each of
// their runs of ones into its closer, which tells whether each literal ends at a closer of its
// own kind. When one does not, this returns false and leaves `outside` as it was. Otherwise it
// takes the quoted text out of `outside` and sets `close` to the closer of a quote still open
// at the end of the block, or 0. `outside` holds every bit from some place on.
template <BlockKernel Kernel>
bool takeOutByParity(const BlockMasks& m, std::uint64_t& outside, char& close) {
    const std::uint64_t quotes = (m.single | m.dbl | m.bracket | m.bracketClose) & outside;
    const std::uint64_t in = Kernel::prefixParity(quotes);
    // The runs of `in` start at or after the first bit of `outside`, so the kinds' masks need
    // no cut of their own. A run open at the end of the block carries out of it. Each closer
    // closes the literal before it: the literals are well formed when the singles' and the
    // doubles' closers are those their openers reach, no "[" closes and no "]" opens.
    const std::uint64_t withSingles = in + (m.single & in);
    const std::uint64_t withDoubles = in + (m.dbl & in);
    const std::uint64_t closers = quotes & ~in;
    const std::uint64_t misplaced =
        (((withSingles ^ m.single) | (withDoubles ^ m.dbl) | m.bracket) & closers) |
        (m.bracketClose & in);
    if (misplaced != 0) return false;
    outside &= ~(in | quotes);
    // A literal still open at the end of the block opens at the last quote, whose kind is read
    // beside the parity rather than after it, chosen without a branch.
    const unsigned last = 63 - static_cast<unsigned>(std::countl_zero(quotes | 1u));
    const auto kindAt = [last](std::uint64_t kind, char closer) {
        return (std::uint64_t{0} - (kind >> last & 1u)) & static_cast<unsigned char>(closer);
    };
    const std::uint64_t closer =
        kindAt(m.single, '\'') | kindAt(m.dbl, '"') | kindAt(m.bracket, ']');
    close = static_cast<char>((std::uint64_t{0} - (in >> 63)) & closer);
    return true;
}

// Takes the quoted text that opens in this block out of `outside`, opener and closer included.
// Returns the closer of a quote that is still open at the end of the block, or 0.
template <BlockKernel Kernel>
char takeOutQuoted(const BlockMasks& m, std::uint64_t& outside) {
    if (char close = 0; takeOutByParity<Kernel>(m, outside, close)) return close;
    // A quote inside another kind's literal: one literal at a time.
    std::uint64_t openers = m.quotes() & outside;
    while (openers != 0) {
        const unsigned open = lowest(openers);
        // The closers of the kind that opens here, chosen without a branch: the kinds alternate
        // too freely to be predicted.
        const auto kindAt = [open](std::uint64_t kind) {
            return std::uint64_t{0} - (kind >> open & 1u);
        };
        const std::uint64_t closers = ((m.single & kindAt(m.single)) | (m.dbl & kindAt(m.dbl)) |
                                       (m.bracketClose & kindAt(m.bracket))) &
                                      from(open + 1);
        if (closers == 0) {
            outside &= ~from(open);
            return (m.single >> open & 1u) != 0 ? '\'' : (m.dbl >> open & 1u) != 0 ? '"' : ']';
        }
        const unsigned end = lowest(closers);
        outside &= ~from(open) | from(end + 1);
        openers &= from(end + 1);
    }
    return 0;
}

// The bits of block `m`, at `p`, that lie outside quoted text. `close` is the closer of a quote
// left open by the block before (0 for none) and becomes that of the quote this block leaves
// open. When no closer of the open quote stands in the block, the literal is skipped with
// text::closedAt instead: `p` moves past its end (to the end of `s` when it never closes) and there
// are no bits to return.
template <BlockKernel Kernel>
std::optional<std::uint64_t> outsideQuotes(const BlockMasks& m, std::string_view s, std::size_t& p,
                                           char& close) {
    std::uint64_t outside = ~std::uint64_t{0};
    if (close != 0) {
        const std::uint64_t closers = closersOf(m, close);
        if (closers == 0) {
            p = text::closedAt(s, p + kBlockSize, close);
            close = 0;
            return std::nullopt;
        }
        outside = from(lowest(closers) + 1);
        close = 0;
    }
    if ((m.quotes() & outside) != 0) close = takeOutQuoted<Kernel>(m, outside);
    return outside;
}

}  // namespace tessary::blocks
