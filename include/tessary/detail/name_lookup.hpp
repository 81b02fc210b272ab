#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

// How properties.hpp finds a property by its name: its length and one letter chosen while
// compiling, and one comparison that ignores ASCII case. Not part of the interface; it may change
// at any release.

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

// Whether `text` is `folded` but for case, where `folded` is ASCII letters (at least four) with
// bit 5 set. Setting bit 5 folds a letter's case, and only a letter's two cases meet a letter
// that way, so the words compare at once: two overlapping loads from each end cover every length
// from 4 to 16.
[[gnu::always_inline]] constexpr bool sameLettersIgnoringCase(std::string_view folded,
                                                              std::string_view text) {
    if (folded.size() != text.size()) return false;
    if (std::is_constant_evaluated() || folded.size() > 16) {
        return sameIgnoringAsciiCase(folded, text);
    }
    const std::size_t n = folded.size();
    const auto same = [&](auto word) {
        using Word = decltype(word);
        Word fold;
        std::memset(&fold, 0x20, sizeof fold);
        const std::size_t last = n - sizeof(Word);
        return loadWord<Word>(folded.data()) == (loadWord<Word>(text.data()) | fold) &&
               loadWord<Word>(folded.data() + last) == (loadWord<Word>(text.data() + last) | fold);
    };
    return n >= 8 ? same(std::uint64_t{}) : same(std::uint32_t{});
}

// A name is found by its length and one of its letters. For each length, the place of a letter
// that differs between all names of that length is chosen while compiling; a lookup takes the
// letter's low five bits (the same for both cases of a letter), reads the one name it can be from
// a table, and compares once. Any text may reach the comparison, which decides.
inline constexpr std::size_t kShortestName = 4;
inline constexpr std::size_t kSlotLetters = 16;
inline constexpr std::size_t kLetterKeys = 32;

constexpr std::size_t letterKey(char c) {
    return static_cast<unsigned char>(c) & (kLetterKeys - 1);
}

// A name as the comparison wants it: its letters with bit 5 set. An empty slot has length 0,
// which no text that reaches the comparison has.
struct NameSlot {
    std::array<char, kSlotLetters> letters{};
    std::uint8_t length = 0;

    constexpr std::string_view name() const { return {letters.data(), length}; }
};

template <std::size_t Longest>
struct NameIndex {
    // For each length, where the letter that tells its names apart is.
    std::array<std::uint8_t, Longest + 1> letterAt{};
    // For each length and key of that letter, the number of the name it can be, 0 for none.
    std::array<std::array<std::uint8_t, kLetterKeys>, Longest + 1> numbers{};
};

// Whether the names of `rows` (anything with a `name`) of length `length` have letters of
// their own at `place`.
template <typename Rows>
constexpr bool separatesAt(const Rows& rows, std::size_t length, std::size_t place) {
    std::array<bool, kLetterKeys> taken{};
    for (const auto& row : rows) {
        if (row.name.size() != length) continue;
        const std::size_t key = letterKey(row.name[place]);
        if (taken[key]) return false;
        taken[key] = true;
    }
    return true;
}

// The index of `rows`, which are numbered from 1 in their order.
template <std::size_t Longest, typename Rows>
constexpr NameIndex<Longest> makeNameIndex(const Rows& rows) {
    NameIndex<Longest> index{};
    for (std::size_t length = 1; length <= Longest; ++length) {
        std::size_t place = 0;
        while (place < length && !separatesAt(rows, length, place)) ++place;
        if (place == length) throw "no letter tells apart the names of one length";
        index.letterAt[length] = static_cast<std::uint8_t>(place);
    }
    std::uint8_t number = 0;
    for (const auto& row : rows) {
        ++number;
        const std::size_t length = row.name.size();
        index.numbers[length][letterKey(row.name[index.letterAt[length]])] = number;
    }
    return index;
}

}  // namespace tessary::detail
