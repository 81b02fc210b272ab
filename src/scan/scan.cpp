#include "scan/scan.hpp"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "scan/candidates.hpp"
#include "scan/keyword_match.hpp"
#include "text/code_units.hpp"

namespace tessary {
namespace {

// Where the keywords occur, by row (the terminator's included): each row's first few starts,
// with the length of the keyword at each, and its last one. The walk asks each keyword once for
// its first start at or after some position; in most statements the answer is among the first
// few and no second pass over the text is needed, nor a second match of the keyword there.
// Each field is an array indexed by the row itself, so that a start of a keyword whose first
// starts are all kept, as in text full of one keyword, is recorded with one test and one store.
struct Occurrences {
    static constexpr std::size_t kKept = 4;
    // Row 0 is no keyword's, and unused.
    static constexpr std::size_t kRows = kClauseCount + 1;
    // How many starts each row has seen, counted up to kKept; its `last` is valid once this is
    // not 0. Bytes, so that clearing them for each statement is two stores, not a loop.
    std::array<std::uint8_t, kRows> kept{};
    std::array<std::size_t, kRows> last;
    std::array<std::array<std::size_t, kKept>, kRows> first;
    // The terminator's are not kept: it is one unit long.
    std::array<std::array<std::size_t, kKept>, kRows> length;
    // The rows that occur at all, as bits 1-18: set with a row's first starts, so that a later
    // start, as in text full of one keyword, is not a write to a value the next start reads.
    std::uint32_t present = 0;

    void add(std::size_t row, std::size_t p, std::size_t size) {
        if (std::uint8_t& k = kept[row]; k < kKept) {
            length[row][k] = size;
            first[row][k++] = p;
            present |= 1u << row;
        }
        last[row] = p;
    }

    // The occurrences of `row` at base + each set bit.
    void addAll(std::size_t row, std::size_t base, std::uint64_t bits) {
        for (; bits != 0 && kept[row] < kKept; bits &= bits - 1) {
            add(row, base + static_cast<std::size_t>(std::countr_zero(bits)), 1);
        }
        if (bits != 0) last[row] = base + static_cast<std::size_t>(63 - std::countl_zero(bits));
    }
};

// A block with at least this many word starts has them tested in a loop of its own, out of the
// walk's: few blocks of most text have as many, the call costs a few words' tests, and the
// walk's loop, which must keep its own values in registers, has none to spare for a tight loop.
inline constexpr int kManyWords = 3;

// Whether `bits` has at least kManyWords bits set, without a population count, which targets
// without its instruction turn into a call.
constexpr bool hasManyWords(std::uint64_t bits) {
    for (int i = 1; i < kManyWords; ++i) bits &= bits - 1;
    return bits != 0;
}

// The keywords at the word starts base + each set bit of `words` in UTF-8 text `s`, which holds
// eight bytes after each, recorded in `occurrences`: a loop out of the walk's, compiled for the
// walk's kernel all the same, so that on the vector paths its bit scans, clears and shifts are
// the BMI instructions, which save two or three of the two dozen a word takes.
template <BlockKernel Kernel>
void recordManyWords(std::string_view s, std::size_t base, std::uint64_t words,
                     Occurrences& occurrences) {
    constexpr auto loop = []<typename>(std::string_view s, std::size_t base, std::uint64_t words,
                                       Occurrences* occurrences) {
        for (; words != 0; words &= words - 1) {
            const std::size_t p = base + static_cast<std::size_t>(std::countr_zero(words));
            keywordAtWithRoom(s, p, [&](std::int32_t row, std::size_t length) {
                occurrences->add(static_cast<std::size_t>(row), p, length);
            });
        }
    };
    Kernel::runOutOfLine(loop, s, base, words, &occurrences);
}

// The keyword search over one statement. Opaque text (and, structured, the depth of the
// parentheses) is tracked from the start of the text: every search starts at the beginning or
// right after a keyword, where nothing can be open.
template <typename CodeUnit, text::SplitMode mode>
class Scanner {
  public:
    using View = std::basic_string_view<CodeUnit>;

