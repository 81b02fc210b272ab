#pragma once

#include <cstddef>
#include <string>

#include "measure.hpp"
#include "workloads.hpp"

namespace tessary::bench {

// The figures of one workload. Times are median seconds per op; "ours" is a reused composer
// assigned the statement and read back, the same op the reference runs.
struct Row {
    std::string name;
    WorkloadKind kind;
    double bytesPerOp = 0;
    double ours = 0;
    double oursFresh = 0;
    double memcpy = 0;
    double reference = 0;
    double sqlite = 0;
    double allocationsFresh = 0;
    double allocationsReused = 0;
    // Peak heap growth during one op on a fresh composer, as a multiple of the statement size.
    double peakPerByte = 0;
    // Whether the composer and the reference read every text the same way.
    bool agree = true;
};

Row measure(const Workload& workload, const Timing& timing);

}  // namespace tessary::bench
