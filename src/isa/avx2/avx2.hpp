#pragma once

// The AVX2 kernel: thirty-two bytes per vector, two vectors per block. Compiled into every x86
// build through target attributes, and run only where the CPU has its instruction sets.

#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "isa/kernel.hpp"
#include "isa/letters.hpp"
#include "isa/paren_runs.hpp"
#include "isa/splats.hpp"
#include "text/chars.hpp"

namespace tessary {

// Every function of the kernel is compiled for this list, and a CPU must have all of it (and
// what it implies) before the kernel runs. The bit manipulation sets are worth their check:
// without them the walk over each block's bits takes 2-4 % more instructions on text full of
// words or quotes. LZCNT is not: it would shorten one bit scan per block of terminators.
#define TESSARY_AVX2_TARGET "avx2,bmi,bmi2,pclmul"
#define TESSARY_AVX2 [[gnu::target(TESSARY_AVX2_TARGET)]]

struct Avx2 {
    static constexpr ScanPath kPath = ScanPath::Avx2;
    static constexpr CpuFeatures kFeatures = targetFeatures(TESSARY_AVX2_TARGET);
    static constexpr bool kBlocks = true;

    // Everything the job calls is inlined into it, the visitor's keyword matching included, so
    // that no vector crosses into a function of the default target.
    template <typename Job>
    [[gnu::target(TESSARY_AVX2_TARGET), gnu::flatten]] static auto run(Job& job) {
        return job.template operator()<Avx2>();
    }
    // As run, for a job called out of line from the walk with `args`: a loop of its own that
    // would crowd the walk's registers, compiled once for the kernel's target all the same.
    template <typename Job, typename... Args>
    [[gnu::target(TESSARY_AVX2_TARGET), gnu::flatten, gnu::noinline]] static auto runOutOfLine(
        Job job, Args... args) {
        return job.template operator()<Avx2>(args...);
    }

    using V = __m256i;
    static constexpr int kLanes = 2;

    TESSARY_AVX2 static V splat(int c) {
        return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(splatOf<sizeof(V)>(c)));
    }
    TESSARY_AVX2 static V lower(V v) { return _mm256_or_si256(v, splat(0x20)); }
    TESSARY_AVX2 static V equal(V v, int c) { return _mm256_cmpeq_epi8(v, splat(c)); }
    TESSARY_AVX2 static V equal(V a, V b) { return _mm256_cmpeq_epi8(a, b); }
    // A value across a vector, built from a register: for a value that stays in one through a
    // loop, where a load from the table would be repeated after every store.
    TESSARY_AVX2 static V broadcast(char c) { return _mm256_set1_epi8(c); }
    // The units of a non-ASCII character, and the digits (signed comparisons, under which those
    // units are below every ASCII one).
    TESSARY_AVX2 static V nonAscii(V v) { return _mm256_cmpgt_epi8(_mm256_setzero_si256(), v); }
    TESSARY_AVX2 static V digits(V v) {
        return _mm256_and_si256(_mm256_cmpgt_epi8(v, splat('0' - 1)),
                                _mm256_cmpgt_epi8(splat('9' + 1), v));
    }
    TESSARY_AVX2 static std::uint64_t bits(V v) {
        return static_cast<std::uint32_t>(_mm256_movemask_epi8(v));
    }
    TESSARY_AVX2 static V load(const char* p) {
        return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    }
    // `at` is aligned to the vector.
    TESSARY_AVX2 static void stream(char* at, V v) {
        _mm256_stream_si256(reinterpret_cast<V*>(at), v);
    }
    TESSARY_AVX2 static void fence() { _mm_sfence(); }

    // A set of byte values as two tables of sixteen entries, looked up by the low and by the
    // high half of each byte: byte 16h + l is in set b when bit b of both low[l] and high[h]
    // is set, so one pair of lookups answers for up to eight sets at once.
    struct HalfTables {
        std::array<char, 16> low{};
        std::array<char, 16> high{};
    };

    // The name characters of text::isNameChar. The high halves that share their low halves
    // share a bit; a rule that needed more than eight such groups stops the build.
    static constexpr HalfTables nameTables() {
        HalfTables t;
        std::array<unsigned, 8> groups{};
        std::size_t count = 0;
        for (unsigned high = 0; high < 16; ++high) {
            unsigned lows = 0;
            for (unsigned low = 0; low < 16; ++low) {
                if (text::isNameChar(static_cast<char>(16 * high + low))) lows |= 1u << low;
            }
            if (lows == 0) continue;
            std::size_t g = 0;
            while (g < count && groups[g] != lows) ++g;
            if (g == count) {
                if (count == groups.size()) throw "the name characters need more than eight bits";
                groups[count++] = lows;
            }
            t.high[high] = static_cast<char>(t.high[high] | 1 << g);
            for (unsigned low = 0; low < 16; ++low) {
                if ((lows >> low & 1u) != 0) t.low[low] = static_cast<char>(t.low[low] | 1 << g);
            }
        }
        return t;
    }

