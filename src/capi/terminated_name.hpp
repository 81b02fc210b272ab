#pragma once

#include <cstddef>
#include <string_view>
#include <tessary/properties.hpp>
#include <utility>

namespace tessary::capi {

namespace detail {

template <std::size_t... At>
[[gnu::always_inline]] inline int numberOfTerminated(const char* name,
                                                     std::index_sequence<At...>) noexcept {
    int number = 0;
    // && stops at the first NUL, so each byte is read only once the one before it is known not
    // to end the name. Where the NUL is tells the length, a constant in each branch, so the
    // letter, the table row and the comparison that follow it are at fixed places.
    static_cast<void>(
        ((name[At] != '\0' ||
          (number = tessary::detail::numberFromName(std::string_view(name, At)), false)) &&
         ...));
    return number;
}

}  // namespace detail

// The number of the property with the NUL-terminated name `name` (ASCII case ignored), or 0.
// The caller's bytes are read in order and none after the terminator, as a name in a buffer that
// ends there requires, and none after the longest property name's length either. Unrolled into
// one compare per byte, this costs a name of a dozen letters less than a call of strlen, and
// leaves the caller without a call to make.
[[gnu::always_inline]] inline int numberOfTerminatedName(const char* name) noexcept {
    return detail::numberOfTerminated(
        name, std::make_index_sequence<tessary::detail::kLongestName + 1>{});
}

}  // namespace tessary::capi
