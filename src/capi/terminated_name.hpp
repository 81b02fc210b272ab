#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <tessary/properties.hpp>
#include <type_traits>
#include <utility>

namespace tessary::capi {

namespace detail {

using tessary::detail::kNameIndex;
using tessary::detail::kNameSlots;

// The names by number as the comparison wants them (letters with bit 5 set, zeros after them and
// in entry 0), 16 bytes apart, so that a name's place is its number shifted.
struct alignas(16) FoldedName {
    std::array<char, tessary::detail::kSlotLetters> letters{};
};
static_assert(sizeof(FoldedName) == 16);

constexpr std::array<FoldedName, kProperties.size() + 1> foldedNames() {
    std::array<FoldedName, kProperties.size() + 1> names{};
    for (std::size_t number = 0; number < names.size(); ++number) {
        names[number].letters = kNameSlots[number].letters;
    }
    return names;
}
inline constexpr std::array<FoldedName, kProperties.size() + 1> kFoldedNames = foldedNames();

// Every number the index can give is a property's or 0, so that a number found by name needs no
// check before it indexes the tables by number.
constexpr bool indexHoldsPropertyNumbers() {
    for (const auto& byLetter : kNameIndex.numbers) {
        for (const std::uint8_t number : byLetter) {
            if (number > kProperties.size()) return false;
        }
    }
    return true;
}
static_assert(indexHoldsPropertyNumbers());

// The number of the property named `name`, which is `Length` letters long, or 0. The index for
// that length holds only names of that length, or 0, whose entry is all zeros and so differs from
// any text with bit 5 set in every byte: the two words compared tell it all.
template <std::size_t Length>
[[gnu::always_inline]] inline int numberOfLength(const char* name) noexcept {
    if constexpr (Length < tessary::detail::kShortestPropertyName) {
        return 0;
    } else {
        using tessary::detail::loadWord;
        using Word = std::conditional_t<(Length >= 8), std::uint64_t, std::uint32_t>;
        constexpr Word fold = static_cast<Word>(0x2020202020202020u);
        constexpr std::size_t last = Length - sizeof(Word);
        const std::size_t number =
            kNameIndex
                .numbers[Length][tessary::detail::letterKey(name[kNameIndex.letterAt[Length]])];
        const char* folded = kFoldedNames[number].letters.data();
        const bool same = (loadWord<Word>(name) | fold) == loadWord<Word>(folded) &&
                          (loadWord<Word>(name + last) | fold) == loadWord<Word>(folded + last);
        return same ? static_cast<int>(number) : 0;
    }
}

template <std::size_t... At>
[[gnu::always_inline]] inline int numberOfTerminated(const char* name,
                                                     std::index_sequence<At...>) noexcept {
    int number = 0;
    // && stops at the first NUL, so each byte is read only once the one before it is known not
    // to end the name. Where the NUL is tells the length, a constant in each branch, so the
    // letter, the table row and the comparison that follow it are at fixed places.
    static_cast<void>(((name[At] != '\0' || (number = numberOfLength<At>(name), false)) && ...));
    return number;
}

}  // namespace detail

// The number of the property with the NUL-terminated name `name` (ASCII case ignored), or 0:
// what propertyFromName finds. The caller's bytes are read in order and none after the
// terminator, as a name in a buffer that ends there requires, and none after the longest property
// name's length either. Unrolled into one compare per byte, this costs a name of a dozen letters
// less than a call of strlen, and leaves the caller without a call to make.
[[gnu::always_inline]] inline int numberOfTerminatedName(const char* name) noexcept {
    return detail::numberOfTerminated(
        name, std::make_index_sequence<tessary::detail::kLongestName + 1>{});
}

}  // namespace tessary::capi
