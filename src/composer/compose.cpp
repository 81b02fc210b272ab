#include "composer/compose.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <tessary/keyword_table.hpp>

#include "isa/bit_count.hpp"
#include "isa/copy_around_caches.hpp"
#include "text/chars.hpp"
#include "text/code_units.hpp"
#include "text/copy_units.hpp"

namespace tessary {
namespace {

template <typename CodeUnit>
void appendAscii(std::basic_string<CodeUnit>& out, std::string_view ascii) {
    for (const char c : ascii) out.push_back(static_cast<CodeUnit>(c));
}

// The keywords as composition writes them, by row (row 0 unused): each in a slot of its own in
// the code unit written, with its length, in a table that no write to the output can change, so
// that reading a keyword costs one indexed load and is not repeated after each copy.
constexpr std::size_t kKeySlot = 16;

struct KeyLengths {
    std::array<std::uint8_t, kKeywordTable.size() + 1> of{};
    constexpr KeyLengths() {
        for (const KeywordRow& row : kKeywordTable) {
            of[static_cast<std::size_t>(row.index)] = static_cast<std::uint8_t>(row.key.size());
        }
    }
};
inline constexpr KeyLengths kKeyLengths;

// The length of the keywords of a set of rows (as bits by row), each with the space written
// after its clause, together: two table reads, one table for each half of the rows, indexed by
// that half's bits.
struct KeyLengthSums {
    static constexpr int kLowRows = (kClauseCount + 1) / 2;
    static constexpr int kHighRows = kClauseCount - kLowRows;
    std::array<std::uint8_t, std::size_t{1} << kLowRows> low{};
    std::array<std::uint8_t, std::size_t{1} << kHighRows> high{};
    constexpr KeyLengthSums() {
        for (std::size_t bits = 0; bits < low.size(); ++bits) low[bits] = sumOf(bits, 1);
        for (std::size_t bits = 0; bits < high.size(); ++bits) {
            high[bits] = sumOf(bits, 1 + kLowRows);
        }
    }
    static constexpr std::uint8_t sumOf(std::size_t bits, int firstRow) {
        std::size_t sum = 0;
        for (int k = 0; bits >> k != 0; ++k) {
            if ((bits >> k & 1u) != 0) {
                sum += kKeyLengths.of[static_cast<std::size_t>(firstRow + k)] + 1u;
            }
        }
        return static_cast<std::uint8_t>(sum);
    }
    constexpr std::size_t of(std::uint32_t rows) const {
        return std::size_t{low[rows >> 1 & (low.size() - 1)]} + high[rows >> (1 + kLowRows)];
    }
};
static_assert(KeyLengthSums::kLowRows * (kKeySlot + 1) <= 255,
              "a half's sum fits its table's bytes");
inline constexpr KeyLengthSums kKeyLengthSums;

template <typename CodeUnit>
struct KeyUnits {
    std::array<std::array<CodeUnit, kKeySlot>, kKeywordTable.size() + 1> of{};
    constexpr KeyUnits() {
        for (const KeywordRow& row : kKeywordTable) {
            std::copy(row.key.begin(), row.key.end(),
                      of[static_cast<std::size_t>(row.index)].begin());
        }
    }
};
template <typename CodeUnit>
inline constexpr KeyUnits<CodeUnit> kKeyUnits;

// Every keyword written, the terminator's aside (the final space becomes it), is 4 to 16 units.
constexpr bool keysFitTheirSlots() {
    return std::ranges::all_of(kKeywordTable, [](const KeywordRow& row) {
        return row.kind == ClauseKind::Terminator ||
               (row.key.size() >= 4 && row.key.size() <= kKeySlot);
    });
}
static_assert(keysFitTheirSlots(), "every keyword written fits a slot of kKeySlot units");

// Writes the keyword of `row` at `at`, with the units up to `end` to write, and returns its
// end. Away from the end the whole slot is copied, whatever the keyword's length: the rows of a
// statement come in no order that predicts it, and a test of it is mispredicted often. Near the
// end, with the length known to be in 4..16 units, one or two tests choose the copy instead of
// copyUnits' ladder.
template <typename CodeUnit>
CodeUnit* putKeyword(std::size_t row, CodeUnit* at, const CodeUnit* end) {
    const std::size_t n = kKeyLengths.of[row];
    const std::size_t bytes = n * sizeof(CodeUnit);
    auto* to = reinterpret_cast<unsigned char*>(at);
    const auto* from = reinterpret_cast<const unsigned char*>(kKeyUnits<CodeUnit>.of[row].data());
    if (end - at >= static_cast<std::ptrdiff_t>(kKeySlot)) {
        std::memcpy(to, from, kKeySlot * sizeof(CodeUnit));
    } else if (bytes > 16) {
        text::detail::copyAsTwo<16>(to, from, bytes);
    } else if (bytes >= 8) {
        text::detail::copyAsTwo<8>(to, from, bytes);
    } else {
        text::detail::copyAsTwo<4>(to, from, bytes);
    }
    return at + n;
}

// The size of the composed statement and how to write it: a non-empty prefix and one space,
// then each clause written is its keyword, its text for a text clause, and one space; the
// declarations of a PARAMETERS clause end with ";" when a clause follows them. A text marked in
// `lineFeeds` is followed by a line feed.
template <typename CodeUnit>
struct Composition {
    static constexpr std::int32_t kParameters = rowIndex(ClauseRow::Parameters);
    static constexpr std::uint32_t kTextRows = rowsOfKind(ClauseKind::Text);

