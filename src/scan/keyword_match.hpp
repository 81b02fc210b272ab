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
#include "isa/whitespace_run.hpp"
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
// The letters that stand second in some keyword after each first letter.
constexpr LetterPairs keywordPairs() {
    LetterPairs pairs{};
    for (const KeywordRow& row : kKeywordTable) {
        if (row.kind == ClauseKind::Terminator) continue;
        pairs[static_cast<std::size_t>(row.key[0] - 'A')] |= 1u << (row.key[1] - 'A');
    }
    return pairs;
}
using KeywordLetters =
    LetterSet<keywordLettersAt(0), keywordLettersAt(1), keywordLettersAt(2), keywordPairs()>;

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

// The first four letters of the keywords' first words, folded to lower case, are all different
// (their first three already are), so they pick the one keyword that can stand at a word start:
// a multiplicative hash of them indexes a table of 64 slots, with a multiplier chosen when
// compiling so that no two keywords share a slot. A word that is no keyword costs one load, one
// fold, one multiplication and one comparison of its first eight bytes. Four letters rather than
// three, because folding and hashing a whole 32-bit word needs no mask; every keyword's first
// word has more than three letters.
constexpr std::uint32_t foldedPrefix(unsigned a, unsigned b, unsigned c, unsigned d) {
    return (a | 0x20u) | (b | 0x20u) << 8 | (c | 0x20u) << 16 | (d | 0x20u) << 24;
}

// 64 slots for the 17 keywords: with that much room a multiplier without collisions is found in
// a few hundred tries, well within what compilers evaluate at compile time.
inline constexpr unsigned kSlotBits = 6;
inline constexpr std::size_t kSlotCount = std::size_t{1} << kSlotBits;

constexpr unsigned slotOf(std::uint32_t prefix, std::uint32_t multiplier) {
    return (prefix * multiplier) >> (32 - kSlotBits);
}

constexpr std::uint32_t prefixOf(const KeywordRow& row) {
    return foldedPrefix(static_cast<unsigned>(row.key[0]), static_cast<unsigned>(row.key[1]),
                        static_cast<unsigned>(row.key[2]), static_cast<unsigned>(row.key[3]));
}

// Odd multipliers from the golden ratio's on, up to a bound far past what the search needs; a
// keyword table none of them separates stops the build.
constexpr std::uint32_t findMultiplier() {
    constexpr std::uint32_t kFirst = 0x9E3779B1u;
    for (std::uint32_t multiplier = kFirst; multiplier != kFirst + 2 * 65536; multiplier += 2) {
        std::uint64_t used = 0;
        bool distinct = true;
        for (const KeywordRow& row : kKeywordTable) {
            if (row.kind == ClauseKind::Terminator) continue;
            if (row.key.find(' ') < 4) throw "a keyword's first word has fewer than four letters";
            const std::uint64_t slot = std::uint64_t{1} << slotOf(prefixOf(row), multiplier);
            distinct = distinct && (used & slot) == 0;
            used |= slot;
        }
        if (distinct) return multiplier;
    }
    throw "no multiplier gives each keyword a slot of its own";
}
inline constexpr std::uint32_t kSlotMultiplier = findMultiplier();

// The keyword a slot holds, as what its word start's eight bytes are compared with. Sixty-four
// bytes, so that a slot is found with one shift of its index.
struct alignas(64) KeywordSlot {
    // The eight bytes with `fold` set (the first word's letters folded to lower case) are xored
    // with `spaced`: the first word's first eight letters, folded, and for a keyword of one word
    // of at most seven letters the space after it, the way keywords are most often written.
    // The keyword's letters stand there when `letters` keeps no bit of the difference, and such
    // a keyword with its space when `spacedMask` keeps none. For a first word of at most seven
    // letters `letters` also keeps the bits in which every whitespace byte agrees with the byte
    // after the word in `spaced`, so that a longer word with the same letters ("WHEREVER") fails
    // the first test, not a test of the byte after the letters. Bit 0x20 of the first byte, which
    // the fold always sets, is left out of `letters`, so that `spaced` can clear it to match no
    // space; an empty slot keeps only that bit, which the fold sets and `spaced` does not, so it
    // matches nothing.
    std::uint64_t fold = 0x20, spaced = 0, letters = 0x20, spacedMask = 0x20;
    std::int32_t row = 0;
    // The byte after a first word of at most seven letters stands in the same eight bytes, this
    // far up, and is kept as it is; a longer first word has no byte there to test, and a space
    // takes its place.
    std::uint32_t afterShift = 0;
    std::uint8_t afterKept = 0;
    std::uint8_t afterFill = ' ';
    // A keyword of one word of at most seven letters: the eight bytes at its start hold the
    // whole word and the whitespace after it.
    bool short_ = false;
    std::uint32_t length = 0;
};

