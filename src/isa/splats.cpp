/*
 * Holds both splat tables, constant-initialized and so ready before dynamic initialization.
 */
#include "isa/splats.hpp"

namespace tessary {

const SplatTable<32> kSplats32{makeSplats<32>()};
const SplatTable<64> kSplats64{makeSplats<64>()};

}  // namespace tessary
