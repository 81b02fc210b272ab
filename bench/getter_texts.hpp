#pragma once

#include <cstddef>
#include <vector>

#include "workloads.hpp"

namespace tessary::bench {

// Adversarial texts for the getters rather than the split: about `size` bytes each, read with
// every property, so that a getter that rewrites its text (SQLSelect hides "DISTINCT ", the
// output form wraps a shaped statement) shows its cost per byte beside the split's.
std::vector<Workload> getterTexts(std::size_t size);

}  // namespace tessary::bench
