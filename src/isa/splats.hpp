#pragma once

#include <array>
#include <cstddef>

namespace tessary {

// Every byte value repeated across `Width` bytes, for a vector kernel to load its
// constants from. A walk's loop calls out for keyword tests and long literals, which clobbers
// every vector register; a constant the compiler builds from an immediate is then built again
// in every block (two or three instructions each), where one in memory is an operand of the
// comparison that uses it.
template <std::size_t Width>
constexpr std::array<std::array<char, Width>, 256> makeSplats() {
    std::array<std::array<char, Width>, 256> t{};
    for (std::size_t c = 0; c < t.size(); ++c) t[c].fill(static_cast<char>(c));
    return t;
}

template <std::size_t Width>
struct SplatTable {
    alignas(Width) std::array<std::array<char, Width>, 256> rows;
};

// The tables of the kernels that load their constants, defined in one file: the compiler sees
// their addresses but not their contents, so it neither folds a load back into an immediate nor
// needs a register for a table's address (each load names its row's own address), which the
// walks' loops, short of registers, would otherwise keep or spill.
#if defined(__ELF__)
#define TESSARY_SPLATS_LOCAL [[gnu::visibility("hidden")]]
#else
#define TESSARY_SPLATS_LOCAL
#endif
TESSARY_SPLATS_LOCAL extern const SplatTable<32> kSplats32;
TESSARY_SPLATS_LOCAL extern const SplatTable<64> kSplats64;
#undef TESSARY_SPLATS_LOCAL

// The `Width` bytes of value `c`.
template <std::size_t Width>
inline const char* splatOf(int c) {
    static_assert(Width == 32 || Width == 64, "no table of this width");
    const auto row = static_cast<unsigned char>(c);
    if constexpr (Width == 32) {
        return kSplats32.rows[row].data();
    } else {
        return kSplats64.rows[row].data();
    }
}

}  // namespace tessary
