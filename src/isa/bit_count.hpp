#pragma once

#include <cstdint>

namespace tessary {

// The set bits of a mask. std::popcount is a call into the compiler's runtime library on a
// baseline x86-64 build; this is a few shifts, adds and one multiplication.
constexpr unsigned bitCount(std::uint64_t v) {
    v = v - ((v >> 1) & 0x5555555555555555u);
    v = (v & 0x3333333333333333u) + ((v >> 2) & 0x3333333333333333u);
    v = (v + (v >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
    return static_cast<unsigned>((v * 0x0101010101010101u) >> 56);
}
static_assert(bitCount(0) == 0 && bitCount(~std::uint64_t{0}) == 64 && bitCount(0x8421) == 4);

}  // namespace tessary
