#include "isa/scan_path.hpp"

#include <cstdlib>

#include "isa/avx2/avx2.hpp"
#include "isa/avx512/avx512.hpp"
#include "isa/plain/plain.hpp"
#include "isa/sse2/sse2.hpp"

namespace tessary {
namespace {

constexpr ScanPath kBuilt[] = {
    ScanPath::Plain,
#if defined(__SSE2__)
    ScanPath::Sse2,
#endif
#if defined(__x86_64__) || defined(__i386__)
    ScanPath::Avx2,
    ScanPath::Avx512,
#endif
};

ScanPath widestOfCpu() {
    ScanPath widest = ScanPath::Plain;
    for (const ScanPath path : kBuilt) {
        if (cpuRuns(path)) widest = path;
    }
    return widest;
}

}  // namespace

ScanPath choosePath() {
    const ScanPath widest = widestOfCpu();
    const char* asked = std::getenv("TESSARY_SCAN_PATH");
    if (asked == nullptr) return widest;
    const std::optional<ScanPath> path = scanPathNamed(asked);
    if (!path) return widest;
    ScanPath chosen = ScanPath::Plain;
    for (const ScanPath built : kBuilt) {
        if (built <= *path && cpuRuns(built)) chosen = built;
    }
    return chosen;
}

std::span<const ScanPath> builtScanPaths() {
    return kBuilt;
}

bool cpuRuns(ScanPath path) {
    const CpuFeatures cpu = cpuFeatures();
    switch (path) {
        case Plain::kPath:
            return runsOn<Plain>(cpu);
#if defined(__SSE2__)
        case Sse2::kPath:
            return runsOn<Sse2>(cpu);
#endif
#if defined(__x86_64__) || defined(__i386__)
        case Avx2::kPath:
            return runsOn<Avx2>(cpu);
        case Avx512::kPath:
            return runsOn<Avx512>(cpu);
#endif
        default:
            return false;
    }
}

std::string_view scanPathName(ScanPath path) {
    switch (path) {
        case ScanPath::Plain:
            return "plain";
        case ScanPath::Sse2:
            return "sse2";
        case ScanPath::Avx2:
            return "avx2";
        case ScanPath::Avx512:
            return "avx512";
    }
    return "plain";
}

std::optional<ScanPath> scanPathNamed(std::string_view name) {
    for (const ScanPath path : kScanPaths) {
        if (scanPathName(path) == name) return path;
    }
    return std::nullopt;
}

}  // namespace tessary