    std::span<const BasicSQLParam<CodeUnit>> entries;
    std::basic_string_view<CodeUnit> prefix;
    std::uint32_t lineFeeds;
    const UnwrittenText<CodeUnit>* unwritten;
    // The rows written, as bits 1-17.
    std::uint32_t written;
    std::size_t size = 0;
    bool separated = false;

    explicit Composition(const ComposedText<CodeUnit>& text)
        : entries(text.clauses.NewEnum()),
          prefix(text.prefix),
          lineFeeds(text.lineFeeds),
          unwritten(text.unwritten),
          written(text.held) {
        if (!prefix.empty()) size += prefix.size() + 1 + feedAfter(0);
        // Each row written is its keyword and a space, each text written may have a line feed.
        size += kKeyLengthSums.of(written);
        if (const std::uint32_t feeds = lineFeeds & written & kTextRows; feeds != 0) {
            size += bitCount(feeds);
        }
        if (text.textUnits) {
            size += *text.textUnits;
        } else {
            for (std::uint32_t rows = written & kTextRows; rows != 0; rows &= rows - 1) {
                size += entryAt(static_cast<std::int32_t>(std::countr_zero(rows))).Value().size();
            }
        }
        separated = (written >> kParameters & 1u) != 0 && (written >> (kParameters + 1)) != 0;
        if (separated) ++size;
    }

    const BasicSQLParam<CodeUnit>& entryAt(std::int32_t position) const {
        return entries[static_cast<std::size_t>(position - 1)];
    }
    std::size_t feedAfter(std::int32_t text) const { return lineFeeds >> text & 1u; }

