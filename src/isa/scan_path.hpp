#pragma once

#include <array>
#include <optional>
#include <span>
#include <string_view>

namespace tessary {

// Which kernel scans UTF-8 text. Each finds the same things; the vector ones classify
// sixty-four bytes at a time. Other code units always take the plain loop.
enum class ScanPath { Plain, Sse2, Avx2, Avx512 };
inline constexpr std::array kScanPaths{ScanPath::Plain, ScanPath::Sse2, ScanPath::Avx2,
                                       ScanPath::Avx512};

// Every path this build has, narrowest first.
std::span<const ScanPath> builtScanPaths();

// The path of this process: the widest the CPU runs, unless the environment variable
// TESSARY_SCAN_PATH names another ("plain", "sse2", "avx2" or "avx512"), so that tests, fuzz
// targets and the benchmark can run each path on any machine that has it. A path the CPU lacks
// falls back to the next narrower one. Decided once, on first use; inline, as every scan asks,
// and a test of the decision's guard costs less than a call.
ScanPath choosePath();  // The decision, made on each call.
inline ScanPath scanPath() {
    // A fact of the machine and of how the process was started, so it is read once and never
    // changes; every composer sees the same.
    static const ScanPath path = choosePath();
    return path;
}

// Whether this build has `path` and the CPU can run its kernel.
bool cpuRuns(ScanPath path);

// The name TESSARY_SCAN_PATH gives `path`, and the path of a name, if it is one.
std::string_view scanPathName(ScanPath path);
std::optional<ScanPath> scanPathNamed(std::string_view name);

}  // namespace tessary