  private:
    // The first walk's visitor, which records every keyword: a member rather than a class of the
    // constructor's own, as a block's words are handed over with the walk's kernel.
    template <typename Copy>
    struct Record {
        Scanner& scanner;
        View source;
        const Copy& copy;
        // Once the copy is written, in the copy, the text the walk reads.
        View text() const { return Copy::kCopies && !copy.written() ? source : scanner.s_; }
        std::size_t word(std::size_t p) {
            // Words start here, so only the keyword's own letters and spaces are left to
            // compare, and at most one keyword can stand here.
            if (const KeywordAt k = keywordAt(text(), p); k.row != 0) {
                scanner.occurrences_.add(static_cast<std::size_t>(k.row), p, k.length);
            }
            return kContinue;
        }
        // A block's words at base + each set bit: many of them in a loop of their own,
        // where the text holds eight units after the block.
        template <BlockKernel Kernel>
        std::size_t words(std::size_t base, std::uint64_t bits) {
            if constexpr (std::is_same_v<CodeUnit, char> &&
                          std::endian::native == std::endian::little) {
                if (hasManyWords(bits)) {
                    if (const View s = text(); base + kBlockSize + 7 <= s.size()) {
                        recordManyWords<Kernel>(s, base, bits, scanner.occurrences_);
                        return kContinue;
                    }
                }
            }
            for (; bits != 0; bits &= bits - 1) word(base + blocks::lowest(bits));
            return kContinue;
        }
        // Called for a block's terminators only when it has any.
        std::size_t terminators(std::size_t base, std::uint64_t bits) {
            scanner.occurrences_.addAll(kTerminatorIndex, base, bits);
            return kContinue;
        }
    };

  public:
    // The first walk records every keyword. With a copy (CopyOnScan) it writes `s` on its way
    // from `source`, where it tests the words.
    template <typename Copy>
    Scanner(View s, View source, Copy copy) : s_(s), n_(s.size()) {
        Record<Copy> record{*this, source, copy};
        forEachCandidate<mode>(s_, 0, KeywordLetters{}, true, record, copy);
    }

    // The first row after `after` whose keyword occurs at or after `from`, or a row past the
    // terminator's when none does.
    std::int32_t nextOccurring(std::int32_t after, std::size_t from) const {
        std::uint32_t rows = occurrences_.present & (~std::uint32_t{0} << (after + 1));
        for (; rows != 0; rows &= rows - 1) {
            const auto row = static_cast<std::int32_t>(std::countr_zero(rows));
            if (occurrences_.last[static_cast<std::size_t>(row)] >= from) return row;
        }
        return kTerminatorIndex + 1;
    }

    // A keyword's start and its length, its whitespace included.
    struct Start {
        std::size_t at;
        std::size_t length;
    };

    // First start of keyword `row` at or after `from`, which `nextOccurring` has confirmed.
    // `start`, at or before `from`, lies outside quoted text.
    Start find(std::size_t start, std::size_t from, std::int32_t row) const {
        const auto r = static_cast<std::size_t>(row);
        const std::size_t kept = occurrences_.kept[r];
        const auto& first = occurrences_.first[r];
        if (kept == 0) return {n_, 0};
        for (std::size_t j = 0; j < kept; ++j) {
            if (first[j] >= from) return {first[j], occurrences_.length[r][j]};
        }
        // Past the kept starts: a keyword start lies outside quotes, and so does the position
        // after its first letter.
        start = std::max(start, first[kept - 1] + 1);
        struct Search {
            View s;
            std::size_t from;
            std::int32_t row;
            std::size_t length = 1;
            std::size_t word(std::size_t p) {
                if (p < from) return kContinue;
                length = matchKeyword(s, p, row);
                return length != 0 ? p : kContinue;
            }
            std::size_t terminators(std::size_t base, std::uint64_t bits) const {
                if (from > base)
                    bits = from - base < 64 ? bits & (~std::uint64_t{0} << (from - base)) : 0;
                return bits != 0 ? base + static_cast<std::size_t>(std::countr_zero(bits))
                                 : kContinue;
            }
        } search{s_, from, row};
        const bool terminator = row == kTerminatorIndex;
        const std::size_t p = forEachCandidate<mode>(s_, start, lettersOf(row), terminator, search);
        return {p, search.length};
    }

