#include "scan/scan_path.hpp"

#include <cstdlib>

namespace tessary {
namespace {

ScanPath widestOfCpu() {
#if defined(__x86_64__) || defined(__i386__)
    // The AVX2 path also multiplies without carries; every AVX2 CPU known does, but ask.
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("pclmul")) return ScanPath::Avx2;
#endif
#if defined(__SSE2__)
    return ScanPath::Sse2;
#else
    return ScanPath::Plain;
#endif
}

ScanPath choose() {
    const ScanPath widest = widestOfCpu();
    const char* asked = std::getenv("TESSARY_SCAN_PATH");
    if (asked == nullptr) return widest;
    for (const ScanPath path : {ScanPath::Plain, ScanPath::Sse2, ScanPath::Avx2}) {
        if (scanPathName(path) == asked) return path < widest ? path : widest;
    }
    return widest;
}

}  // namespace

ScanPath scanPath() {
    // A fact of the machine and of how the process was started, so it is read once and never
    // changes; every composer sees the same.
    static const ScanPath path = choose();
    return path;
}

std::string_view scanPathName(ScanPath path) {
    switch (path) {
        case ScanPath::Plain:
            return "plain";
        case ScanPath::Sse2:
            return "sse2";
        case ScanPath::Avx2:
            return "avx2";
    }
    return "plain";
}

}  // namespace tessary
