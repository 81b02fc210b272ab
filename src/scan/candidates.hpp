#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <type_traits>

#include "isa/blocks.hpp"
#include "isa/dispatch.hpp"
#include "isa/kernel.hpp"
#include "isa/letters.hpp"
#include "isa/structured_blocks.hpp"
#include "text/chars.hpp"
#include "text/opaque.hpp"

namespace tessary {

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
// for UTF-8 when TESSARY_SCAN_PATH asks for it. `start` must lie outside opaque text (and, in a
// structured split, outside parentheses), where nothing is open.
template <text::SplitMode mode, typename CodeUnit, typename Letters, typename Visitor>
std::size_t plainCandidates(std::basic_string_view<CodeUnit> s, std::size_t start,
                            const Letters& letters, bool terminators, Visitor& visitor) {
    constexpr bool structured = mode == text::SplitMode::Structured;
    std::size_t depth = 0;
    for (std::size_t p = start; p < s.size();) {
        if (const std::size_t end = text::opaqueEnd<mode>(s, p); end != p) {
            p = end;
            continue;
        }
        if constexpr (structured) {
            const bool open = s[p] == CodeUnit('(');
            const bool close = s[p] == CodeUnit(')');
            if (open) ++depth;
            if (close && depth > 0) --depth;
            if (open || close || depth > 0) {
                ++p;
                continue;
            }
        }
        std::size_t stop = kContinue;
        if (s[p] == CodeUnit(';')) {
            if (terminators) stop = visitor.terminators(p, 1u);
        } else if (startsWordWith(s, p, letters.mask)) {
            stop = visitor.word(p);
        }
        if (stop != kContinue) return stop;
        ++p;
    }
    return s.size();
}

// The copy of the text that the first walk over it writes on its way, so that a long text is
// read from memory once rather than once to copy and once to scan: the walk's text is at `to`,
// and its first `size` units are still to be written there from `from` (any after them are in
// place). A walk with a copy reports words in the text at `from`, as what it has not read yet
// is not written yet: a keyword test that reaches past `size` then sees the end of the text
// rather than the units after it, which only a ";" can be, and no keyword is followed by one.
template <typename CodeUnit>
struct CopyOnScan {
    static constexpr bool kCopies = true;
    const CodeUnit* from;
    CodeUnit* to;
    std::size_t size;
    // The units before this one are written.
    std::size_t done = 0;

