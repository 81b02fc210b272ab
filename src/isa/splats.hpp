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

// The `Width` bytes of value `c`.
template <std::size_t Width>
inline const char* splatOf(int c) {
    alignas(Width) static constexpr std::array<std::array<char, Width>, 256> kSplats =
        makeSplats<Width>();
    // Hidden from the compiler, which would otherwise fold the load back into an immediate.
    const char* table = kSplats[0].data();
    asm("" : "+r"(table));
    return table + Width * static_cast<unsigned char>(c);
}

}  // namespace tessary
