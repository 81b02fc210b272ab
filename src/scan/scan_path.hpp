#pragma once

#include <string_view>

namespace tessary {

// Which implementation scans UTF-8 text. Each finds the same things; the vector ones classify
// sixty-four bytes at a time. Other code units always take the plain loop.
enum class ScanPath { Plain, Sse2, Avx2 };

// The path of this process: the widest the CPU has, unless the environment variable
// TESSARY_SCAN_PATH names another ("plain", "sse2" or "avx2"), so that tests, fuzz targets and
// the benchmark can run each path on any machine that has it. A path the CPU lacks falls back
// to the next narrower one. Decided once, on first use.
ScanPath scanPath();

std::string_view scanPathName(ScanPath path);

}  // namespace tessary
