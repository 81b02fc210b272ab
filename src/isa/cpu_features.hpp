#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tessary {

// The x86 instruction-set extensions a kernel can be compiled for, by the names that the
// compiler's target attribute and its CPU test share, each with the ones the compiler enables
// along with it: code compiled for "avx2" may hold POPCNT or SSE4.1 instructions, so a CPU must
// have those too before it runs that code.
#define TESSARY_FOR_EACH_CPU_FEATURE(X) \
    X("sse2", "")                       \
    X("sse3", "sse2")                   \
    X("ssse3", "sse3")                  \
    X("sse4.1", "ssse3")                \
    X("sse4.2", "sse4.1,popcnt")        \
    X("popcnt", "")                     \
    X("avx", "sse4.2")                  \
    X("avx2", "avx")                    \
    X("avx512f", "avx2")                \
    X("avx512bw", "avx512f")            \
    X("avx512vbmi", "avx512bw")         \
    X("avx512vbmi2", "avx512bw")        \
    X("pclmul", "sse2")                 \
    X("bmi", "")                        \
    X("bmi2", "")

struct CpuFeature {
    std::string_view name;
    std::string_view implies;
};

inline constexpr std::array kCpuFeatures{
#define TESSARY_FEATURE_ROW(name, implies) CpuFeature{name, implies},
    TESSARY_FOR_EACH_CPU_FEATURE(TESSARY_FEATURE_ROW)
#undef TESSARY_FEATURE_ROW
};

// A set of features, bit k standing for kCpuFeatures[k]; the top bit stands for a name that
// kCpuFeatures lacks.
using CpuFeatures = std::uint32_t;
inline constexpr CpuFeatures kUnknownFeature = CpuFeatures{1} << 31;
static_assert(kCpuFeatures.size() < 31);

// The features named in a comma-separated list, without the ones they imply.
constexpr CpuFeatures namedFeatures(std::string_view list) {
    CpuFeatures set = 0;
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        const std::string_view name = list.substr(0, comma);
        std::size_t k = 0;
        while (k < kCpuFeatures.size() && kCpuFeatures[k].name != name) ++k;
        set |= k < kCpuFeatures.size() ? CpuFeatures{1} << k : kUnknownFeature;
        list = comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 1);
    }
    return set;
}

// The features named in a target list and every feature they imply.
constexpr CpuFeatures featuresOf(std::string_view target) {
    CpuFeatures set = namedFeatures(target);
    for (CpuFeatures before = 0; before != set;) {
        before = set;
        for (std::size_t k = 0; k < kCpuFeatures.size(); ++k) {
            if ((set >> k & 1u) != 0) set |= namedFeatures(kCpuFeatures[k].implies);
        }
    }
    return set;
}

// Never defined: called only when compiling, where it stops the compiler.
void unknownInstructionSetInKernelTarget();

// What a kernel compiled for `target` needs of a CPU; `target` must name known features only.
consteval CpuFeatures targetFeatures(std::string_view target) {
    const CpuFeatures set = featuresOf(target);
    if ((set & kUnknownFeature) != 0) unknownInstructionSetInKernelTarget();
    return set;
}

// The features of the CPU this process runs on; none off x86.
CpuFeatures cpuFeatures();

}  // namespace tessary
