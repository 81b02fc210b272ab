#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "isa/avx2/avx2.hpp"
#include "isa/avx512/avx512.hpp"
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
    expectRefusedWithoutAnyOfItsFeatures<Avx512>();
#endif
}

#if defined(__x86_64__) || defined(__i386__)
// The machines that met a vector kernel they could not run: AVX2 without the bit manipulation
// sets, without carry-less multiplication, or without an extension it implies, as virtual
// machines mask them.
TEST(KernelFeatures, Avx2NeedsWhatItsCodeHolds) {
    const struct {
        const char* cpu;
        bool runs;
    } cases[] = {
        {"avx2", false},
        {"pclmul", false},
        {"avx2,pclmul,bmi,bmi2", false},
        {"sse2,sse3,ssse3,sse4.1,sse4.2,avx,avx2,pclmul,bmi,bmi2", false},
        {"sse2,sse3,ssse3,sse4.1,sse4.2,popcnt,avx,avx2,pclmul,bmi,bmi2", true},
        {"sse2,sse3,ssse3,sse4.1,sse4.2,popcnt,avx,avx2,pclmul,bmi", false},
        {"sse2,sse3,ssse3,sse4.1,sse4.2,popcnt,avx,avx2,pclmul,bmi2", false},
        {"sse2,sse3,ssse3,sse4.1,sse4.2,popcnt,avx,pclmul,bmi,bmi2", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(runsOn<Avx2>(namedFeatures(c.cpu)), c.runs) << c.cpu;
    }
    EXPECT_EQ(namesOf(Avx2::kFeatures),
              "sse2 sse3 ssse3 sse4.1 sse4.2 popcnt avx avx2 pclmul bmi bmi2 ");
}

// AVX-512 comes in parts that CPUs have in different combinations: the foundation alone, or
// with the byte and word instructions but without both VBMI and VBMI2, runs the AVX2 kernel.
TEST(KernelFeatures, Avx512NeedsWhatItsCodeHolds) {
    constexpr const char* kAvx2 = "sse2,sse3,ssse3,sse4.1,sse4.2,popcnt,avx,avx2,pclmul,bmi,bmi2";
    const struct {
        const char* added;
        bool runs;
    } cases[] = {
        {"", false},
        {",avx512f", false},
        {",avx512f,avx512bw", false},
        {",avx512f,avx512vbmi", false},
        {",avx512bw,avx512vbmi", false},
        {",avx512f,avx512bw,avx512vbmi", false},
        {",avx512f,avx512bw,avx512vbmi2", false},
        {",avx512f,avx512vbmi,avx512vbmi2", false},
        {",avx512f,avx512bw,avx512vbmi,avx512vbmi2", true},
    };
    for (const auto& c : cases) {
        const std::string cpu = std::string(kAvx2) + c.added;
        EXPECT_EQ(runsOn<Avx512>(namedFeatures(cpu)), c.runs) << cpu;
        EXPECT_TRUE(runsOn<Avx2>(namedFeatures(cpu))) << cpu;
    }
    EXPECT_EQ(namesOf(Avx512::kFeatures),
              "sse2 sse3 ssse3 sse4.1 sse4.2 popcnt avx avx2 avx512f "
              "avx512bw avx512vbmi avx512vbmi2 pclmul bmi bmi2 ");
}
#endif

TEST(KernelFeatures, ListsAreReadByName) {
    EXPECT_EQ(namedFeatures(""), 0u);
    EXPECT_EQ(namesOf(namedFeatures("avx2,sse2")), "sse2 avx2 ");
    EXPECT_EQ(namedFeatures("lzcnt"), kUnknownFeature);
    EXPECT_EQ(featuresOf("sse4.1"), namedFeatures("sse2,sse3,ssse3,sse4.1"));
}

}  // namespace
}  // namespace tessary
