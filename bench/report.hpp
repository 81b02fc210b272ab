#pragma once

#include <vector>

#include "harness.hpp"

namespace tessary::bench {

void printTable(const std::vector<Row>& rows);

// Each goal with the figure measured in this run and PASS or MISS; goals whose workloads were
// filtered out are shown as not measured.
void printGoals(const std::vector<Row>& rows);

}  // namespace tessary::bench
