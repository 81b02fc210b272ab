#pragma once

// The AVX-512 kernel: one vector per block, each comparison straight into a 64-bit mask.
// Compiled into every x86 build through target attributes, and run only where the CPU has its
// instruction sets.

#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

#include <algorithm>
#include <array>
#include <bit>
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
// lookup of a byte in a table of 128 entries VBMI, the packing of a block's kept bytes in
// SQLSelect's reading VBMI2, and the parity and the walk the sets the AVX2 kernel needs for the
// same work.
#define TESSARY_AVX512_TARGET "avx512bw,avx512vbmi,avx512vbmi2,bmi,bmi2,pclmul"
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
    // As Avx2::runOutOfLine.
    template <typename Job, typename... Args>
    [[gnu::target(TESSARY_AVX512_TARGET), gnu::flatten, gnu::noinline]] static auto runOutOfLine(
        Job job, Args... args) {
        return job.template operator()<Avx512>(args...);
    }

    using V = __m512i;
    static constexpr int kLanes = 1;
    static_assert(sizeof(V) == kBlockSize);

    // A comparison gives its mask, bit k for byte k, so `bits` has nothing left to do.
    using Mask = __mmask64;

    TESSARY_AVX512 static V splat(int c) { return _mm512_loadu_si512(splatOf<sizeof(V)>(c)); }
    TESSARY_AVX512 static Mask equal(V v, int c) { return _mm512_cmpeq_epi8_mask(v, splat(c)); }
    TESSARY_AVX512 static Mask equal(V a, V b) { return _mm512_cmpeq_epi8_mask(a, b); }
    // A value across a vector, built from a register: for a value that stays in one through a
    // loop, where a load from the table would be repeated after every store.
    TESSARY_AVX512 static V broadcast(char c) { return _mm512_set1_epi8(c); }
    // The units of a non-ASCII character, and the digits.
    TESSARY_AVX512 static Mask nonAscii(V v) { return _mm512_movepi8_mask(v); }
    TESSARY_AVX512 static Mask digits(V v) {
        return _mm512_cmplt_epu8_mask(_mm512_sub_epi8(v, splat('0')), splat(10));
    }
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

    // For each shift by 2^k bytes towards the top, the position each byte is taken from.
    static constexpr std::array<std::array<char, 64>, 6> shiftIndices() {
        std::array<std::array<char, 64>, 6> t{};
        for (std::size_t k = 0; k < t.size(); ++k) {
            for (std::size_t i = 0; i < 64; ++i) {
                t[k][i] = static_cast<char>((i - (std::size_t{1} << k)) & 63);
            }
        }
        return t;
    }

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

    // For a fixed set, its pairs of first and second letters (PairBits) by byte, either case:
    // the first letters' bits in the first 128 entries, the second letters' in the next.
    template <typename Letters>
    static constexpr std::array<char, 256> pairTables() {
        constexpr PairBits bits = pairBitsOf(Letters::kPairs);
        std::array<char, 256> t{};
        for (unsigned letter = 0; letter < 26; ++letter) {
            for (const unsigned byte : {'A' + letter, 'a' + letter}) {
                t[byte] = static_cast<char>(bits.first[letter]);
                t[128 + byte] = static_cast<char>(bits.second[letter]);
            }
        }
        return t;
    }

    // The entries of a table of 128 for the low seven bits of each byte.
    TESSARY_AVX512 static V lookUp(const char* table, V v) {
        return _mm512_permutex2var_epi8(load(table), v, load(table + 64));
    }

    // Each byte of `x` moved one place down, all ones coming in at the top.
    TESSARY_AVX512 static V fromNext(V x) {
        alignas(64) static constexpr std::array<char, 64> kNext = [] {
            std::array<char, 64> next{};
            for (std::size_t i = 0; i < next.size(); ++i) {
                next[i] = static_cast<char>(i + 1 < next.size() ? i + 1 : i);
            }
            return next;
        }();
        return _mm512_mask_permutexvar_epi8(_mm512_set1_epi8(-1), ~(Mask{1} << 63),
                                            load(kNext.data()), x);
    }

    // As Sse2::letterMasks, from one lookup of each byte in a table of 128 entries; a test of
    // the entries' bits within the ASCII bytes gives each mask. A fixed set's first letters are
    // tested with the letter after them as pairs, which turns away most words that merely begin
    // with letters of the set. For a fixed set the tests of the second and third places are made
    // here, on the entries of the bytes one and two on moved under each byte, so that `first`
    // holds all three and `second` and `third` pass everywhere: one chain of masked tests rather
    // than three masks brought out and lined up. As classify has it, what lies past the block's
    // end is not known here and passes: the entries moved in from there are all ones.
    template <typename Letters>
    TESSARY_AVX512 static LetterMasks letterMasks(V v, const Letters& letters) {
        alignas(64) static constexpr std::array<char, 128> kTable = asciiTable<Letters>();
        const Mask ascii = _mm512_testn_epi8_mask(v, splat(0x80));
        // Bytes from 0x80 up have no entry, so that no place's test holds for them.
        const V entries =
            _mm512_maskz_permutex2var_epi8(ascii, load(kTable.data()), v, load(kTable.data() + 64));
        LetterMasks m;
        m.notName = _mm512_mask_testn_epi8_mask(ascii, entries, splat(kName));
        if constexpr (Letters::kFixed) {
            alignas(64) static constexpr std::array<char, 256> kPairs = pairTables<Letters>();
            // The block's last byte is tested without the letter after it, which is not here:
            // its pair test passes as long as every first letter has some letter after it.
            static_assert(
                [] {
                    constexpr PairBits bits = pairBitsOf(Letters::kPairs);
                    for (unsigned letter = 0; letter < 26; ++letter) {
                        if ((Letters::mask >> letter & 1u) != 0 && bits.first[letter] == 0) {
                            return false;
                        }
                    }
                    return true;
                }(),
                "a first letter with no letter after it would fail at the block's end");
            const V next = fromNext(entries);
            Mask words = _mm512_test_epi8_mask(lookUp(kPairs.data(), v),
                                               fromNext(lookUp(kPairs.data() + 128, v)));
            words = _mm512_mask_test_epi8_mask(words, entries, splat(kPlace));
            words = _mm512_mask_test_epi8_mask(words, next, splat(kPlace << 1));
            m.first = _mm512_mask_test_epi8_mask(words, fromNext(next), splat(kPlace << 2));
            m.second = ~std::uint64_t{0};
            m.third = ~std::uint64_t{0};
        } else {
            const V lowered = _mm512_or_si512(v, splat(0x20));
            m.first = equal(lowered, letters.lower[0]);
            m.second = equal(lowered, letters.lower[1]);
            m.third = equal(lowered, letters.lower[2]);
        }
        return m;
    }

    // The set bits of `x` by POPCNT, which std::popcount does not use in a build without
    // optimisation.
    TESSARY_AVX512 static unsigned ones(std::uint64_t x) {
        return static_cast<unsigned>(_mm_popcnt_u32(static_cast<std::uint32_t>(x)) +
                                     _mm_popcnt_u32(static_cast<std::uint32_t>(x >> 32)));
    }

    // As blocks::depthEnd, for every position at once. Most blocks are settled from the braces
    // in their order, one bit each (set for an opening one): closing braces that lead by the
    // depth or more end it at the one that reaches it; if fewer lead and every closing brace
    // after them directly follows an opening one, each closes that one and the depth stays up.
    // Otherwise each opening brace is a step of +1, each closing one of -1, and their sums from
    // the block's start are added up in six shifts, after which the first closing brace where
    // the sum is -depth is where the depth ends. The sums stay within -64 to 64, so bytes hold
    // them. The caller passes a depth from 1 to as many as there are closing braces.
    TESSARY_AVX512 static std::uint64_t depthEnd(std::uint64_t opens, std::uint64_t closes,
                                                 unsigned depth) {
        const std::uint64_t braces = opens | closes;
        const std::uint64_t order = Avx2::gather(opens, braces);
        const unsigned count = ones(braces);
        const auto leading = std::min(static_cast<unsigned>(std::countr_zero(order)), count);
        if (leading >= depth) return Avx2::deposit(std::uint64_t{1} << (depth - 1), braces);
        // At least one brace follows the leading ones: an opening one.
        const std::uint64_t rest = order >> leading;
        const std::uint64_t closing = ~rest & (~std::uint64_t{0} >> (64 - (count - leading)));
        if ((closing & ~(rest << 1)) == 0) return 0;
        alignas(64) static constexpr std::array<std::array<char, 64>, 6> kShifts = shiftIndices();
        V sums = _mm512_sub_epi8(_mm512_movm_epi8(closes), _mm512_movm_epi8(opens));
#pragma GCC unroll 6
        for (std::size_t k = 0; k < kShifts.size(); ++k) {
            const std::uint64_t moved = ~std::uint64_t{0} << (std::size_t{1} << k);
            sums = _mm512_add_epi8(
                sums, _mm512_maskz_permutexvar_epi8(moved, load(kShifts[k].data()), sums));
        }
        const V zero = _mm512_set1_epi8(static_cast<char>(-static_cast<int>(depth)));
        const Mask ends = _mm512_mask_cmpeq_epi8_mask(closes, sums, zero);
        return ends & (~ends + 1);
    }

    // The bytes of the block at `from` whose bits are set in `kept`, in order, written from `to`
    // with as many bytes after them as make sixty-four.
    TESSARY_AVX512 static void keepBytes(const char* from, std::uint64_t kept, char* to) {
        _mm512_storeu_si512(to, _mm512_maskz_compress_epi8(kept, load(from)));
    }

    // The AVX2 kernel's, whose target this one's includes: a multiplication of one 64-bit mask
    // gains nothing from wider vectors.
    TESSARY_AVX512 static std::uint64_t prefixParity(std::uint64_t x) {
        return Avx2::prefixParity(x);
    }

    // The AVX2 kernel's: the lookup has no use for wider vectors.
    TESSARY_AVX512 static bool parenDrops(std::uint64_t opens, std::uint64_t closes,
                                          std::size_t& drops) {
        return Avx2::parenDrops(opens, closes, drops);
    }

    // Each 16-byte lane moved `k` lanes up, zeros coming in.
    template <int k>
    TESSARY_AVX512 static V lanesBefore(V v) {
        return _mm512_maskz_alignr_epi64(static_cast<__mmask8>(0xFF << 2 * k), v, v, 8 - 2 * k);
    }

    // blocks::atDepthZero without a walk, for a block with at most two parentheses open before
    // it (`depth`) that goes at most three below its start; for any other, false. On text with
    // parentheses in most blocks in no regular order, the walk's branches cost more than this.
    // Each unit's depth relative to the block's start is a prefix sum of bytes, within each
    // 16-byte lane and then carried across the lanes. The lowest depth reached goes down one
    // step at a time, so a unit at relative depth -d is at the lowest so far when it comes before
    // the first unit at -d - 1, and at depth 0 when, besides, d is at least the depth before the
    // block. The depth after the block is taken from the relative depths alone, so that only a
    // maximum and a sum stand between one block's depth and the next's.
    TESSARY_AVX512 static bool depthZero(std::uint64_t opens, std::uint64_t closes,
                                         std::size_t& depth, std::uint64_t& zero) {
        // Deeper before the block, before any vector work: the caller's count of the ")"
        // settles most such blocks.
        const std::size_t before = depth;
        if (before > 2) return false;
        if (Avx2::depthZero(opens, closes, depth, zero)) return true;
        V level = _mm512_mask_mov_epi8(_mm512_maskz_mov_epi8(closes, splat(-1)), opens, splat(1));
        level = _mm512_add_epi8(level, _mm512_bslli_epi128(level, 1));
        level = _mm512_add_epi8(level, _mm512_bslli_epi128(level, 2));
        level = _mm512_add_epi8(level, _mm512_bslli_epi128(level, 4));
        level = _mm512_add_epi8(level, _mm512_bslli_epi128(level, 8));
        V carry = _mm512_shuffle_epi8(level, splat(15));
        carry = _mm512_add_epi8(carry, lanesBefore<1>(carry));
        carry = _mm512_add_epi8(carry, lanesBefore<2>(carry));
        // At most 64 parentheses: the depths stay within a byte's range.
        level = _mm512_add_epi8(level, lanesBefore<1>(carry));
        constexpr int kLevels = 4;
        if (_mm512_cmplt_epi8_mask(level, splat(1 - kLevels)) != 0) return false;
        // atZero[d]: the units at depth 0 when d were open before the block.
        std::array<std::uint64_t, kLevels + 1> atZero{};
        std::uint64_t deeper = 0;
        std::size_t drops = 0;
        for (int d = kLevels - 1; d >= 0; --d) {
            const std::uint64_t at = equal(level, -d);
            atZero[d] = (at & ~deeper & (deeper - 1)) | atZero[d + 1];
            drops += static_cast<std::size_t>(d > 0 && at != 0);
            deeper = at;
        }
        // The builtin, expanded in this function, is the instruction; std::popcount, compiled
        // outside the kernel's target when not inlined, calls the compiler's runtime.
        depth = (before > drops ? before : drops) +
                static_cast<std::size_t>(__builtin_popcountll(opens)) -
                static_cast<std::size_t>(__builtin_popcountll(closes));
        zero = before == 0 ? atZero[0] : before == 1 ? atZero[1] : atZero[2];
        return true;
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
