#pragma once

#include "isa/avx2/avx2.hpp"
#include "isa/avx512/avx512.hpp"
#include "isa/plain/plain.hpp"
#include "isa/sse2/sse2.hpp"

namespace tessary {

template <typename... Kernel>
struct KernelList {};

// The kernels this build compiles, narrowest first: what the scan path chooses among, and what
// the tests that call each kernel run over. A kernel's header compiles it only for the targets
// that can hold it, and this list names it under the same condition.
using BuiltKernels = KernelList<Plain
#if defined(__SSE2__)
                                ,
                                Sse2
#endif
#if defined(__x86_64__) || defined(__i386__)
                                ,
                                Avx2, Avx512
#endif
                                >;

}  // namespace tessary