// The bits in which every whitespace byte equals `expected`: a byte that differs from it in one
// of them is no whitespace.
constexpr std::uint8_t bitsOfNoWhitespace(unsigned expected) {
    unsigned same = 0xFF;
    for (unsigned u = 0; u < 256; ++u) {
        if (text::isWhitespace(static_cast<char>(u))) same &= ~(u ^ expected);
    }
    return static_cast<std::uint8_t>(same);
}

constexpr std::array<KeywordSlot, kSlotCount> makeSlots() {
    constexpr std::uint64_t kCase = 0x2020202020202020u;
    std::array<KeywordSlot, kSlotCount> slots{};
    for (const KeywordRow& row : kKeywordTable) {
        if (row.kind == ClauseKind::Terminator) continue;
        const KeywordWord& first = kKeywordShapes[static_cast<std::size_t>(row.index - 1)].first;
        // The key is its words, each followed by one space.
        const std::size_t length = row.key.find(' ');
        const bool oneWord = length + 1 == row.key.size();
        const bool inHead = length <= 7;
        KeywordSlot& slot = slots[slotOf(prefixOf(row), kSlotMultiplier)];
        slot.row = row.index;
        slot.afterShift = inHead ? static_cast<std::uint32_t>(8 * length) : 0;
        slot.afterKept = inHead ? 0xFF : 0;
        slot.afterFill = inHead ? 0 : ' ';
        slot.short_ = oneWord && inHead;
        slot.length = static_cast<std::uint32_t>(length);
        slot.fold = first.headMask & kCase;
        slot.letters = first.headMask & ~std::uint64_t{0x20};
        if (slot.short_) {
            const std::uint64_t space = std::uint64_t{0xFF} << slot.afterShift;
            slot.spaced = first.head | (space & kCase);
            slot.spacedMask = first.headMask | space;
        } else {
            slot.spaced = first.head & ~std::uint64_t{0x20};
            slot.spacedMask = first.headMask;
        }
        if (inHead) {
            const auto expected = static_cast<std::uint8_t>(slot.spaced >> slot.afterShift);
            slot.letters |= std::uint64_t{bitsOfNoWhitespace(expected)} << slot.afterShift;
        }
    }
    return slots;
}
inline constexpr std::array<KeywordSlot, kSlotCount> kKeywordSlots = makeSlots();

// One of a slot's tests, that the eight bytes `raw` with `fold` set and xored with `spaced` keep
// no bit of `kept`, as one masked comparison of `raw` itself: a bit that the fold sets and
// `spaced` holds takes no part, and one that the fold sets and `spaced` lacks fails the test
// whatever `raw` holds, which a mask that keeps nothing compared with 1 does too.
struct MaskedTest {
    std::uint64_t mask = 0, expected = 1;
};

constexpr MaskedTest maskedTest(std::uint64_t fold, std::uint64_t spaced, std::uint64_t kept) {
    if ((kept & fold & ~spaced) != 0) return {};
    const std::uint64_t mask = kept & ~fold;
    return {mask, spaced & mask};
}

// The fields every word start's test reads, one array for each, so that they are found with
// the slot's index scaled in each load's address: from the hash's product one shift, where a
// slot of sixty-four bytes takes a shift and a mask into its offset and an addition. The other
// fields, read after a first test that passes, stay in the slots. The slot's two tests stand
// here as masked comparisons (maskedTest), an and and a compare a word each.
struct TestColumns {
    std::array<std::uint64_t, kSlotCount> lettersMask{}, letters{}, spacedMask{}, spaced{};
    std::array<std::int32_t, kSlotCount> row{};
};

constexpr TestColumns makeTestColumns() {
    TestColumns c;
    for (std::size_t i = 0; i < kSlotCount; ++i) {
        const KeywordSlot& slot = kKeywordSlots[i];
        const MaskedTest letters = maskedTest(slot.fold, slot.spaced, slot.letters);
        const MaskedTest spaced = maskedTest(slot.fold, slot.spaced, slot.spacedMask);
        c.lettersMask[i] = letters.mask;
        c.letters[i] = letters.expected;
        c.spacedMask[i] = spaced.mask;
        c.spaced[i] = spaced.expected;
        c.row[i] = slot.row;
    }
    return c;
}
inline constexpr TestColumns kTestColumns = makeTestColumns();

// A keyword of two words, or of one word of more than seven letters, written as its key is (each
// word followed by one space) compared as sixteen bytes at once: the first eight and the next
// eight, each masked, letters without their case bit and spaces whole. Every key fits in sixteen
// bytes. A slot of no such keyword matches nothing.
struct WideTest {
    std::array<std::uint64_t, 2> mask{}, expected{1, 1};
    std::uint32_t length = 0;
};

