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
    const std::string wanted = asked;
#if defined(__x86_64__) || defined(__i386__)
    if (wanted == "avx2" && !__builtin_cpu_supports("avx2")) {
        EXPECT_EQ(name, "sse2");
        return;
    }
#endif
    EXPECT_EQ(name, wanted);
}

}  // namespace
}  // namespace tessary
