#pragma once

#include <type_traits>

#include "isa/avx2/avx2.hpp"
#include "isa/avx512/avx512.hpp"
#include "isa/plain/plain.hpp"
#include "isa/scan_path.hpp"
#include "isa/sse2/sse2.hpp"

namespace tessary {

// Runs `job`, a callable templated on the kernel, with the kernel of this process's scan path,
// through that kernel's entry: `job.template operator()<Kernel>()`. Text of 16-bit code units
// always takes the plain kernel. The one place that maps a scan path to its kernel.
template <typename CodeUnit, typename Job>
auto dispatch(Job&& job) {
    if constexpr (std::is_same_v<CodeUnit, char>) {
        switch (scanPath()) {
#if defined(__x86_64__) || defined(__i386__)
            case Avx512::kPath:
                return Avx512::run(job);
            case Avx2::kPath:
                return Avx2::run(job);
#endif
#if defined(__SSE2__)
            case Sse2::kPath:
                return Sse2::run(job);
#endif
            default:
                break;
        }
    }
    return Plain::run(job);
}

}  // namespace tessary