    bool written() const { return done == size; }
    void finish() {
        if (written()) return;
        std::memcpy(to + done, from + done, (size - done) * sizeof(CodeUnit));
        done = size;
    }
};

// For the walks over a text in place.
struct NoCopy {
    static constexpr bool kCopies = false;
    bool written() const { return true; }
    void finish() {}
};

namespace blocks {

// Reports the words at base + each set bit of `words`, in order: all at once to a visitor that
// takes a block's words together (one that never stops), told the walk's kernel, otherwise one
// at a time.
template <BlockKernel Kernel, typename Visitor>
std::size_t reportWords(std::size_t base, std::uint64_t words, Visitor& visitor) {
    if constexpr (requires { visitor.template words<Kernel>(base, words); }) {
        return visitor.template words<Kernel>(base, words);
    }
    for (; words != 0; words &= words - 1) {
        if (const std::size_t stop = visitor.word(base + lowest(words)); stop != kContinue) {
            return stop;
        }
    }
    return kContinue;
}

// The candidates of one block, `outside` the opaque text, that the visitor asks for.
template <BlockKernel Kernel, typename Letters, typename Visitor>
std::size_t reportBlock(std::string_view s, std::size_t p, const BlockMasks& m,
                        std::uint64_t outside, const Letters& letters, bool terminators,
                        Visitor& visitor) {
    if (const std::uint64_t ends = m.semicolon & outside; terminators && ends != 0) {
        if (const std::size_t stop = visitor.terminators(p, ends); stop != kContinue) {
            return stop;
        }
    }
    if (letters.mask != 0) {
        std::uint64_t words = m.wordStarts & outside;
        // Few blocks start with a word, so the byte before one is read only for them.
        if ((words & 1u) != 0 && p > 0 && text::isNameChar(s[p - 1])) words &= ~std::uint64_t{1};
        if (const std::size_t stop = reportWords<Kernel>(p, words, visitor); stop != kContinue) {
            return stop;
        }
    }
    return kContinue;
}

// A text of at most this many units is short for the depth of its parentheses (atDepthZero).
inline constexpr std::size_t kShortText = 16 * kBlockSize;

// The walk of the vector paths, sixty-four bytes at a time: each block is classified into bit
// masks, opaque text is taken out (a quote left open is carried into the next block, or skipped
// with text::closedAt when no closer is in sight; a structured split's runs past the block are
// skipped), then the terminators and the word starts that are left are reported; in a
// structured split only those at depth 0. Same contract as plainCandidates.
// With a copy, a flat walk classifies each whole block of the source and writes it on; at the
// first block it cannot take whole (the last, or one after a skip) it writes the rest of the
// copy, and so before a quote that runs past its block is skipped in the copy.
template <BlockKernel Kernel, text::SplitMode mode, typename Letters, typename Visitor,
          typename Copy>
std::size_t scan(std::string_view s, std::size_t start, const Letters& letters, bool terminators,
                 Visitor& visitor, Copy& copy) {
    const std::size_t n = s.size();
    std::size_t p = start;
    if constexpr (mode == text::SplitMode::Flat) {
        char close = 0;
        while (p < n) {
            BlockMasks m;
            if constexpr (Copy::kCopies) {
                if (copy.done == p && p + kBlockSize <= copy.size) {
                    m = Kernel::classify(copy.from + p, letters);
                    std::memcpy(copy.to + p, copy.from + p, kBlockSize);
                    copy.done = p + kBlockSize;
                } else {
                    copy.finish();
                    m = classifyAt<Kernel>(s, p, letters);
                }
                if (close != 0 && closersOf(m, close) == 0) copy.finish();
            } else {
                m = classifyAt<Kernel>(s, p, letters);
            }
            const std::optional<std::uint64_t> unquoted = outsideQuotes<Kernel>(m, s, p, close);
            if (!unquoted) continue;
            const std::size_t stop =
                reportBlock<Kernel>(s, p, m, *unquoted, letters, terminators, visitor);
            if (stop != kContinue) return stop;
            p += kBlockSize;
        }
        copy.finish();
    } else {
        copy.finish();
        StructuredCursor cursor;
        // Parentheses open before the block: a local of the loop's own rather than the
        // cursor's, which the walk's calls see.
        std::size_t depth = 0;
        const bool shortText = n - start <= kShortText;
        while (p < n) {
            const BlockMasks m = classifyAt<Kernel>(s, p, letters);
            const auto x = classifyEveryBlockAt<Kernel>(s, p);
            const std::optional<std::uint64_t> code = outsideStructured<Kernel>(m, x, s, p, cursor);
            if (!code) continue;
            const std::uint64_t opens = x.parenOpen & *code;
            const std::uint64_t closes = x.parenClose & *code;
            const std::uint64_t candidates =
                ((terminators ? m.semicolon : 0) | m.wordStarts) & *code;
            // Most blocks hold no candidate: for them only the depth is carried on.
            if (candidates == 0) {
                depth = depthAfter<Kernel>(opens, closes, depth);
            } else {
                const std::uint64_t zero = atDepthZero<Kernel>(opens, closes, depth, shortText);
                const std::size_t stop =
                    reportBlock<Kernel>(s, p, m, *code & zero, letters, terminators, visitor);
                if (stop != kContinue) return stop;
            }
            p = cursor.next;
        }
    }
    return n;
}

}  // namespace blocks

// Calls `visitor` for each candidate at or after `start` that counts in a split of `mode`, in
// order, until it asks to stop; returns where it stopped, or the text's size. `start` must lie
// outside opaque text (structured: and outside parentheses).
// With a copy (CopyOnScan), `s` is the text the copy writes.
template <text::SplitMode mode, typename CodeUnit, typename Letters, typename Visitor,
          typename Copy = NoCopy>
std::size_t forEachCandidate(std::basic_string_view<CodeUnit> s, std::size_t start,
                             const Letters& letters, bool terminators, Visitor& visitor,
                             Copy&& copy = {}) {
    // The scalars are copied into the job, so that the compiler can still specialise each
    // kernel's walk for a constant start or terminator setting, as for a direct call.
    return dispatch<CodeUnit>(
        [s, start, terminators, &letters, &visitor, &copy]<typename Kernel>() {
            if constexpr (Kernel::kBlocks) {
                return blocks::scan<Kernel, mode>(s, start, letters, terminators, visitor, copy);
            } else {
                copy.finish();
                return plainCandidates<mode>(s, start, letters, terminators, visitor);
            }
        });
}

}  // namespace tessary
