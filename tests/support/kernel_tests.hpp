#pragma once

// Tests that each block kernel of the build must pass, written once:
//
//     TESSARY_KERNEL_TEST(QuotedBlocks, TakesOutQuotedText) { expectQuotesTakenOut<Kernel>(); }
//
// registers the body once per block kernel of BuiltKernels, with the kernel as `Kernel`, as the
// test QuotedBlocks/<scan path>.TakesOutQuotedText (QuotedBlocks/avx2.TakesOutQuotedText), which
// skips on a CPU that cannot run that kernel, where its code would fault. A build without block
// kernels registers none. GoogleTest's typed suites would name the kernels by number and need at
// least one type.

#include <gtest/gtest.h>

#include <string>

#include "isa/built_kernels.hpp"
#include "isa/cpu_features.hpp"
#include "isa/kernel.hpp"
#include "isa/scan_path.hpp"

namespace tessary {

template <typename Kernel, typename Check>
class KernelTest : public ::testing::Test {
    void TestBody() override {
        if (!runsOn<Kernel>(cpuFeatures())) {
            GTEST_SKIP() << "the CPU cannot run the " << scanPathName(Kernel::kPath) << " kernel";
        }
        Check{}.template operator()<Kernel>();
    }
};

template <typename Check, typename Kernel>
void registerKernelTest(const char* suite, const char* name, const char* file, int line) {
    if constexpr (Kernel::kBlocks) {
        const std::string kernelSuite =
            std::string(suite) + "/" + std::string(scanPathName(Kernel::kPath));
        // GoogleTest wants one fixture class per suite, and each case of Suite/<scan path> has
        // its own: each is made as the Test they all are.
        ::testing::RegisterTest(kernelSuite.c_str(), name, nullptr, nullptr, file, line,
                                []() -> ::testing::Test* { return new KernelTest<Kernel, Check>; });
    }
}

template <typename Check, typename... Kernel>
bool registerKernelTests(const char* suite, const char* name, const char* file, int line,
                         KernelList<Kernel...>) {
    (registerKernelTest<Check, Kernel>(suite, name, file, line), ...);
    return true;
}

}  // namespace tessary

#define TESSARY_KERNEL_TEST(Suite, Case)                                                          \
    struct Suite##_##Case##_Check {                                                               \
        template <typename Kernel>                                                                \
        void operator()() const;                                                                  \
    };                                                                                            \
    [[maybe_unused]] const bool Suite##_##Case##_registered =                                     \
        ::tessary::registerKernelTests<Suite##_##Case##_Check>(#Suite, #Case, __FILE__, __LINE__, \
                                                               ::tessary::BuiltKernels{});        \
    template <typename Kernel>                                                                    \
    void Suite##_##Case##_Check::operator()() const
