#pragma once

// The SSE2 kernel: sixteen bytes per vector, four vectors per block.

#if defined(__SSE2__)

#include <emmintrin.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "isa/kernel.hpp"
#include "isa/letters.hpp"

namespace tessary {

// Compiled only where SSE2 is the baseline, so only the entry needs to name the target; that
// keeps it checked at run time like any other kernel.
#define TESSARY_SSE2_TARGET "sse2"

struct Sse2 {
    static constexpr ScanPath kPath = ScanPath::Sse2;
    static constexpr CpuFeatures kFeatures = targetFeatures(TESSARY_SSE2_TARGET);
    static constexpr bool kBlocks = true;

    template <typename Job>
    [[gnu::target(TESSARY_SSE2_TARGET)]] static auto run(Job& job) {
        return job.template operator()<Sse2>();
    }
    // As Avx2::runOutOfLine.
    template <typename Job, typename... Args>
    [[gnu::target(TESSARY_SSE2_TARGET), gnu::noinline]] static auto runOutOfLine(Job job,
                                                                                 Args... args) {
        return job.template operator()<Sse2>(args...);
    }

    using V = __m128i;
    static constexpr int kLanes = 4;

    static V splat(int c) { return _mm_set1_epi8(static_cast<char>(c)); }
    static V lower(V v) { return _mm_or_si128(v, splat(0x20)); }
    static V equal(V v, int c) { return _mm_cmpeq_epi8(v, splat(c)); }
    static V equal(V a, V b) { return _mm_cmpeq_epi8(a, b); }
    static V broadcast(char c) { return _mm_set1_epi8(c); }
    // Bytes from `first` to `first + length - 1`: moved to the bottom of the signed bytes, as
    // SSE2 compares signed bytes only.
    static V inRange(V v, int first, int length) {
        return _mm_cmplt_epi8(_mm_add_epi8(v, splat(0x80 - first)), splat(-128 + length));
    }
    static V either(V a, V b) { return _mm_or_si128(a, b); }
    static V negative(V v) { return _mm_cmplt_epi8(v, _mm_setzero_si128()); }
    // The units of a non-ASCII character, and the digits.
    static V nonAscii(V v) { return negative(v); }
    static V digits(V v) { return inRange(v, '0', 10); }
    static std::uint64_t bits(V v) { return static_cast<std::uint16_t>(_mm_movemask_epi8(v)); }
    static V load(const char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
    // `at` is aligned to the vector.
    static void stream(char* at, V v) { _mm_stream_si128(reinterpret_cast<V*>(at), v); }
    static void fence() { _mm_sfence(); }

    // Letters, digits, "_", "$", ".", "!", and every byte of a non-ASCII character.
    static V nameChars(V v) {
        const V letters = inRange(lower(v), 'a', 26);
        const V digits = inRange(v, '0', 10);
        const V punctuation =
            either(either(equal(v, '_'), equal(v, '$')), either(equal(v, '.'), equal(v, '!')));
        return either(either(letters, digits), either(negative(v), punctuation));
    }

    // The bytes, folded to lower case, that hold a letter the scan tests at position `k` of a
    // word: a range test for each run of consecutive letters.
    template <typename Letters>
    static V lettersIn(V lowered, const Letters& letters, int k) {
        if constexpr (Letters::kFixed) {
            const LetterRuns& r = Letters::kRuns[static_cast<std::size_t>(k)];
            V m = equal(lowered, 0);
#pragma GCC unroll 13
            for (std::size_t i = 0; i < r.count; ++i) {
                m = either(m, inRange(lowered, 'a' + r.runs[i].first, r.runs[i].length));
            }
            return m;
        } else {
            return equal(lowered, letters.lower[static_cast<std::size_t>(k)]);
        }
    }

    // The letters of each place, and the name characters, of the bytes of `v`.
    template <typename Letters>
    static LetterMasks letterMasks(V v, const Letters& letters) {
        const V lowered = lower(v);
        return {bits(lettersIn(lowered, letters, 0)), bits(lettersIn(lowered, letters, 1)),
                bits(lettersIn(lowered, letters, 2)), bits(nameChars(v)) ^ 0xFFFFu};
    }

    // Bit k of the result is the parity of bits 0 to k of `x`.
    static constexpr std::uint64_t prefixParity(std::uint64_t x) {
        for (unsigned shift = 1; shift < 64; shift *= 2) x ^= x << shift;
        return x;
    }

    // The bytes set in both.
    static V both(V a, V b) {
        return _mm_and_si128(a, b);
    }

#define TESSARY_ISA_TARGET
#include "isa/block_classify.inc"
#include "isa/searches.inc"
#include "isa/stream_copy.inc"
#undef TESSARY_ISA_TARGET
};
static_assert(BlockKernel<Sse2>);

}  // namespace tessary

#endif
