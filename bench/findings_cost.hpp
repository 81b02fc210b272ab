#pragma once

#include <string_view>
#include <vector>

#include "measure.hpp"
#include "workloads.hpp"

namespace tessary::bench {

// The split with findings asked for after it, beside the split alone, on the same texts: what a
// caller pays for Findings(), and a check that the split does not pay for them. Takes the
// workloads whose name contains `filter`, up to 1 MiB.
void printFindingsCost(const std::vector<Workload>& workloads, std::string_view filter,
                       const Timing& timing);

}  // namespace tessary::bench
