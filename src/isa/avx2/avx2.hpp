#pragma once

// The AVX2 kernel: thirty-two bytes per vector, two vectors per block. Compiled into every x86
// build through target attributes, and run only where the CPU has its instruction sets.

#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

#include <array>
#include <cstddef>
#include <cstdint>

#include "isa/kernel.hpp"
#include "isa/letters.hpp"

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

    using V = __m256i;
    static constexpr int kLanes = 2;

    TESSARY_AVX2 static V splat(int c) { return _mm256_set1_epi8(static_cast<char>(c)); }
    TESSARY_AVX2 static V lower(V v) { return _mm256_or_si256(v, splat(0x20)); }
    TESSARY_AVX2 static V equal(V v, int c) { return _mm256_cmpeq_epi8(v, splat(c)); }
    TESSARY_AVX2 static std::uint64_t bits(V v) {
        return static_cast<std::uint32_t>(_mm256_movemask_epi8(v));
    }
    TESSARY_AVX2 static V load(const char* p) {
        return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    }

    // As Sse2::nameChars, by looking up the low and the high half of each byte in two tables
    // and combining the two entries: each bit of an entry stands for one rectangle of the byte
    // values (a range of high halves by a range of low halves) whose bytes are name characters.
    static constexpr std::array<std::array<char, 16>, 2> nameTables() {
        enum : int {
            kDigit = 1,
            kPunctuation = 2,
            kUnderscore = 4,
            kAToO = 8,
            kPToZ = 16,
            kHigh = 32
        };
        std::array<std::array<char, 16>, 2> t{};
        for (int half = 0; half < 16; ++half) {
            int low = kHigh;
            if (half <= 9) low |= kDigit;
            if (half == 0x1 || half == 0x4 || half == 0xE) low |= kPunctuation;
            if (half == 0xF) low |= kUnderscore;
            if (half >= 0x1) low |= kAToO;
            if (half <= 0xA) low |= kPToZ;
            int high = half >= 8 ? kHigh : 0;
            if (half == 2) high |= kPunctuation;
            if (half == 3) high |= kDigit;
            if (half == 4 || half == 6) high |= kAToO;
            if (half == 5) high |= kPToZ | kUnderscore;
            if (half == 7) high |= kPToZ;
            t[0][static_cast<std::size_t>(half)] = static_cast<char>(low);
            t[1][static_cast<std::size_t>(half)] = static_cast<char>(high);
        }
        return t;
    }
    TESSARY_AVX2 static V nameChars(V v) {
        static constexpr std::array<std::array<char, 16>, 2> kTables = nameTables();
        const V lowTable = _mm256_broadcastsi128_si256(
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(kTables[0].data())));
        const V highTable = _mm256_broadcastsi128_si256(
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(kTables[1].data())));
        const V nibble = splat(0x0F);
        const V low = _mm256_shuffle_epi8(lowTable, _mm256_and_si256(v, nibble));
        const V high =
            _mm256_shuffle_epi8(highTable, _mm256_and_si256(_mm256_srli_epi16(v, 4), nibble));
        const V none = _mm256_cmpeq_epi8(_mm256_and_si256(low, high), _mm256_setzero_si256());
        return _mm256_xor_si256(none, splat(-1));
    }

    // As Sse2::lettersIn. A fixed set is looked up by the low half of each byte in two tables,
    // one for 0x60-0x6F and one for 0x70-0x7F, whose entries have bit k set for a letter tested
    // at position k: one lookup answers all three positions.
    template <typename Letters>
    static constexpr std::array<char, 32> letterTable() {
        std::array<char, 32> table{};
        for (std::size_t k = 0; k < kTestedLetters; ++k) {
            const LetterRuns& r = Letters::kRuns[k];
            for (std::size_t i = 0; i < r.count; ++i) {
                for (int letter = r.runs[i].first; letter < r.runs[i].first + r.runs[i].length;
                     ++letter) {
                    table[static_cast<std::size_t>(0x01 + letter)] |= static_cast<char>(1 << k);
                }
            }
        }
        return table;
    }
    template <typename Letters>
    TESSARY_AVX2 static V lettersIn(V lowered, const Letters& letters, int k) {
        if constexpr (Letters::kFixed) {
            static constexpr std::array<char, 32> kTable = letterTable<Letters>();
            const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kTable.data()));
            const __m128i high =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(kTable.data() + 16));
            const V high6 = _mm256_cmpeq_epi8(_mm256_and_si256(lowered, splat(0xF0)), splat(0x60));
            const V high7 = _mm256_cmpeq_epi8(_mm256_and_si256(lowered, splat(0xF0)), splat(0x70));
            const V classes = _mm256_or_si256(
                _mm256_and_si256(_mm256_shuffle_epi8(_mm256_broadcastsi128_si256(low), lowered),
                                 high6),
                _mm256_and_si256(_mm256_shuffle_epi8(_mm256_broadcastsi128_si256(high), lowered),
                                 high7));
            const V bit = splat(1 << k);
            return _mm256_cmpeq_epi8(_mm256_and_si256(classes, bit), bit);
        } else {
            return equal(lowered, letters.lower[static_cast<std::size_t>(k)]);
        }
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

#define TESSARY_ISA_TARGET TESSARY_AVX2
#include "isa/block_classify.inc"
#include "isa/searches.inc"
#undef TESSARY_ISA_TARGET
#undef TESSARY_AVX2
};
static_assert(BlockKernel<Avx2>);

}  // namespace tessary

#endif
