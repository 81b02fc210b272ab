#pragma once

// Typed suites of tests that each block kernel of the build must pass: a suite declared with
// TESSARY_KERNEL_TEST_SUITE(Suite) runs every TYPED_TEST(Suite, Case) once per kernel, the kernel
// as TypeParam, and skips it on a CPU that cannot run that kernel, where its code would fault.
// The kernels keep GoogleTest's numbers (Suite/0.Case, narrowest first), which CTest names
// Suite.Case<tessary::Sse2> from the type: its test discovery reads no other names.

#include <gtest/gtest.h>

#include <type_traits>

#include "isa/built_kernels.hpp"
#include "isa/cpu_features.hpp"
#include "isa/kernel.hpp"
#include "isa/scan_path.hpp"

namespace tessary {

// The kernels of `List` that classify blocks, as GoogleTest's type list; `Kept` gathers them.
template <typename List, typename... Kept>
struct BlockKernelTypes {
    using type = ::testing::Types<Kept...>;
};

template <typename First, typename... Rest, typename... Kept>
struct BlockKernelTypes<KernelList<First, Rest...>, Kept...>
    : std::conditional_t<First::kBlocks, BlockKernelTypes<KernelList<Rest...>, Kept..., First>,
                         BlockKernelTypes<KernelList<Rest...>, Kept...>> {};

using BuiltBlockKernels = BlockKernelTypes<BuiltKernels>::type;

template <typename Kernel>
class KernelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!runsOn<Kernel>(cpuFeatures())) {
            GTEST_SKIP() << "the CPU cannot run the " << scanPathName(Kernel::kPath) << " kernel";
        }
    }
};

}  // namespace tessary

#define TESSARY_KERNEL_TEST_SUITE(Suite)                   \
    template <typename Kernel>                             \
    class Suite : public ::tessary::KernelTest<Kernel> {}; \
    TYPED_TEST_SUITE(Suite, ::tessary::BuiltBlockKernels)