    // Where the text after the last terminator before `end` starts, or 0 when none stands before
    // it: from the kept starts, or by a walk past them when more stood before `end`.
    std::size_t afterLastTerminator(std::size_t end) const {
        const std::size_t kept = occurrences_.kept[kTerminatorIndex];
        const auto& first = occurrences_.first[kTerminatorIndex];
        if (kept == 0 || first[0] >= end) return 0;
        if (occurrences_.last[kTerminatorIndex] < end) {
            return occurrences_.last[kTerminatorIndex] + 1;
        }
        std::size_t last = 0;
        for (std::size_t j = 0; j < kept && first[j] < end; ++j) last = first[j];
        if (kept < Occurrences::kKept || last != first[kept - 1]) return last + 1;
        struct Last {
            std::size_t end;
            std::size_t last;
            std::size_t word(std::size_t) const { return kContinue; }
            std::size_t terminators(std::size_t base, std::uint64_t bits) {
                if (base >= end) return base;
                if (end - base < 64) bits &= ~(~std::uint64_t{0} << (end - base));
                if (bits != 0) last = base + static_cast<std::size_t>(63 - std::countl_zero(bits));
                return kContinue;
            }
        } walk{end, last};
        forEachCandidate<mode>(s_, last + 1, OneKeyword{}, true, walk);
        return walk.last + 1;
    }

