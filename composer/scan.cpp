#include "scan.hpp"

#include <bit>
#include <cstddef>
#include <cstdint>

#include "candidates.hpp"
#include "code_units.hpp"
#include "text.hpp"

namespace tessary {
namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// Rows whose keyword starts with a given upper-case letter, as a bit set over rows 1-17.
constexpr std::array<std::uint32_t, 26> makeRowsByInitial() {
    std::array<std::uint32_t, 26> rows{};
    for (const KeywordRow& row : kKeywordTable) {
        if (row.kind != ClauseKind::Terminator) rows[row.key[0] - 'A'] |= 1u << row.index;
    }
    return rows;
}
constexpr std::array<std::uint32_t, 26> kRowsByInitial = makeRowsByInitial();

constexpr std::uint32_t initialOf(std::int32_t row) {
    return 1u << (keywordRow(row).key[0] - 'A');
}

constexpr std::uint32_t allInitials() {
    std::uint32_t letters = 0;
    for (std::int32_t row = 1; row < kTerminatorIndex; ++row) letters |= initialOf(row);
    return letters;
}

// The walk over one statement. Quote state is tracked from the start of the text: every search
// starts either at the beginning or right after a keyword, where no quote can be open.
template <typename CodeUnit>
class Scanner {
  public:
    using View = std::basic_string_view<CodeUnit>;

    explicit Scanner(View s) : s_(s), n_(s.size()) {}

    // Last start position of every keyword row, in one pass.
    std::array<std::size_t, kClauseCount + 1> lastOccurrences() const {
        std::array<std::size_t, kClauseCount + 1> last;
        last.fill(kNone);
        forEachCandidate(s_, 0, {allInitials(), true}, [&](std::size_t p) {
            if (s_[p] == CodeUnit(';')) {
                last[kTerminatorIndex] = p;
                return false;
            }
            for (std::uint32_t rows = kRowsByInitial[text::upper(s_[p]) - 'A']; rows != 0;
                 rows &= rows - 1) {
                const auto row = static_cast<std::int32_t>(std::countr_zero(rows));
                if (matchLength(p, row) != 0) last[static_cast<std::size_t>(row)] = p;
            }
            return false;
        });
        return last;
    }

    // First start position at or after `from` of keyword `row`, scanning from `start`, a
    // position outside quotes at or before `from`. The caller knows there is one.
    std::size_t find(std::size_t start, std::size_t from, std::int32_t row) const {
        const bool terminator = row == kTerminatorIndex;
        const CandidateKinds kinds{terminator ? 0 : initialOf(row), terminator};
        return forEachCandidate(
            s_, start, kinds, [&](std::size_t p) { return p >= from && matchLength(p, row) != 0; });
    }

    // Length of keyword `row` matched at `p`, whitespace included; 0 when it does not match.
    std::size_t matchLength(std::size_t p, std::int32_t row) const {
        const std::string_view key = keywordRow(row).key;
        if (row == kTerminatorIndex) return s_[p] == CodeUnit(';') ? 1 : 0;
        if (p > 0 && text::isNameChar(s_[p - 1])) return 0;
        std::size_t i = p;
        for (std::size_t k = 0; k < key.size(); ++k) {
            if (key[k] == ' ') {
                if (i >= n_ || !text::isWhitespace(s_[i])) return 0;
                ++i;
                const bool inner = k + 1 < key.size();
                while (inner && i < n_ && text::isWhitespace(s_[i])) ++i;
            } else {
                if (i >= n_ || text::upper(s_[i]) != static_cast<unsigned>(key[k])) return 0;
                ++i;
            }
        }
        return i - p;
    }

  private:
    View s_;
    std::size_t n_;
};

// Spaces trimmed, then one final ";" dropped.
template <typename CodeUnit>
std::basic_string_view<CodeUnit> clauseText(std::basic_string_view<CodeUnit> raw) {
    raw = text::trimSpaces(raw);
    if (!raw.empty() && raw.back() == CodeUnit(';')) raw.remove_suffix(1);
    return raw;
}

}  // namespace

template <typename CodeUnit>
ClauseSplit<CodeUnit> splitClauses(std::basic_string_view<CodeUnit> s) {
    ClauseSplit<CodeUnit> split;
    const Scanner<CodeUnit> scanner(s);
    const auto last = scanner.lastOccurrences();

    std::int32_t i = 1;
    while (i < kTerminatorIndex && last[static_cast<std::size_t>(i)] == kNone) ++i;
    if (i == kTerminatorIndex) return split;
    std::size_t pos = scanner.find(0, 0, i);

    for (;;) {
        const std::size_t a = pos + scanner.matchLength(pos, i);
        const bool flag = keywordRow(i).kind == ClauseKind::Flag;
        split.found[static_cast<std::size_t>(i - 1)] = true;
        // A text clause holds at least one character; a flag holds none, so the next keyword
        // may follow it directly.
        const std::size_t from = flag ? a : a + 1;
        std::int32_t k = i + 1;
        while (k <= kTerminatorIndex && (last[static_cast<std::size_t>(k)] == kNone ||
                                         last[static_cast<std::size_t>(k)] < from)) {
            ++k;
        }
        if (k > kTerminatorIndex) {
            if (!flag) split.text[static_cast<std::size_t>(i - 1)] = clauseText(s.substr(a));
            return split;
        }
        const std::size_t pos2 = scanner.find(a, from, k);
        if (!flag) split.text[static_cast<std::size_t>(i - 1)] = clauseText(s.substr(a, pos2 - a));
        if (k == kTerminatorIndex) return split;
        i = k;
        pos = pos2;
    }
}

#define TESSARY_INSTANTIATE(Unit) \
    template ClauseSplit<Unit> splitClauses<Unit>(std::basic_string_view<Unit>);
TESSARY_FOR_EACH_CODE_UNIT(TESSARY_INSTANTIATE)
#undef TESSARY_INSTANTIATE

}  // namespace tessary
