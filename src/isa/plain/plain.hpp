#pragma once

#include "isa/kernel.hpp"

namespace tessary {

// One code unit at a time, on any CPU: for 16-bit code units, for targets without SSE2, and
// for UTF-8 when TESSARY_SCAN_PATH asks for it. Its walks are the plain loops of each caller.
struct Plain {
    static constexpr ScanPath kPath = ScanPath::Plain;
    static constexpr CpuFeatures kFeatures = 0;
    static constexpr bool kBlocks = false;

    template <typename Job>
    static auto run(Job& job) {
        return job.template operator()<Plain>();
    }
};
static_assert(AnyKernel<Plain>);

}  // namespace tessary
