#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

// How properties.hpp finds a property by its name: a perfect hash chosen while compiling and one
// comparison that ignores ASCII case. Not part of the interface; it may change at any release.

namespace tessary::detail {

constexpr char foldAscii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - ('a' - 'A')) : c;
}

constexpr bool sameIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (foldAscii(a[i]) != foldAscii(b[i])) return false;
    }
    return true;
}

constexpr bool isAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

template <typename Word>
Word loadWord(const char* at) {
    Word w;
    std::memcpy(&w, at, sizeof w);
    return w;
}

// Whether `text` is `letters` (ASCII letters only, at least four) but for case. Setting bit 5
// folds a letter's case, and only a letter's two cases meet a letter that way, so the words
// compare at once: two overlapping loads from each end cover every length from 4 to 16.
constexpr bool sameLettersIgnoringCase(std::string_view letters, std::string_view text) {
    if (letters.size() != text.size()) return false;
    if (std::is_constant_evaluated() || letters.size() > 16) {
        return sameIgnoringAsciiCase(letters, text);
    }
    const std::size_t n = letters.size();
    const auto same = [&](auto word) {
        using Word = decltype(word);
        Word fold;
        std::memset(&fold, 0x20, sizeof fold);
        const std::size_t last = n - sizeof(Word);
        return ((loadWord<Word>(letters.data()) | fold) == (loadWord<Word>(text.data()) | fold)) &&
               ((loadWord<Word>(letters.data() + last) | fold) ==
                (loadWord<Word>(text.data() + last) | fold));
    };
    return n >= 8 ? same(std::uint64_t{}) : same(std::uint32_t{});
}

// A perfect hash of the names with ASCII case folded. Every name starts with "SQL"; its length,
// its fourth letter and its last letter tell them apart, so a lookup reads three things, hashes
// them with multipliers found while compiling, and compares once. The letters are folded by
// setting bit 5, as the comparison does: any text may land in a slot, and the comparison decides.
inline constexpr std::uint32_t kNameSlots = 64;
inline constexpr std::size_t kShortestName = 4;

inline constexpr std::size_t kSlotLetters = 16;

struct NameSlot {
    std::array<char, kSlotLetters> letters{};
    std::uint8_t length = 0;
    std::uint8_t number = 0;

    constexpr std::string_view name() const { return {letters.data(), length}; }
};

struct NameHashSeed {
    std::uint32_t length = 1;
    std::uint32_t fourth = 1;
};

template <std::uint32_t Slots>
constexpr std::uint32_t nameHash(std::string_view name, NameHashSeed seed) {
    const auto at = [&name](std::size_t i) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(name[i])) | 0x20u;
    };
    return (static_cast<std::uint32_t>(name.size()) * seed.length + at(3) * seed.fourth +
            at(name.size() - 1)) %
           Slots;
}

// Whether `seed` gives each of `rows` (anything with a `name`) a slot of its own.
template <std::uint32_t Slots, typename Rows>
constexpr bool separates(const Rows& rows, NameHashSeed seed) {
    std::array<bool, Slots> taken{};
    for (const auto& row : rows) {
        const std::uint32_t slot = nameHash<Slots>(row.name, seed);
        if (taken[slot]) return false;
        taken[slot] = true;
    }
    return true;
}

template <std::uint32_t Slots, typename Rows>
constexpr NameHashSeed findSeed(const Rows& rows) {
    for (std::uint32_t length = 1; length < 256; ++length) {
        for (std::uint32_t fourth = 1; fourth < 256; ++fourth) {
            if (separates<Slots>(rows, {length, fourth})) return {length, fourth};
        }
    }
    throw "no multipliers separate the property names";
}

}  // namespace tessary::detail
