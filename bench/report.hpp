#pragma once

#include <vector>

#include "harness.hpp"

namespace tessary::bench {

// The flat rows with their anchors, then the structured rows beside the flat split.
void printTable(const std::vector<Row>& rows);
void printFlatTable(const std::vector<Row>& rows);
void printStructuredTable(const std::vector<Row>& rows);

// Each goal with the figure measured in this run and PASS or MISS; goals whose workloads were
// filtered out are shown as not measured.
void printGoals(const std::vector<Row>& rows);

}  // namespace tessary::bench
