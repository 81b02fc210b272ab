#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

#include "isa/bit_count.hpp"
#include "isa/dispatch.hpp"
#include "isa/kernel.hpp"

namespace tessary::text {

// Where `word` starts in `s`, as masks: visit(base, bits) is called in order with bit k of
// `bits` set for each start at base + k. The word must not overlap itself (no proper prefix of
// it is also a suffix), so its starts never overlap, and they are exactly what a leftmost
// search that resumes after each match finds. A block kernel tests sixty-four starts of UTF-8
// text at once; the rest, and other code units, are searched one occurrence at a time.
template <typename Kernel, typename CodeUnit, std::size_t N, typename Visit>
void forEachWordStart(std::basic_string_view<CodeUnit> s, const CodeUnit (&word)[N],
                      Visit&& visit) {
    std::size_t i = 0;
    if constexpr (Kernel::kBlocks && std::is_same_v<CodeUnit, char>) {
        const auto units = Kernel::wordUnits(word);
        for (; i + kBlockSize + N - 1 <= s.size(); i += kBlockSize) {
            if (const std::uint64_t bits = Kernel::wordStarts(s.data() + i, units); bits != 0) {
                visit(i, bits);
            }
        }
    }
    const std::basic_string_view<CodeUnit> w(word, N);
    for (i = s.find(w, i); i != s.npos; i = s.find(w, i + N)) visit(i, std::uint64_t{1});
}

// Where a copy of `s` without `word` can start its search (a block that holds the first start,
// or the units after the blocks, searched one occurrence at a time), or npos when `s` holds no
// start of `word`: nothing is written before the first one, so a text without any is searched
// once and its copy's buffer is not touched.
template <typename Kernel, typename CodeUnit, std::size_t N>
std::size_t firstWordSearch(std::basic_string_view<CodeUnit> s, const CodeUnit (&word)[N]) {
    std::size_t i = 0;
    if constexpr (Kernel::kBlocks && std::is_same_v<CodeUnit, char>) {
        const auto units = Kernel::wordUnits(word);
        for (; i + kBlockSize + N - 1 <= s.size(); i += kBlockSize) {
            if (Kernel::wordStarts(s.data() + i, units) != 0) return i;
        }
    }
    return s.find(std::basic_string_view<CodeUnit>(word, N), i) == s.npos ? s.npos : i;
}

// The number of starts of `word` in `s`.
template <typename Kernel, typename CodeUnit, std::size_t N>
std::size_t countWord(std::basic_string_view<CodeUnit> s, const CodeUnit (&word)[N]) {
    std::size_t count = 0;
    forEachWordStart<Kernel>(
        s, word, [&count](std::size_t, std::uint64_t bits) { count += bitCount(bits); });
    return count;
}

// The positions of a block that the occurrences starting at the positions of `starts` cover.
template <std::size_t N>
constexpr std::uint64_t coveredBy(std::uint64_t starts) {
    std::uint64_t covered = starts;
    std::size_t span = 1;
    for (; span * 2 <= N; span *= 2) covered |= covered << span;
    if (span < N) covered |= covered << (N - span);
    return covered;
}
static_assert(coveredBy<9>(1) == 0x1FF && coveredBy<9>(std::uint64_t{1} << 60) >> 60 == 0xF);

// Copies `count` units from `from` to `at` and returns the end of the copy. A run of at most
// kChunk units is copied as a whole chunk when both texts have room for it, and whatever is
// written next overwrites the excess: between occurrences of a word the runs are short.
template <std::size_t kChunk, typename CodeUnit>
CodeUnit* copyRun(const CodeUnit* from, std::size_t count, const CodeUnit* fromEnd, CodeUnit* at,
                  const CodeUnit* atEnd) {
    constexpr auto kRoom = static_cast<std::ptrdiff_t>(kChunk);
    if (count <= kChunk && fromEnd - from >= kRoom && atEnd - at >= kRoom) {
        std::memcpy(at, from, kChunk * sizeof(CodeUnit));
        return at + count;
    }
    return std::copy(from, from + count, at);
}

// How far a copy of a text without a word has come: the position its search goes on from (the
// units before it are written or taken out, but for an occurrence that reaches past it, and
// none is written before the first occurrence is found), the end of the last occurrence found
// (0 while none is), and how many units it has written.
struct WordCopy {
    std::size_t next = 0;
    std::size_t done = 0;
    std::size_t written = 0;
};

// Goes on with `copy` of `s` without `word` into `out`, as far as the room up to out + room
// lasts; returns whether the copy is complete. One that stops for room stands as it was before
// the first block or run that did not fit. A block kernel copies each block of UTF-8 text by
// the runs of positions that no occurrence covers: a block that none covers is one run, and one
// that they cover entirely costs nothing more than its search.
template <typename Kernel, typename CodeUnit, std::size_t N>
bool copyWithoutWord(std::basic_string_view<CodeUnit> s, const CodeUnit (&word)[N], WordCopy& copy,
                     CodeUnit* const out, const std::size_t room) {
    constexpr std::size_t kRun = 32 / sizeof(CodeUnit);
    const CodeUnit* const text = s.data();
    const CodeUnit* const textEnd = text + s.size();
    CodeUnit* const end = out + room;
    CodeUnit* at = out + copy.written;
    std::size_t i = copy.next;
    std::size_t done = copy.done;
    const auto stop = [&](std::size_t next) {
        copy = {next, done, static_cast<std::size_t>(at - out)};
        return false;
    };
    if constexpr (Kernel::kBlocks && std::is_same_v<CodeUnit, char>) {
        const auto units = Kernel::wordUnits(word);
        for (; i + kBlockSize + N - 1 <= s.size(); i += kBlockSize) {
            const std::uint64_t starts = Kernel::wordStarts(text + i, units);
            // Up to the first occurrence the text is its own copy: nothing is written until
            // one is found, and then all the blocks before it at once.
            if (done == 0 && starts == 0) continue;
            const std::size_t before = done == 0 ? i : 0;
            std::uint64_t kept = ~coveredBy<N>(starts);
            // An occurrence from the block before can reach into this one.
            if (done > i) kept &= ~std::uint64_t{0} << (done - i);
            if (static_cast<std::size_t>(end - at) < before + bitCount(kept)) return stop(i);
            at = std::copy(text, text + before, at);
            if (starts != 0) {
                done = i + static_cast<std::size_t>(63 - std::countl_zero(starts)) + N;
            }
            if (kept == 0) continue;
            if constexpr (requires { Kernel::keepBytes(text, kept, at); }) {
                if (end - at >= std::ptrdiff_t{kBlockSize}) {
                    Kernel::keepBytes(text + i, kept, at);
                    at += bitCount(kept);
                    continue;
                }
            }
            // Away from the ends of both texts, every run is copied as one or two whole chunks
            // from its start.
            const bool roomy =
                i + 2 * kBlockSize <= s.size() && end - at >= std::ptrdiff_t{2 * kBlockSize};
            while (kept != 0) {
                // Adding the lowest bit of the lowest run of kept positions carries through
                // the run: the result's lowest bit is where the run ends (none past the block).
                const std::uint64_t next = kept + (kept & (~kept + 1));
                const auto first = static_cast<std::size_t>(std::countr_zero(kept));
                const auto last = static_cast<std::size_t>(std::countr_zero(next));
                if (roomy) {
                    std::memcpy(at, text + i + first, kRun);
                    if (last - first > kRun) std::memcpy(at + kRun, text + i + first + kRun, kRun);
                    at += last - first;
                } else {
                    at = copyRun<kRun>(text + i + first, last - first, textEnd, at, end);
                }
                kept &= next;
            }
        }
    }
    if (done != 0) done = std::max(done, i);
    const std::basic_string_view<CodeUnit> w(word, N);
    for (std::size_t start = s.find(w, i); start != s.npos; start = s.find(w, start + N)) {
        if (static_cast<std::size_t>(end - at) < start - done) return stop(done);
        at = copyRun<kRun>(text + done, start - done, textEnd, at, end);
        done = start + N;
    }
    if (done == 0) {
        copy = {s.size(), 0, 0};
        return true;
    }
    if (static_cast<std::size_t>(end - at) < s.size() - done) return stop(done);
    at = std::copy(text + done, textEnd, at);
    copy = {s.size(), done, static_cast<std::size_t>(at - out)};
    return true;
}

// `s` with every occurrence of `word` taken out, written into `out`. A reused buffer is
// written in one pass as far as its room lasts, as the other texts of a reused composer are;
// when it lacks room, the occurrences in the rest are counted and the buffer grows to the
// result's exact size at once, so that it is never larger than the longest result it held.
// Returns false, and `out` holds nothing to read, when `s` holds no occurrence.
template <typename CodeUnit, std::size_t N>
bool withoutWord(std::basic_string_view<CodeUnit> s, const CodeUnit (&word)[N],
                 std::basic_string<CodeUnit>& out) {
    // A short text, as most select lists are, is searched once, which tells that it holds no
    // occurrence more cheaply than the copy below.
    if (s.size() < 64 && s.find(std::basic_string_view<CodeUnit>(word, N)) == s.npos) return false;
    return dispatch<CodeUnit>([&]<typename Kernel>() {
        WordCopy copy;
        // A short text is known to hold an occurrence by now.
        if (s.size() >= 64) copy.next = firstWordSearch<Kernel>(s, word);
        if (copy.next == s.npos) return false;
        out.resize(out.capacity());
        if (!copyWithoutWord<Kernel>(s, word, copy, out.data(), out.size())) {
            // What is not written yet: nothing before the first occurrence is.
            const std::size_t from = copy.done == 0 ? 0 : std::max(copy.next, copy.done);
            const std::size_t count = countWord<Kernel>(s.substr(copy.next), word);
            if (count == 0 && copy.done == 0) return false;
            out.resize(copy.written);
            out.resize(copy.written + (s.size() - from) - count * N);
            copyWithoutWord<Kernel>(s, word, copy, out.data(), out.size());
        }
        out.resize(copy.written);
        return copy.done != 0;
    });
}

}  // namespace tessary::text