  private:
    View s_;
    std::size_t n_;
    Occurrences occurrences_;
};

// The end of the units from `first` to `last` of `text` without the spaces before `last`. In
// UTF-8 text eight units before `last` are tested at once, those before `first` counting for
// nothing: the spaces before a keyword differ in number from one clause to the next, and a loop
// over them is mispredicted about once a clause.
template <typename CodeUnit>
[[gnu::always_inline]] inline const CodeUnit* beforeSpaces(const CodeUnit* text,
                                                           const CodeUnit* first,
                                                           const CodeUnit* last) {
    if constexpr (std::is_same_v<CodeUnit, char> && std::endian::native == std::endian::little) {
        constexpr std::uint64_t kSpaces = 0x2020202020202020;
        for (; last - text >= 8; last -= 8) {
            std::uint64_t units;
            std::memcpy(&units, last - 8, sizeof units);
            // The last unit is the highest byte; a space is a zero byte here.
            const auto spaces = static_cast<std::ptrdiff_t>(std::countl_zero(units ^ kSpaces) / 8);
            if (spaces < 8 || last - first <= 8) return last - std::min(spaces, last - first);
        }
    }
    while (last != first && last[-1] == CodeUnit(' ')) --last;
    return last;
}

// The units of `s` from `begin` to `end`, spaces trimmed, then one final ";" dropped. The bounds
// come from the walk, which keeps them within the text. Inlined in the split's loop, where it
// runs once a clause.
template <typename CodeUnit>
[[gnu::always_inline]] inline std::basic_string_view<CodeUnit> clauseText(
    std::basic_string_view<CodeUnit> s, std::size_t begin, std::size_t end) {
    const CodeUnit* first = s.data() + begin;
    const CodeUnit* last = s.data() + end;
    while (first != last && *first == CodeUnit(' ')) ++first;
    last = beforeSpaces(s.data(), first, last);
    if (last != first && last[-1] == CodeUnit(';')) --last;
    return {first, static_cast<std::size_t>(last - first)};
}

// The prefix of a structured split that ends at `end`.
template <typename CodeUnit, text::SplitMode mode>
std::basic_string_view<CodeUnit> prefixOf(std::basic_string_view<CodeUnit> s,
                                          const Scanner<CodeUnit, mode>& scanner, std::size_t end) {
    const std::size_t begin = scanner.afterLastTerminator(end);
    return clauseText(s, begin, end);
}

template <text::SplitMode mode, typename CodeUnit, typename Copy>
ClauseSplit<CodeUnit> split(std::basic_string_view<CodeUnit> s,
                            std::basic_string_view<CodeUnit> source, Copy copy) {
    constexpr bool structured = mode == text::SplitMode::Structured;
    ClauseSplit<CodeUnit> split;
    const Scanner<CodeUnit, mode> scanner(s, source, copy);

    std::int32_t i = scanner.nextOccurring(0, 0);
    if (i >= kTerminatorIndex) {
        if constexpr (structured) {
            const std::size_t end = i == kTerminatorIndex ? scanner.find(0, 0, i).at : s.size();
            split.prefix = prefixOf(s, scanner, end);
            if (i != kTerminatorIndex) split.toEnd = 0;
        }
        return split;
    }
    auto keyword = scanner.find(0, 0, i);
    if constexpr (structured) split.prefix = prefixOf(s, scanner, keyword.at);

    for (;;) {
        const std::size_t a = keyword.at + keyword.length;
        // The flags are the kFlagCount rows from kFirstFlagRow on: two instructions, not a load.
        const bool flag = static_cast<std::uint32_t>(i - rowIndex(kFirstFlagRow)) <
                          static_cast<std::uint32_t>(kFlagCount);
        split.setFound(i);
        // A text clause holds at least one character; a flag holds none, so the next keyword
        // may follow it directly.
        const std::size_t from = flag ? a : a + 1;
        const std::int32_t k = scanner.nextOccurring(i, from);
        if (k > kTerminatorIndex) {
            if (!flag) {
                split.setText(i, clauseText(s, a, s.size()));
                split.toEnd = i;
            }
            return split;
        }
        const auto next = scanner.find(a, from, k);
        if (!flag) split.setText(i, clauseText(s, a, next.at));
        if (k == kTerminatorIndex) return split;
        i = k;
        keyword = next;
    }
}

}  // namespace

template <typename CodeUnit>
ClauseSplit<CodeUnit> splitClauses(std::basic_string_view<CodeUnit> s, text::SplitMode mode) {
    return mode == text::SplitMode::Structured ? split<text::SplitMode::Structured>(s, s, NoCopy{})
                                               : split<text::SplitMode::Flat>(s, s, NoCopy{});
}

template <typename CodeUnit>
ClauseSplit<CodeUnit> copyAndSplit(std::basic_string_view<CodeUnit> statement, CodeUnit* text,
                                   std::size_t size, text::SplitMode mode) {
    const std::basic_string_view<CodeUnit> s(text, size);
    const CopyOnScan<CodeUnit> copy{statement.data(), text, statement.size()};
    return mode == text::SplitMode::Structured
               ? split<text::SplitMode::Structured>(s, statement, copy)
               : split<text::SplitMode::Flat>(s, statement, copy);
}

#define TESSARY_INSTANTIATE(Unit)                                                                 \
    template ClauseSplit<Unit> splitClauses<Unit>(std::basic_string_view<Unit>, text::SplitMode); \
    template ClauseSplit<Unit> copyAndSplit<Unit>(std::basic_string_view<Unit>, Unit*,            \
                                                  std::size_t, text::SplitMode);
TESSARY_FOR_EACH_CODE_UNIT(TESSARY_INSTANTIATE)
#undef TESSARY_INSTANTIATE

}  // namespace tessary
