#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "isa/avx2/avx2.hpp"
#include "isa/cpu_features.hpp"
#include "isa/kernel.hpp"
#include "isa/plain/plain.hpp"
#include "isa/sse2/sse2.hpp"

namespace tessary {
namespace {

constexpr CpuFeatures kEvery = (CpuFeatures{1} << kCpuFeatures.size()) - 1;

std::string namesOf(CpuFeatures set) {
    std::string names;
    for (std::size_t k = 0; k < kCpuFeatures.size(); ++k) {
        if ((set >> k & 1u) != 0) names += std::string(kCpuFeatures[k].name) + " ";
    }
    return names;
}

// A kernel runs on a CPU that has every feature, and on none that lacks any one of those it
// needs, whatever else that CPU has.
template <typename Kernel>
void expectRefusedWithoutAnyOfItsFeatures() {
    EXPECT_TRUE(runsOn<Kernel>(kEvery));
    EXPECT_TRUE(runsOn<Kernel>(Kernel::kFeatures));
    for (std::size_t k = 0; k < kCpuFeatures.size(); ++k) {
        const CpuFeatures feature = CpuFeatures{1} << k;
        if ((Kernel::kFeatures & feature) == 0) continue;
        EXPECT_FALSE(runsOn<Kernel>(kEvery & ~feature)) << "without " << kCpuFeatures[k].name;
        EXPECT_FALSE(runsOn<Kernel>(Kernel::kFeatures & ~feature))
            << "without " << kCpuFeatures[k].name;
    }
}

TEST(KernelFeatures, EachKernelIsRefusedByACpuLackingOneOfItsFeatures) {
    expectRefusedWithoutAnyOfItsFeatures<Plain>();
    EXPECT_TRUE(runsOn<Plain>(0));
#if defined(__SSE2__)
    expectRefusedWithoutAnyOfItsFeatures<Sse2>();
#endif
#if defined(__x86_64__) || defined(__i386__)
    expectRefusedWithoutAnyOfItsFeatures<Avx2>();
#endif
}

#if defined(__x86_64__) || defined(__i386__)
// The machines that met a vector kernel they could not run: AVX2 without carry-less
// multiplication, and AVX2 whose implied extensions a virtual machine masked.
TEST(KernelFeatures, Avx2NeedsWhatItsCodeHolds) {
    const struct {
        const char* cpu;
        bool runs;
    } cases[] = {
        {"avx2", false},
        {"pclmul", false},
        {"avx2,pclmul", false},
        {"sse2,sse3,ssse3,sse4.1,sse4.2,avx,avx2,pclmul", false},
        {"sse2,sse3,ssse3,sse4.1,sse4.2,popcnt,avx,avx2,pclmul", true},
        {"sse2,sse3,ssse3,sse4.1,sse4.2,popcnt,avx,pclmul", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(runsOn<Avx2>(namedFeatures(c.cpu)), c.runs) << c.cpu;
    }
    EXPECT_EQ(namesOf(Avx2::kFeatures), "sse2 sse3 ssse3 sse4.1 sse4.2 popcnt avx avx2 pclmul ");
}
#endif

TEST(KernelFeatures, ListsAreReadByName) {
    EXPECT_EQ(namedFeatures(""), 0u);
    EXPECT_EQ(namesOf(namedFeatures("avx2,sse2")), "sse2 avx2 ");
    EXPECT_EQ(namedFeatures("bmi"), kUnknownFeature);
    EXPECT_EQ(featuresOf("sse4.1"), namedFeatures("sse2,sse3,ssse3,sse4.1"));
}

}  // namespace
}  // namespace tessary