constexpr std::array<WideTest, kSlotCount> makeWideTests() {
    std::array<WideTest, kSlotCount> tests{};
    for (const KeywordRow& row : kKeywordTable) {
        if (row.kind == ClauseKind::Terminator) continue;
        if (row.key.size() > 16) throw "a keyword is longer than sixteen bytes";
        WideTest& test = tests[slotOf(prefixOf(row), kSlotMultiplier)];
        test.mask = {};
        test.expected = {};
        for (std::size_t k = 0; k < row.key.size(); ++k) {
            const char c = row.key[k];
            if (c != ' ' && (c < 'A' || c > 'Z'))
                throw "a keyword holds more than capitals and spaces";
            const std::uint64_t mask = c == ' ' ? 0xFF : 0xDF;
            test.mask[k / 8] |= mask << (8 * (k % 8));
            test.expected[k / 8] |= (static_cast<std::uint64_t>(c) & mask) << (8 * (k % 8));
        }
        test.length = static_cast<std::uint32_t>(row.key.size());
    }
    return tests;
}
inline constexpr std::array<WideTest, kSlotCount> kWideTests = makeWideTests();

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
    i = skipWhitespace(s, i);
    if (!matchesWord(s, i, shape.second)) return 0;
    i += shape.second.letters.size();
    if (i >= s.size() || !text::isWhitespace(s[i])) return 0;
    return i + 1 - p;
}

// The keyword that stands at word start `p`, or row 0.
struct KeywordAt {
    std::int32_t row = 0;
    std::size_t length = 0;
};

// As keywordAt, where eight bytes of UTF-8 text stand from `p`, calling `hit(row, length)` for
// the keyword found. The first four letters pick the one keyword that can stand there; one
// load of the eight bytes, masked and compared with the slot's, tells whether its first eight
// letters stand there and, for a short keyword, whether one space follows them; a keyword of two
// words or one long word is then compared as sixteen bytes where the text holds them
// (WideTest); only then is other whitespace after the first word tested, in the same bytes when
// it stands there, and only a keyword of two words or one long word is matched further. A word
// that is no keyword costs one load, one multiplication and one masked comparison. Each eight bytes
// are read as one little-endian number (byte k of them is bits 8k to 8k + 7, as the slots are
// built), so only little-endian targets call this.
template <typename Hit>
[[gnu::always_inline]] inline void keywordAtWithRoom(std::string_view s, std::size_t p, Hit&& hit) {
    std::uint64_t raw;
    std::memcpy(&raw, s.data() + p, 8);
    const TestColumns& test = kTestColumns;
    const std::size_t i = slotOf(static_cast<std::uint32_t>(raw) | 0x20202020u, kSlotMultiplier);
    if ((raw & test.lettersMask[i]) != test.letters[i]) return;
    const KeywordSlot& slot = kKeywordSlots[i];
    if ((raw & test.spacedMask[i]) == test.spaced[i]) {
        return hit(test.row[i], std::size_t{slot.length} + 1);
    }
    if (!slot.short_ && p + 16 <= s.size()) {
        const WideTest& wide = kWideTests[i];
        std::uint64_t next;
        std::memcpy(&next, s.data() + p + 8, 8);
        if ((raw & wide.mask[0]) == wide.expected[0] && (next & wide.mask[1]) == wide.expected[1]) {
            return hit(slot.row, std::size_t{wide.length});
        }
    }
    const auto after = static_cast<std::uint8_t>(
        (static_cast<std::uint8_t>(raw >> slot.afterShift) & slot.afterKept) | slot.afterFill);
    if (!text::isWhitespace(after)) return;
    if (slot.short_) return hit(slot.row, std::size_t{slot.length} + 1);
    if (const std::size_t length = matchWordsAt(s, p, slot.row, true); length != 0) {
        hit(slot.row, length);
    }
}

template <typename CodeUnit>
[[gnu::always_inline]] inline KeywordAt keywordAt(std::basic_string_view<CodeUnit> s,
                                                  std::size_t p) {
    if constexpr (std::is_same_v<CodeUnit, char> && std::endian::native == std::endian::little) {
        if (p + 8 <= s.size()) {
            KeywordAt found;
            keywordAtWithRoom(s, p, [&found](std::int32_t row, std::size_t length) {
                found = {row, length};
            });
            return found;
        }
    }
    // Every keyword's first word has more than three letters.
    if (p + 4 > s.size()) return {};
    const unsigned a = text::unit(s[p]), b = text::unit(s[p + 1]), c = text::unit(s[p + 2]),
                   d = text::unit(s[p + 3]);
    if ((a | b | c | d) > 0x7F) return {};
    const std::int32_t row = kKeywordSlots[slotOf(foldedPrefix(a, b, c, d), kSlotMultiplier)].row;
    if (row == 0) return {};
    const std::size_t length = matchWordsAt(s, p, row);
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
