/*
 * Settles which kernel a process scans with: the compile-time list of built kernels is checked
 * against the CPU's features, and the environment can only narrow the result.
 */
#include "isa/scan_path.hpp"

#include <array>
#include <cstdlib>

#include "isa/built_kernels.hpp"

namespace tessary {
namespace {

template <typename... Kernel>
constexpr std::array<ScanPath, sizeof...(Kernel)> pathsOf(KernelList<Kernel...>) {
    return {Kernel::kPath...};
}

// False for a path with no built kernel, as no term of the fold matches.
template <typename... Kernel>
bool runsOnCpu(ScanPath path, CpuFeatures cpu, KernelList<Kernel...>) {
    return ((path == Kernel::kPath && runsOn<Kernel>(cpu)) || ...);
}

constexpr auto kBuilt = pathsOf(BuiltKernels{});

// The last match wins, so kBuilt must run from narrowest to widest.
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
    // An unrecognised name counts as no request.
    if (!path) return widest;
    ScanPath chosen = ScanPath::Plain;
    for (const ScanPath built : kBuilt) {
        // Relies on the enumerators' order: with "avx512" asked and AVX2 the widest that runs, the
        // last to pass is Avx2.
        if (built <= *path && cpuRuns(built)) chosen = built;
    }
    return chosen;
}

std::span<const ScanPath> builtScanPaths() {
    // The span stays valid, as kBuilt has static storage.
    return kBuilt;
}

bool cpuRuns(ScanPath path) {
    return runsOnCpu(path, cpuFeatures(), BuiltKernels{});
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