    // A fixed letter set's tests at all three places of a word in one pair of lookups: the
    // letters of place k have bit 7 - 2k when they lie in A-O (high half 4, or 6 in lower case)
    // and bit 6 - 2k when in P-Z (5 or 7).
    template <typename Letters>
    static constexpr HalfTables letterTables() {
        HalfTables t;
        for (std::size_t k = 0; k < kTestedLetters; ++k) {
            for (unsigned letter = 0; letter < 26; ++letter) {
                if ((Letters::kSets[k] >> letter & 1u) == 0) continue;
                const unsigned byte = 'A' + letter;
                const unsigned bit = 7 - 2 * k - (byte >> 4) + 4;
                t.low[byte & 15u] = static_cast<char>(t.low[byte & 15u] | 1 << bit);
                for (const unsigned high : {byte >> 4, (byte | 0x20u) >> 4}) {
                    t.high[high] = static_cast<char>(t.high[high] | 1 << bit);
                }
            }
        }
        return t;
    }

    TESSARY_AVX2 static V lookUp(const HalfTables& t, V low, V high) {
        const V lows = _mm256_broadcastsi128_si256(
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(t.low.data())));
        const V highs = _mm256_broadcastsi128_si256(
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(t.high.data())));
        return _mm256_and_si256(_mm256_shuffle_epi8(lows, low), _mm256_shuffle_epi8(highs, high));
    }

    // As Sse2::letterMasks. Both halves of each byte are looked up once, for the name
    // characters and, with a fixed set, for the letters of all three places; the two bits of a
    // place are folded into its odd bit, which a shift brings to the top for the mask.
    template <typename Letters>
    TESSARY_AVX2 static LetterMasks letterMasks(V v, const Letters& letters) {
        static constexpr HalfTables kNames = nameTables();
        const V nibble = splat(0x0F);
        const V low = _mm256_and_si256(v, nibble);
        const V high = _mm256_and_si256(_mm256_srli_epi16(v, 4), nibble);
        LetterMasks m;
        m.notName = bits(_mm256_cmpeq_epi8(lookUp(kNames, low, high), _mm256_setzero_si256()));
        if constexpr (Letters::kFixed) {
            static constexpr HalfTables kLetters = letterTables<Letters>();
            const V places = lookUp(kLetters, low, high);
            // The shift moves bit 7 of every other byte into bit 0 of the next, which no place
            // uses.
            const V folded = _mm256_or_si256(places, _mm256_slli_epi16(places, 1));
            m.first = bits(folded);
            m.second = bits(_mm256_slli_epi16(folded, 2));
            m.third = bits(_mm256_slli_epi16(folded, 4));
        } else {
            const V lowered = lower(v);
            m.first = bits(equal(lowered, letters.lower[0]));
            m.second = bits(equal(lowered, letters.lower[1]));
            m.third = bits(equal(lowered, letters.lower[2]));
        }
        return m;
    }

    // As Sse2::prefixParity: a carry-less multiplication by all ones is the running parity.
    TESSARY_AVX2 static std::uint64_t prefixParity(std::uint64_t x) {
        const __m128i product = _mm_clmulepi64_si128(_mm_set_epi64x(0, static_cast<long long>(x)),
                                                     _mm_set1_epi8(-1), 0);
        // Through memory rather than _mm_cvtsi128_si64, which 32-bit targets lack.
        std::uint64_t low;
        _mm_storel_epi64(reinterpret_cast<__m128i*>(&low), product);
        return low;
    }

    // The bytes set in both.
    TESSARY_AVX2 static V both(V a, V b) { return _mm256_and_si256(a, b); }

    // For each set of eight positions, as bits, the positions in order: the shuffle that packs
    // the bytes at those positions of eight to the start.
    static constexpr std::array<std::array<char, 8>, 256> packShuffles() {
        std::array<std::array<char, 8>, 256> t{};
        for (unsigned set = 0; set < t.size(); ++set) {
            unsigned n = 0;
            for (unsigned k = 0; k < 8; ++k) {
                if ((set >> k & 1u) != 0) t[set][n++] = static_cast<char>(k);
            }
        }
        return t;
    }

    // As Avx512::keepBytes, eight positions at a time, each eight packed by a shuffle looked up
    // by their bits; a block kept whole is copied as it is.
    TESSARY_AVX2 static void keepBytes(const char* from, std::uint64_t kept, char* to) {
        alignas(64) static constexpr std::array<std::array<char, 8>, 256> kShuffles =
            packShuffles();
        if (kept == ~std::uint64_t{0}) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), load(from));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + 32), load(from + 32));
            return;
        }
        const __m128i upper = _mm_set_epi32(0x08080808, 0x08080808, 0, 0);
