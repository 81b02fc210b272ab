#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <tessary/keyword_table.hpp>
#include <type_traits>

#include "isa/letters.hpp"
#include "text/chars.hpp"

namespace tessary {

// The letters that stand at position `k` of some keyword, bit n standing for 'A' + n.
constexpr std::uint32_t keywordLettersAt(std::size_t k) {
    std::uint32_t letters = 0;
    for (const KeywordRow& row : kKeywordTable) {
        if (row.kind != ClauseKind::Terminator) letters |= 1u << (row.key[k] - 'A');
    }
    return letters;
}
using KeywordLetters = LetterSet<keywordLettersAt(0), keywordLettersAt(1), keywordLettersAt(2)>;

// The letters a search for keyword `row` tests, or none for the terminator.
constexpr OneKeyword lettersOf(std::int32_t row) {
    if (row == kTerminatorIndex) return {};
    const std::string_view key = keywordRow(row).key;
    return {1u << (key[0] - 'A'),
            {static_cast<char>(key[0] | 0x20), static_cast<char>(key[1] | 0x20),
             static_cast<char>(key[2] | 0x20)}};
}

// One word of a keyword ("INSERT" and "INTO" of "INSERT INTO "), with what compares eight
// bytes of UTF-8 text at once: its first and its last eight letters (the same eight for a
// short word), folded to lower case by setting bit 0x20.
struct KeywordWord {
    std::string_view letters;
    std::uint64_t head = 0, headMask = 0, tail = 0, tailMask = 0;
};

constexpr KeywordWord makeWord(std::string_view letters) {
    KeywordWord word{letters};
    const std::size_t span = letters.size() < 8 ? letters.size() : 8;
    std::array<char, 8> head{}, headMask{}, tail{}, tailMask{};
    for (std::size_t i = 0; i < span; ++i) {
        head[i] = static_cast<char>(letters[i] | 0x20);
        tail[i] = static_cast<char>(letters[letters.size() - span + i] | 0x20);
        headMask[i] = tailMask[i] = static_cast<char>(0xFF);
    }
    word.head = std::bit_cast<std::uint64_t>(head);
    word.headMask = std::bit_cast<std::uint64_t>(headMask);
    word.tail = std::bit_cast<std::uint64_t>(tail);
    word.tailMask = std::bit_cast<std::uint64_t>(tailMask);
    return word;
}

// A keyword as one or two words, each followed by whitespace: one character after the last
// word, one or more between the two.
struct KeywordShape {
    KeywordWord first;
    KeywordWord second;
};

constexpr std::array<KeywordShape, kClauseCount> makeShapes() {
    std::array<KeywordShape, kClauseCount> shapes{};
    for (const KeywordRow& row : kKeywordTable) {
        if (row.kind == ClauseKind::Terminator) continue;
        const std::string_view words = row.key.substr(0, row.key.size() - 1);
        const std::size_t space = words.find(' ');
        auto& shape = shapes[static_cast<std::size_t>(row.index - 1)];
        shape.first = makeWord(words.substr(0, space));
        if (space != std::string_view::npos) shape.second = makeWord(words.substr(space + 1));
    }
    return shapes;
}
inline constexpr std::array<KeywordShape, kClauseCount> kKeywordShapes = makeShapes();

// The first three letters of the keywords' first words, folded to lower case, are all
// different, so they pick the one keyword that can stand at a word start: a multiplicative hash
// of them indexes a table of 64 slots, with a multiplier chosen when compiling so that no two
// keywords share a slot. A word that is no keyword costs one load, one fold, one multiplication
// and one comparison of its first eight bytes.
constexpr std::uint32_t foldedPrefix(unsigned a, unsigned b, unsigned c) {
    return (a | 0x20u) | (b | 0x20u) << 8 | (c | 0x20u) << 16;
}

// Twice as many slots as keywords: a multiplier without collisions is found in a few hundred
// tries, well within what compilers evaluate at compile time.
inline constexpr unsigned kSlotBits = 6;
inline constexpr std::size_t kSlotCount = std::size_t{1} << kSlotBits;

constexpr unsigned slotOf(std::uint32_t prefix, std::uint32_t multiplier) {
    return (prefix * multiplier) >> (32 - kSlotBits);
}

constexpr std::uint32_t prefixOf(const KeywordRow& row) {
    return foldedPrefix(static_cast<unsigned>(row.key[0]), static_cast<unsigned>(row.key[1]),
                        static_cast<unsigned>(row.key[2]));
}

constexpr std::uint32_t findMultiplier() {
    for (std::uint32_t multiplier = 0x9E3779B1u;; multiplier += 2) {
        std::uint64_t used = 0;
        bool distinct = true;
        for (const KeywordRow& row : kKeywordTable) {
            if (row.kind == ClauseKind::Terminator) continue;
            const std::uint64_t slot = std::uint64_t{1} << slotOf(prefixOf(row), multiplier);
            distinct = distinct && (used & slot) == 0;
            used |= slot;
        }
        if (distinct) return multiplier;
    }
}
inline constexpr std::uint32_t kSlotMultiplier = findMultiplier();

struct KeywordSlot {
    // The first word's first eight letters folded to lower case, as in KeywordWord; an empty
    // slot matches nothing, since its row is 0.
    std::uint64_t head = 0, headMask = 0;
    std::int32_t row = 0;
    // A keyword of one word of at most seven letters: the eight bytes at its start hold the
    // whole word and the whitespace after it.
    bool short_ = false;
    std::uint32_t length = 0;
};

constexpr std::array<KeywordSlot, kSlotCount> makeSlots() {
    std::array<KeywordSlot, kSlotCount> slots{};
    for (const KeywordRow& row : kKeywordTable) {
        if (row.kind == ClauseKind::Terminator) continue;
        const KeywordWord& first = kKeywordShapes[static_cast<std::size_t>(row.index - 1)].first;
        // The key is its words, each followed by one space.
        const std::size_t length = row.key.find(' ');
        const bool oneWord = length + 1 == row.key.size();
        slots[slotOf(prefixOf(row), kSlotMultiplier)] = {first.head, first.headMask, row.index,
                                                         oneWord && length <= 7,
                                                         static_cast<std::uint32_t>(length)};
    }
    return slots;
}
inline constexpr std::array<KeywordSlot, kSlotCount> kKeywordSlots = makeSlots();

template <typename CodeUnit>
[[gnu::always_inline]] inline bool matchesWord(std::basic_string_view<CodeUnit> s, std::size_t i,
                                               const KeywordWord& word) {
    const std::size_t size = word.letters.size();
    if constexpr (std::is_same_v<CodeUnit, char>) {
        if (i + (size < 8 ? 8 : size) <= s.size()) {
            constexpr std::uint64_t kCase = 0x2020202020202020u;
            std::uint64_t head;
            std::memcpy(&head, s.data() + i, 8);
            if (((head | kCase) & word.headMask) != word.head) return false;
            if (size <= 8) return true;
            std::uint64_t tail;
            std::memcpy(&tail, s.data() + i + size - 8, 8);
            return ((tail | kCase) & word.tailMask) == word.tail;
        }
    }
    if (i + size > s.size()) return false;
    for (std::size_t k = 0; k < size; ++k) {
        if (text::upper(s[i + k]) != static_cast<unsigned>(word.letters[k])) return false;
    }
    return true;
}

// Length of text keyword `row` at `p`, a position where a word starts, its whitespace
// included, or 0 when it does not stand there. `headChecked` says that the first eight letters
// of the first word are known to stand there already, which is all of a short word.
template <typename CodeUnit>
[[gnu::always_inline]] inline std::size_t matchWordsAt(std::basic_string_view<CodeUnit> s,
                                                       std::size_t p, std::int32_t row,
                                                       bool headChecked = false) {
    const KeywordShape& shape = kKeywordShapes[static_cast<std::size_t>(row - 1)];
    std::size_t i = p;
    const bool whole = headChecked && shape.first.letters.size() <= 8;
    if (!whole && !matchesWord(s, i, shape.first)) return 0;
    i += shape.first.letters.size();
    if (i >= s.size() || !text::isWhitespace(s[i])) return 0;
    ++i;
    if (shape.second.letters.empty()) return i - p;
    i = text::skipWhitespace(s, i);
    if (!matchesWord(s, i, shape.second)) return 0;
    i += shape.second.letters.size();
    if (i >= s.size() || !text::isWhitespace(s[i])) return 0;
    return i + 1 - p;
}

// The keyword that stands at word start `p`, or row 0. The first three letters pick the one
// keyword that can; in UTF-8 text with eight bytes left, one load of them is compared with its
// first eight letters, and for a short keyword of one word the whitespace after it is taken from
// the same eight bytes, so a word that is no keyword costs one load, one fold, one
// multiplication and one comparison.
struct KeywordAt {
    std::int32_t row = 0;
    std::size_t length = 0;
};

template <typename CodeUnit>
[[gnu::always_inline]] inline KeywordAt keywordAt(std::basic_string_view<CodeUnit> s,
                                                  std::size_t p) {
    std::int32_t row = 0;
    bool headChecked = false;
    // The eight bytes are read as one little-endian number: byte k of the text is bits 8k to
    // 8k + 7, as the slots' heads and prefixes are built.
    if constexpr (std::is_same_v<CodeUnit, char> && std::endian::native == std::endian::little) {
        if (p + 8 <= s.size()) {
            std::uint64_t raw;
            std::memcpy(&raw, s.data() + p, 8);
            const std::uint64_t word = raw | 0x2020202020202020u;
            const KeywordSlot& slot = kKeywordSlots[slotOf(
                static_cast<std::uint32_t>(word) & 0xFFFFFFu, kSlotMultiplier)];
            if ((word & slot.headMask) != slot.head || slot.row == 0) return {};
            if (slot.short_) {
                const auto after = static_cast<unsigned char>(raw >> (8 * slot.length));
                if (!text::isWhitespace(after)) return {};
                return {slot.row, slot.length + 1};
            }
            row = slot.row;
            headChecked = true;
        }
    }
    if (!headChecked) {
        // Every keyword's first word has more than three letters.
        if (p + 3 > s.size()) return {};
        const unsigned a = text::unit(s[p]), b = text::unit(s[p + 1]), c = text::unit(s[p + 2]);
        if ((a | b | c) > 0x7F) return {};
        row = kKeywordSlots[slotOf(foldedPrefix(a, b, c), kSlotMultiplier)].row;
        if (row == 0) return {};
    }
    const std::size_t length = matchWordsAt(s, p, row, headChecked);
    if (length == 0) return {};
    return {row, length};
}

// Length of keyword `row` at `p`, its whitespace included, or 0 when it does not stand there.
// The character before a keyword must not belong to a name; the terminator has no such rule.
template <typename CodeUnit>
[[gnu::always_inline]] inline std::size_t matchKeyword(std::basic_string_view<CodeUnit> s,
                                                       std::size_t p, std::int32_t row) {
    if (row == kTerminatorIndex) return s[p] == CodeUnit(';') ? 1 : 0;
    if (p > 0 && text::isNameChar(s[p - 1])) return 0;
    return matchWordsAt(s, p, row);
}

}  // namespace tessary
