#pragma once

#include <cstddef>

namespace tessary::testing {

// Bytes held through the global operator new of this test program, now and at most since the
// last resetPeak().
std::size_t liveBytes();
std::size_t peakBytes();
void resetPeak();

}  // namespace tessary::testing