#pragma GCC unroll 4
        for (int k = 0; k < 4; ++k) {
            const auto low = static_cast<unsigned>(kept >> 16 * k & 0xFFu);
            const auto high = static_cast<unsigned>(kept >> (16 * k + 8) & 0xFFu);
            const __m128i shuffle = _mm_add_epi8(
                _mm_unpacklo_epi64(
                    _mm_loadl_epi64(reinterpret_cast<const __m128i*>(kShuffles[low].data())),
                    _mm_loadl_epi64(reinterpret_cast<const __m128i*>(kShuffles[high].data()))),
                upper);
            const __m128i packed = _mm_shuffle_epi8(
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 16 * k)), shuffle);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(to), packed);
            to += _mm_popcnt_u32(low);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(to), _mm_unpackhi_epi64(packed, packed));
            to += _mm_popcnt_u32(high);
        }
    }

    // The bits of `x` at the set bits of `mask`, packed to the bottom, and the bottom bits of `x`
    // spread to the set bits of `mask`; in halves on 32-bit targets, which have the instructions
    // for 32 bits only.
    TESSARY_AVX2 static std::uint64_t gather(std::uint64_t x, std::uint64_t mask) {
#if defined(__x86_64__)
        return _pext_u64(x, mask);
#else
        const auto low = static_cast<std::uint32_t>(mask);
        return _pext_u32(static_cast<std::uint32_t>(x), low) |
               std::uint64_t{_pext_u32(static_cast<std::uint32_t>(x >> 32),
                                       static_cast<std::uint32_t>(mask >> 32))}
                   << __builtin_popcount(low);
#endif
    }
    TESSARY_AVX2 static std::uint64_t deposit(std::uint64_t x, std::uint64_t mask) {
#if defined(__x86_64__)
        return _pdep_u64(x, mask);
#else
        const auto low = static_cast<std::uint32_t>(mask);
        return _pdep_u32(static_cast<std::uint32_t>(x), low) |
               std::uint64_t{_pdep_u32(static_cast<std::uint32_t>(x >> __builtin_popcount(low)),
                                       static_cast<std::uint32_t>(mask >> 32))}
                   << 32;
#endif
    }

    // How far the parentheses of a block on their own go below its start (the ")" that find
    // none of the block's own "(" open), from the block's entry in blocks::kParenRuns, for a
    // block with at most blocks::kLookedUpParens of them; for any other, false. The depth after
    // the block then waits on the one before it for a maximum and a sum only.
    TESSARY_AVX2 static bool parenDrops(std::uint64_t opens, std::uint64_t closes,
                                        std::size_t& drops) {
        const std::uint64_t parens = opens | closes;
        const auto count = static_cast<unsigned>(__builtin_popcountll(parens));
        if (count > blocks::kLookedUpParens) return false;
        drops = blocks::kParenRuns[(std::size_t{1} << count) | gather(opens, parens)] >>
                blocks::kDropsShift;
        return true;
    }

    // blocks::atDepthZero without a walk or a branch on the parentheses, for a block with at
    // most blocks::kLookedUpParens of them and at most kLookedUpDepth open before it (`depth`);
    // for any other, false. The block's entry in blocks::kParenRuns tells which of the
    // stretches between its parentheses are at depth 0; the units at depth 0 run from each
    // parenthesis (or the block's start) after which such a stretch begins up to the next after
    // which one ends, a subtraction of the two once they are spread to the parentheses' places.
    // A flag and an out parameter rather than an optional, which GCC passes through memory in
    // pieces and reads back whole, a store that cannot be forwarded, in every block.
    TESSARY_AVX2 static bool depthZero(std::uint64_t opens, std::uint64_t closes,
                                       std::size_t& depth, std::uint64_t& zero) {
        const std::uint64_t parens = opens | closes;
        const auto count = static_cast<unsigned>(__builtin_popcountll(parens));
        const std::size_t before = depth;
        if (static_cast<int>(count > blocks::kLookedUpParens) |
            static_cast<int>(before > blocks::kLookedUpDepth)) {
            return false;
        }
        const std::uint32_t entry =
            blocks::kParenRuns[(std::size_t{1} << count) | gather(opens, parens)];
        const std::uint64_t atZero =
            entry >> (blocks::kSegmentBits * before) & ((1u << blocks::kSegmentBits) - 1);
        const std::uint64_t begins = atZero & ~(atZero << 1);
        const std::uint64_t ends = ~atZero & (atZero << 1);
        const std::uint64_t from = (begins & 1u) | deposit(begins >> 1, parens);
        const std::uint64_t to = deposit(ends >> 1, parens);
        const std::size_t drops = entry >> blocks::kDropsShift;
        // The builtin, expanded in this function, is the instruction; std::popcount, compiled
        // outside the kernel's target when not inlined, calls the compiler's runtime.
        depth = (before > drops ? before : drops) +
                static_cast<std::size_t>(__builtin_popcountll(opens)) -
                static_cast<std::size_t>(__builtin_popcountll(closes));
        zero = to - from;
        return true;
    }

#define TESSARY_ISA_TARGET TESSARY_AVX2
#include "isa/block_classify.inc"
#include "isa/searches.inc"
#include "isa/stream_copy.inc"
#undef TESSARY_ISA_TARGET
#undef TESSARY_AVX2
};
static_assert(BlockKernel<Avx2>);

}  // namespace tessary

#endif
