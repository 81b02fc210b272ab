#pragma once

#include <cstddef>
#include <string>

#include "measure.hpp"
#include "workloads.hpp"

namespace tessary::bench {

// The figures of one workload. Times are median seconds per op; "ours" is the workload's op on
// a reused composer (on a fresh one for Op::FreshAllProperties), and the reference runs the same
// op where it can.
struct Row {
    std::string name;
    WorkloadKind kind;
    Op op;
    double bytesPerOp = 0;
    double ours = 0;
    double oursFresh = 0;
    double memcpy = 0;
    // Three copies of the text into three buffers: input, clause texts and output are each
    // written once, the floor of this operation on long texts.
    double memcpy3 = 0;
    double reference = 0;
    double sqlite = 0;
    // For ops other than the C++ API's on a reused composer: that op (all 19 read), side by side.
    double cxxReused = 0;
    // For a structured workload: the same op on a reused composer that splits flat.
    double flat = 0;
    bool structured = false;
    double allocationsFresh = 0;
    double allocationsReused = 0;
    // Peak heap growth during one op on a new composer, from after its construction, as a
    // multiple of the statement size.
    double peakPerByte = 0;
    // Whether the composer and the reference read every text the same way.
    bool agree = true;
};

Row measure(const Workload& workload, const Timing& timing);

}  // namespace tessary::bench