    // Writes the `size` units at `at`, the final space included; returns the end. Only a
    // composition at least as long as a long text (Long) looks for long texts, so that a short
    // one tests nothing more than its pieces' sizes: each long text is copied around the caches,
    // as the statement it is written into does not fit in them with what is read next, and the
    // unwritten text, if any, is written into its entry on the way. Inlined in both
    // compositions, so that the per-clause loop keeps its values in registers.
    template <bool Long>
    [[gnu::always_inline]] CodeUnit* writeAll(CodeUnit* at) const {
        const CodeUnit* const end = at + size;
        const auto put = [&at](std::basic_string_view<CodeUnit> text) {
            if (Long && text.size() >= kCopyAroundCachesFrom) {
                copyAroundCaches(at, text.data(), text.size());
                at += text.size();
            } else {
                at = text::copyUnits(text.data(), text.size(), at);
            }
        };
        const auto feed = [&at, this](std::int32_t text) {
            if (feedAfter(text) != 0) *at++ = CodeUnit('\n');
        };
        if (!prefix.empty()) {
            put(prefix);
            feed(0);
            *at++ = CodeUnit(' ');
        }
        for (std::uint32_t rows = written; rows != 0; rows &= rows - 1) {
            const auto p = static_cast<std::int32_t>(std::countr_zero(rows));
            at = putKeyword(static_cast<std::size_t>(p), at, end);
            if ((kTextRows >> p & 1u) != 0) {
                if (Long && unwritten != nullptr && p == unwritten->row) {
                    copyTwiceAroundCaches(at, unwritten->entry, unwritten->text.data(),
                                          unwritten->text.size());
                    at += unwritten->text.size();
                } else {
                    put(entryAt(p).Value());
                }
                feed(p);
            }
            if (p == kParameters && separated) *at++ = CodeUnit(';');
            *at++ = CodeUnit(' ');
        }
        return at;
    }
    // Inlined as well: as a call of its own it saved and restored six registers for every
    // statement composed.
    [[gnu::always_inline]] CodeUnit* write(CodeUnit* at) const {
        return size >= kCopyAroundCachesFrom ? writeAll<true>(at) : writeAll<false>(at);
    }
};

}  // namespace

template <typename CodeUnit>
bool composeStatement(const ComposedText<CodeUnit>& text, std::basic_string<CodeUnit>& out) {
    // Sized once and filled in place: this runs after every assignment. The final space becomes
    // the terminator.
    const Composition<CodeUnit> composition(text);
    out.resize(composition.size);
    composition.write(out.data());
    if (out.size() < 2) return isOwnOutputForm(std::basic_string_view<CodeUnit>(out));
    out.back() = CodeUnit(';');
    // Before the terminator stands the last unit of a text, of a keyword or a line feed: only a
    // ";" or a space there can make the output form another text.
    const CodeUnit before = out[out.size() - 2];
    return (before != CodeUnit(';') && before != CodeUnit(' ')) ||
           isOwnOutputForm(std::basic_string_view<CodeUnit>(out));
}

template <typename CodeUnit>
void composeShaped(const ComposedText<CodeUnit>& text, std::basic_string_view<CodeUnit> shapeTail,
                   std::basic_string<CodeUnit>& out) {
    // outputForm of the wrapped composed text, written in one go: the composed text's final
    // space, which would become its terminator, becomes the closing brace instead.
    constexpr std::string_view kOpen = "SHAPE {";
    const Composition<CodeUnit> composition(text);
    const std::size_t inner = composition.size == 0 ? 0 : composition.size - 1;
    out.resize(kOpen.size() + inner + 1 + shapeTail.size() + 1);
    CodeUnit* at = std::copy(kOpen.begin(), kOpen.end(), out.data());
    at = composition.write(at);
    if (composition.size != 0) --at;
    *at++ = CodeUnit('}');
    std::copy(shapeTail.begin(), shapeTail.end(), at);
    out.back() = CodeUnit(';');
    if (text::endsWithTerminator(std::basic_string_view<CodeUnit>(out.data(), out.size() - 1))) {
        out.pop_back();
    }
}

template <typename CodeUnit>
void outputForm(std::basic_string_view<CodeUnit> composed, bool wrapped,
                std::basic_string_view<CodeUnit> shapeTail, std::basic_string<CodeUnit>& out) {
    out.clear();
    std::size_t last = composed.find_last_not_of(CodeUnit(' '));
    const bool terminated = last != composed.npos && composed[last] == CodeUnit(';');
    if (!terminated) last = composed.size();

    out.reserve(composed.size() + shapeTail.size() + 10);
    if (wrapped) appendAscii(out, "SHAPE {");
    out.append(composed.substr(0, last));
    if (terminated) out.append(composed.substr(last + 1));
    if (wrapped) {
        out.push_back(CodeUnit('}'));
        out.append(shapeTail);
    }
    if (!text::endsWithTerminator(std::basic_string_view<CodeUnit>(out)))
        out.push_back(CodeUnit(';'));
}

#define TESSARY_INSTANTIATE(Unit)                                                              \
    template bool composeStatement<Unit>(const ComposedText<Unit>&, std::basic_string<Unit>&); \
    template void composeShaped<Unit>(const ComposedText<Unit>&, std::basic_string_view<Unit>, \
                                      std::basic_string<Unit>&);                               \
    template void outputForm<Unit>(std::basic_string_view<Unit>, bool,                         \
                                   std::basic_string_view<Unit>, std::basic_string<Unit>&);
TESSARY_FOR_EACH_CODE_UNIT(TESSARY_INSTANTIATE)
#undef TESSARY_INSTANTIATE

}  // namespace tessary
