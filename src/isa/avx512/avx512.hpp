#pragma once

// The AVX-512 kernel: one vector per block, each comparison straight into a 64-bit mask.
// Compiled into every x86 build through target attributes, and run only where the CPU has its
// instruction sets.

#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "isa/avx2/avx2.hpp"
#include "isa/kernel.hpp"
#include "isa/letters.hpp"
#include "isa/splats.hpp"
#include "text/chars.hpp"

namespace tessary {

// Every function of the kernel is compiled for this list, and a CPU must have all of it (and
// what it implies) before the kernel runs: byte comparisons into masks need AVX512BW, the
// lookup of a byte in a table of 128 entries VBMI, and the parity and the walk the sets the
// AVX2 kernel needs for the same work.
#define TESSARY_AVX512_TARGET "avx512bw,avx512vbmi,bmi,bmi2,pclmul"
#define TESSARY_AVX512 [[gnu::target(TESSARY_AVX512_TARGET)]]

struct Avx512 {
    static constexpr ScanPath kPath = ScanPath::Avx512;
    static constexpr CpuFeatures kFeatures = targetFeatures(TESSARY_AVX512_TARGET);
    static constexpr bool kBlocks = true;

    // As Avx2::run: everything the job calls is inlined into code of this kernel's target.
    template <typename Job>
    [[gnu::target(TESSARY_AVX512_TARGET), gnu::flatten]] static auto run(Job& job) {
        return job.template operator()<Avx512>();
    }

    using V = __m512i;
    static constexpr int kLanes = 1;
    static_assert(sizeof(V) == kBlockSize);

    // A comparison gives its mask, bit k for byte k, so `bits` has nothing left to do.
    using Mask = __mmask64;

    TESSARY_AVX512 static V splat(int c) { return _mm512_loadu_si512(splatOf<sizeof(V)>(c)); }
    TESSARY_AVX512 static Mask equal(V v, int c) { return _mm512_cmpeq_epi8_mask(v, splat(c)); }
    TESSARY_AVX512 static std::uint64_t bits(Mask m) { return m; }
    TESSARY_AVX512 static Mask both(Mask a, Mask b) { return a & b; }
    TESSARY_AVX512 static V load(const char* p) { return _mm512_loadu_si512(p); }
    // `at` is aligned to the vector.
    TESSARY_AVX512 static void stream(char* at, V v) {
        _mm512_stream_si512(reinterpret_cast<V*>(at), v);
    }
    TESSARY_AVX512 static void fence() { _mm_sfence(); }

    // What each byte below 0x80 is, as bits: kName for the name characters of
    // text::isNameChar, and for a fixed letter set kPlace << k for a letter, either case, that
    // the scan tests at place k of a word. Every byte from 0x80 up is a name character and no
    // letter, which the lookup does not see: it reads the low seven bits only.
    static constexpr int kName = 1;
    static constexpr int kPlace = 2;

    template <typename Letters>
    static constexpr std::array<char, 128> asciiTable() {
        for (unsigned u = 0x80; u < 0x100; ++u) {
            if (!text::isNameChar(static_cast<char>(u))) throw "a byte from 0x80 up is no name";
        }
        std::array<char, 128> t{};
        for (unsigned u = 0; u < t.size(); ++u) {
            if (text::isNameChar(static_cast<char>(u))) t[u] = kName;
        }
        if constexpr (Letters::kFixed) {
            for (std::size_t k = 0; k < kTestedLetters; ++k) {
                for (unsigned letter = 0; letter < 26; ++letter) {
                    if ((Letters::kSets[k] >> letter & 1u) == 0) continue;
                    for (const unsigned byte : {'A' + letter, 'a' + letter}) {
                        t[byte] = static_cast<char>(t[byte] | kPlace << k);
                    }
                }
            }
        }
        return t;
    }

    // As Sse2::letterMasks, from one lookup of each byte in a table of 128 entries; a test of
    // the entries' bits within the ASCII bytes gives each mask.
    template <typename Letters>
    TESSARY_AVX512 static LetterMasks letterMasks(V v, const Letters& letters) {
        alignas(64) static constexpr std::array<char, 128> kTable = asciiTable<Letters>();
        const V entries =
            _mm512_permutex2var_epi8(load(kTable.data()), v, load(kTable.data() + 64));
        const Mask ascii = _mm512_testn_epi8_mask(v, splat(0x80));
        LetterMasks m;
        m.notName = _mm512_mask_testn_epi8_mask(ascii, entries, splat(kName));
        if constexpr (Letters::kFixed) {
            m.first = _mm512_mask_test_epi8_mask(ascii, entries, splat(kPlace));
            m.second = _mm512_mask_test_epi8_mask(ascii, entries, splat(kPlace << 1));
            m.third = _mm512_mask_test_epi8_mask(ascii, entries, splat(kPlace << 2));
        } else {
            const V lowered = _mm512_or_si512(v, splat(0x20));
            m.first = equal(lowered, letters.lower[0]);
            m.second = equal(lowered, letters.lower[1]);
            m.third = equal(lowered, letters.lower[2]);
        }
        return m;
    }

    // The AVX2 kernel's, whose target this one's includes: a multiplication of one 64-bit mask
    // gains nothing from wider vectors.
    TESSARY_AVX512 static std::uint64_t prefixParity(std::uint64_t x) {
        return Avx2::prefixParity(x);
    }

#define TESSARY_ISA_TARGET TESSARY_AVX512
#include "isa/block_classify.inc"
#include "isa/searches.inc"
#include "isa/stream_copy.inc"
#undef TESSARY_ISA_TARGET
#undef TESSARY_AVX512
};
static_assert(BlockKernel<Avx512>);

}  // namespace tessary

#endif
