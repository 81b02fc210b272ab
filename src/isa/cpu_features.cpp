/*
 * Builds the CPU's feature set by testing each listed name separately, so nothing is inferred from
 * `implies`.
 */
#include "isa/cpu_features.hpp"

namespace tessary {

CpuFeatures cpuFeatures() {
    CpuFeatures have = 0;
#if defined(__x86_64__) || defined(__i386__)
// A macro rather than a loop over kCpuFeatures, because __builtin_cpu_supports accepts only a
// string literal.
#define TESSARY_READ_FEATURE(name, implies)                  \
    {                                                        \
        constexpr CpuFeatures feature = namedFeatures(name); \
        if (__builtin_cpu_supports(name)) have |= feature;   \
    }
    TESSARY_FOR_EACH_CPU_FEATURE(TESSARY_READ_FEATURE)
#undef TESSARY_READ_FEATURE
#endif
    return have;
}

}  // namespace tessary
