#include "isa/scan_path.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace tessary {
namespace {

// The path a test run asked for is the one it gets, unless the CPU lacks it: then the next
// narrower one. Without a request, the widest the CPU has.
TEST(ScanPath, IsTheOneAskedForWhereTheCpuHasIt) {
    const char* asked = std::getenv("TESSARY_SCAN_PATH");
    const std::string name(scanPathName(scanPath()));
    if (asked == nullptr) {
        GTEST_SKIP() << "no path asked for; running on " << name;
    }
    std::string expected = asked;
#if defined(__x86_64__) || defined(__i386__)
    if (expected == "avx512" && !cpuRuns(ScanPath::Avx512)) expected = "avx2";
    if (expected == "avx2" && !cpuRuns(ScanPath::Avx2)) expected = "sse2";
#endif
    EXPECT_EQ(name, expected);
}

}  // namespace
}  // namespace tessary
