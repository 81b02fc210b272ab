#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <type_traits>

#include "composer/text.hpp"
#include "scan/block_masks.hpp"
#include "scan/letters.hpp"
#include "scan/scan_path.hpp"

namespace tessary {

template <typename CodeUnit>
constexpr CodeUnit closingQuote(CodeUnit opener) {
    switch (text::unit(opener)) {
        case '\'':
            return CodeUnit('\'');
        case '"':
            return CodeUnit('"');
        case '[':
            return CodeUnit(']');
        default:
            return CodeUnit(0);
    }
}

template <typename CodeUnit>
bool startsWordWith(std::basic_string_view<CodeUnit> s, std::size_t p, std::uint32_t letters) {
    const unsigned letter = text::upper(s[p]) - 'A';
    return letter < 26 && (letters >> letter & 1u) != 0 && (p == 0 || !text::isNameChar(s[p - 1]));
}

// What a candidate walk reports: `word(p)` for a word start that begins with one of the walk's
// letters, and `terminators(base, bits)` for the terminators at base + each set bit. Each returns
// kContinue, or the position at which the walk stops. Candidates of one kind come in order; a
// walk that asks for both kinds (the one that records every keyword) never stops.
inline constexpr std::size_t kContinue = static_cast<std::size_t>(-1);

// The plain walk, one code unit at a time: for 16-bit code units, for targets without SSE2, and
// for UTF-8 when TESSARY_SCAN_PATH asks for it. `start` must lie outside quoted text. A doubled
// quote closes and reopens the literal, which keeps it inside; an unclosed quote runs to the end.
template <typename CodeUnit, typename Letters, typename Visitor>
std::size_t plainCandidates(std::basic_string_view<CodeUnit> s, std::size_t start,
                            const Letters& letters, bool terminators, Visitor& visitor) {
    CodeUnit close = 0;
    for (std::size_t p = start; p < s.size(); ++p) {
        const CodeUnit c = s[p];
        std::size_t stop = kContinue;
        if (close != 0) {
            if (c == close) close = 0;
        } else if (const CodeUnit closer = closingQuote(c); closer != 0) {
            close = closer;
        } else if (c == CodeUnit(';')) {
            if (terminators) stop = visitor.terminators(p, 1u);
        } else if (startsWordWith(s, p, letters.mask)) {
            stop = visitor.word(p);
        }
        if (stop != kContinue) return stop;
    }
    return s.size();
}

namespace blocks {

// Bits k and above; nothing for k = 64.
constexpr std::uint64_t from(unsigned k) {
    return k < 64 ? ~std::uint64_t{0} << k : 0;
}

constexpr unsigned lowest(std::uint64_t bits) {
    return static_cast<unsigned>(std::countr_zero(bits));
}

// The block at `p`; the end of the text is padded with spaces, which are no candidate.
template <typename Isa, typename Letters>
BlockMasks classifyAt(std::string_view s, std::size_t p, const Letters& letters) {
    if (p + kBlockSize <= s.size()) return Isa::classify(s.data() + p, letters);
    char tail[kBlockSize];
    std::memset(tail, ' ', sizeof tail);
    std::memcpy(tail, s.data() + p, s.size() - p);
    return Isa::classify(tail, letters);
}

// The closers in `m` of a quote that `close` ends.
inline std::uint64_t closersOf(const BlockMasks& m, char close) {
    return close == '\'' ? m.single : close == '"' ? m.dbl : m.bracketClose;
}

// Quoted text found without a loop, by the running parity of each kind's quotes: within one
// kind every quote opens or closes a literal in turn (a doubled quote closes and reopens), and
// "[" and "]" alternate. That holds unless a quote of one kind stands inside another kind's
// literal, or a "]" stands outside brackets; then this returns false and leaves `outside` as
// it was. Otherwise it takes the quoted text out of `outside` and sets `close` to the closer of
// a quote still open at the end of the block, or 0.
template <typename Isa>
bool takeOutByParity(const BlockMasks& m, std::uint64_t& outside, char& close) {
    const std::uint64_t singles = m.single & outside;
    const std::uint64_t doubles = m.dbl & outside;
    const std::uint64_t brackets = (m.bracket | m.bracketClose) & outside;
    const std::uint64_t inSingles = Isa::prefixParity(singles);
    const std::uint64_t inDoubles = Isa::prefixParity(doubles);
    const std::uint64_t inBrackets = Isa::prefixParity(brackets);
    // Strictly inside each kind's literals, openers and closers left out.
    const std::uint64_t withinSingles = inSingles & ~singles;
    const std::uint64_t withinDoubles = inDoubles & ~doubles;
    const std::uint64_t withinBrackets = inBrackets & ~brackets;
    const std::uint64_t misplaced =
        (m.bracket & outside & ~inBrackets) | (m.bracketClose & outside & inBrackets) |
        ((doubles | brackets) & withinSingles) | ((singles | brackets) & withinDoubles) |
        ((singles | doubles) & withinBrackets);
    if (misplaced != 0) return false;
    outside &= ~(inSingles | singles | inDoubles | doubles | inBrackets | brackets);
    close = (inSingles >> 63) != 0    ? '\''
            : (inDoubles >> 63) != 0  ? '"'
            : (inBrackets >> 63) != 0 ? ']'
                                      : 0;
    return true;
}

// Takes the quoted text that opens in this block out of `outside`, opener and closer included.
// Returns the closer of a quote that is still open at the end of the block, or 0.
template <typename Isa>
char takeOutQuoted(const BlockMasks& m, std::uint64_t& outside) {
    if (char close = 0; takeOutByParity<Isa>(m, outside, close)) return close;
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
// memchr instead: `p` moves past its end (to the end of `s` when it never closes) and there are
// no bits to return.
template <typename Isa>
std::optional<std::uint64_t> outsideQuotes(const BlockMasks& m, std::string_view s, std::size_t& p,
                                           char& close) {
    std::uint64_t outside = ~std::uint64_t{0};
    if (close != 0) {
        const std::uint64_t closers = closersOf(m, close);
        if (closers == 0) {
            const std::size_t n = s.size();
            const std::size_t next = p + kBlockSize;
            const void* at = next < n ? std::memchr(s.data() + next, close, n - next) : nullptr;
            p = at == nullptr
                    ? n
                    : static_cast<std::size_t>(static_cast<const char*>(at) - s.data()) + 1;
            close = 0;
            return std::nullopt;
        }
        outside = from(lowest(closers) + 1);
        close = 0;
    }
    if ((m.quotes() & outside) != 0) close = takeOutQuoted<Isa>(m, outside);
    return outside;
}

// Reports the words at base + each set bit of `words`, in order.
template <typename Visitor>
std::size_t reportWords(std::size_t base, std::uint64_t words, Visitor& visitor) {
    for (; words != 0; words &= words - 1) {
        if (const std::size_t stop = visitor.word(base + lowest(words)); stop != kContinue) {
            return stop;
        }
    }
    return kContinue;
}

// The walk of the vector paths, sixty-four bytes at a time: each block is classified into bit
// masks, quoted text is taken out (a quote left open is carried into the next block, or skipped
// with memchr when no closer is in sight), then the terminators and the word starts that are
// left are reported. Same contract as plainCandidates.
template <typename Isa, typename Letters, typename Visitor>
std::size_t scan(std::string_view s, std::size_t start, const Letters& letters, bool terminators,
                 Visitor& visitor) {
    const std::size_t n = s.size();
    char close = 0;
    std::size_t p = start;
    while (p < n) {
        const BlockMasks m = classifyAt<Isa>(s, p, letters);
        const std::optional<std::uint64_t> unquoted = outsideQuotes<Isa>(m, s, p, close);
        if (!unquoted) continue;
        const std::uint64_t outside = *unquoted;

        if (const std::uint64_t ends = m.semicolon & outside; terminators && ends != 0) {
            if (const std::size_t stop = visitor.terminators(p, ends); stop != kContinue) {
                return stop;
            }
        }
        if (letters.mask != 0) {
            const std::uint64_t afterName = p > 0 && text::isNameChar(s[p - 1]) ? 1 : 0;
            const std::uint64_t words = m.wordStarts & outside & ~afterName;
            if (const std::size_t stop = reportWords(p, words, visitor); stop != kContinue) {
                return stop;
            }
        }
        p += kBlockSize;
    }
    return n;
}

#if defined(__SSE2__)
template <typename Letters, typename Visitor>
std::size_t scanSse2(std::string_view s, std::size_t start, const Letters& letters,
                     bool terminators, Visitor& visitor) {
    return scan<Sse2>(s, start, letters, terminators, visitor);
}
#endif

#if defined(__x86_64__) || defined(__i386__)
// One copy of the walk compiled for AVX2, with everything it calls inlined into it, the
// visitor's keyword matching included; only run where the CPU has AVX2.
template <typename Letters, typename Visitor>
[[gnu::target("avx2,bmi,bmi2,popcnt,lzcnt,pclmul"), gnu::flatten]] std::size_t scanAvx2(
    std::string_view s, std::size_t start, const Letters& letters, bool terminators,
    Visitor& visitor) {
    return scan<Avx2>(s, start, letters, terminators, visitor);
}
#endif

}  // namespace blocks

// Calls `visitor` for each candidate at or after `start`, in order, until it asks to stop;
// returns where it stopped, or the text's size. `start` must lie outside quoted text.
template <typename CodeUnit, typename Letters, typename Visitor>
std::size_t forEachCandidate(std::basic_string_view<CodeUnit> s, std::size_t start,
                             const Letters& letters, bool terminators, Visitor& visitor) {
    if constexpr (std::is_same_v<CodeUnit, char>) {
        switch (scanPath()) {
#if defined(__x86_64__) || defined(__i386__)
            case ScanPath::Avx2:
                return blocks::scanAvx2(s, start, letters, terminators, visitor);
#endif
#if defined(__SSE2__)
            case ScanPath::Sse2:
                return blocks::scanSse2(s, start, letters, terminators, visitor);
#endif
            default:
                break;
        }
    }
    return plainCandidates(s, start, letters, terminators, visitor);
}

}  // namespace tessary
