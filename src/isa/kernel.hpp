#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>

#include "isa/cpu_features.hpp"
#include "isa/scan_path.hpp"

namespace tessary {

// The interface of the kernels, one per instruction set, each in its own folder: plain (one
// code unit at a time), sse2, avx2 and avx512 (sixty-four bytes at a time). Every kernel declares
// once the instruction sets it is compiled for, as a target list; its functions carry that target
// and the scan path runs it only on a CPU that has all of kFeatures, which come from the same
// list, so the two cannot drift. `run(job)` calls `job.template operator()<Kernel>()` in code
// compiled for the kernel's target: the one entry through which dispatch() reaches a kernel.
// A block kernel's `runOutOfLine(job, args...)` calls `job.template operator()<Kernel>(args...)`
// the same way from a function of its own, for a loop the walk calls rather than inlines.

// Sixty-four bytes of text as bit masks, bit k standing for byte k of the block.
struct BlockMasks {
    std::uint64_t single = 0;        // '
    std::uint64_t dbl = 0;           // "
    std::uint64_t bracket = 0;       // [
    std::uint64_t bracketClose = 0;  // ]
    std::uint64_t semicolon = 0;     // ;
    std::uint64_t braceOpen = 0;     // {, for data-shaping commands only
    std::uint64_t braceClose = 0;    // }
    // Letters of the scan's set whose byte before is no name character, within this block: the
    // byte before the block is the caller's to check.
    std::uint64_t wordStarts = 0;

    std::uint64_t quotes() const { return single | dbl | bracket; }
};

// What a structured split reads in a block besides BlockMasks: the comment and dollar-quote
// openers and the parentheses. A pair is marked at its first unit, which may be the block's
// last: the classification reads the unit after the block too.
struct StructureMasks {
    std::uint64_t lineOpens = 0;     // --
    std::uint64_t commentOpens = 0;  // /*
    std::uint64_t dollar = 0;        // $
    std::uint64_t parenOpen = 0;     // (
    std::uint64_t parenClose = 0;    // )
};

// What a structured split reads in every block: the parentheses, and where a comment or a
// dollar quote may open, of whichever kind: one mask where StructureMasks has three, which only
// a block with such an opener needs.
struct ParenMasks {
    std::uint64_t openers = 0;  // --, /* or $
    std::uint64_t parenOpen = 0;
    std::uint64_t parenClose = 0;
};

// What ends the comments that open in a block, read only for such a block.
struct CommentMarks {
    std::uint64_t closes = 0;     // */
    std::uint64_t lineFeeds = 0;  // \n
};

// What decides which "$" of a block open a dollar quote, read only for a block with one: the
// units that are no name character, those that stand in no tag, and those followed by a digit
// (the last unit by the unit after the block).
struct DollarMarks {
    std::uint64_t notName = 0;
    std::uint64_t notTag = 0;
    std::uint64_t digitNext = 0;
};

inline constexpr std::size_t kBlockSize = 64;

// Asks a classification for the quotes and braces of a block, instead of its terminators and
// word starts.
struct BraceMarks {};

// What every kernel has: the scan path it is, and what it needs of a CPU.
template <typename Kernel>
concept AnyKernel = requires {
    { Kernel::kPath } -> std::convertible_to<ScanPath>;
    { Kernel::kFeatures } -> std::convertible_to<CpuFeatures>;
    { Kernel::kBlocks } -> std::convertible_to<bool>;
};

// What a block kernel adds: the classification of one block (for the keyword scan, with a
// letter set, for brace matching, and for the structure of a structured split, its comments and
// its dollar quotes), the running
// parity of a mask's bits, and the copy of a long text around the caches with the fence that
// orders it. A kernel may add depthZero, the depths of a block's parentheses read at once
// (blocks::atDepthZero says when it is used).
template <typename Kernel>
concept BlockKernel = AnyKernel<Kernel> && Kernel::kBlocks &&
    requires(const char* p, char* to, std::size_t size, std::uint64_t bits) {
    { Kernel::classify(p, BraceMarks{}) } -> std::same_as<BlockMasks>;
    Kernel::streamCopy(to, p, size);
    Kernel::fence();
    { Kernel::classifyStructure(p) } -> std::same_as<StructureMasks>;
    { Kernel::classifyParens(p) } -> std::same_as<ParenMasks>;
    { Kernel::classifyComments(p) } -> std::same_as<CommentMarks>;
    { Kernel::classifyDollars(p) } -> std::same_as<DollarMarks>;
    { Kernel::prefixParity(bits) } -> std::same_as<std::uint64_t>;
};

// The run-time predicate of a kernel: whether a CPU with features `cpu` can run it.
template <AnyKernel Kernel>
constexpr bool runsOn(CpuFeatures cpu) {
    return (Kernel::kFeatures & ~cpu) == 0;
}

}  // namespace tessary
