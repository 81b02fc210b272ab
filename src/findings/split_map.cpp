/*
 * Works out which stretch of a statement each clause was read from, and in a structured split the
 * prefix too, as offsets into the text. A cursor passes over opaque text, tracks parenthesis depth
 * and yields keywords and terminators. A full walk first records where each row occurs last; the
 * clause loop then climbs the rows, each keyword it finds closing the clause before it. The prefix
 * is settled after the clauses, because it ends where the first of them begins. A separate scan
 * looks for opaque text left open.
 */
#include "findings/split_map.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <tessary/keyword_table.hpp>

#include "scan/keyword_match.hpp"
#include "text/chars.hpp"
#include "text/code_units.hpp"
#include "text/opaque.hpp"

namespace tessary {
namespace {

struct Occurrence {
    std::int32_t row;
    std::size_t begin;
    std::size_t end;
    std::size_t depth;
};

// What an ASCII character can be to the cursor: nothing (most characters), the start of opaque
// text, a parenthesis, the terminator, or a letter some keyword starts with.
enum class Role : std::uint8_t { None, Opaque, Open, Close, Terminator, Initial };

// Later assignments win over earlier ones. Keys are taken to start with an ASCII capital, so a key
// starting with "F" (70) also marks "f" (102).
constexpr std::array<Role, 128> makeRoles() {
    std::array<Role, 128> roles{};
    for (unsigned u = 0; u < roles.size(); ++u) {
        if (text::closerOf(static_cast<char>(u)) != 0) roles[u] = Role::Opaque;
    }
    roles['('] = Role::Open;
    roles[')'] = Role::Close;
    roles[';'] = Role::Terminator;
    for (const KeywordRow& row : kKeywordTable) {
        if (row.kind == ClauseKind::Terminator) continue;
        const auto initial = static_cast<unsigned char>(row.key[0]);
        roles[initial] = roles[initial + ('a' - 'A')] = Role::Initial;
    }
    return roles;
}
inline constexpr std::array<Role, 128> kRoles = makeRoles();

// Walks a text from a position outside opaque text and reports each keyword and terminator
// that counts, with the depth of the parentheses open before it: in a structured split only
// those at depth 0 count.
template <text::SplitMode mode, typename CodeUnit>
class KeywordCursor {
  public:
    using View = std::basic_string_view<CodeUnit>;

    KeywordCursor(View s, std::size_t at, std::size_t depth) : s_(s), at_(at), depth_(depth) {}

    std::optional<Occurrence> next() {
        while (at_ < s_.size()) {
            // Stepping on before looking at the unit means a reported keyword is left one unit
            // after its start, not at its end.
            const std::size_t p = at_++;
            const unsigned u = text::unit(s_[p]);
            // Units from 128 up have no entry in the table, so this also keeps the lookups below
            // in range.
            if (u >= kRoles.size()) continue;
            if constexpr (mode == text::SplitMode::Structured) {
                if (text::startsStructuredOpaque(s_[p])) {
                    // opaqueEnd gives back p when no opaque text starts there; the maximum keeps
                    // the cursor moving.
                    at_ = std::max(at_, text::opaqueEnd<mode>(s_, p));
                    continue;
                }
                // Only keywords and terminators are passed over here: parentheses must still reach
                // the switch, or the depth would not come back to 0.
                if (depth_ > 0 && (kRoles[u] == Role::Terminator || kRoles[u] == Role::Initial)) {
                    continue;
                }
            }
            switch (kRoles[u]) {
                case Role::None:
                    break;
                case Role::Opaque:
                    at_ = text::opaqueEnd(s_, p);
                    break;
                case Role::Open:
                    ++depth_;
                    break;
                case Role::Close:
                    // An unmatched ")" is ignored; the unsigned depth would otherwise wrap, and a
                    // structured walk would then pass over everything after it.
                    if (depth_ > 0) --depth_;
                    break;
                case Role::Terminator:
                    return Occurrence{kTerminatorIndex, p, p + 1, depth_};
                case Role::Initial:
                    // A letter inside a longer word starts no keyword. The test reads the whole
                    // text, so it also holds for a cursor that started midway.
                    if (p > 0 && text::isNameChar(s_[p - 1])) break;
                    // The split's own recognition, so both see the same keywords.
                    if (const KeywordAt k = keywordAt(s_, p); k.row != 0) {
                        return Occurrence{k.row, p, p + k.length, depth_};
                    }
                    break;
            }
        }
        return std::nullopt;
    }

    // The first occurrence of `row` that starts at or after `from`.
    std::optional<Occurrence> find(std::int32_t row, std::size_t from) {
        // Occurrences passed over are used up: a second call goes on from where this one stopped.
        for (auto o = next(); o; o = next()) {
            if (o->row == row && o->begin >= from) return o;
        }
        return std::nullopt;
    }

  private:
    View s_;
    std::size_t at_;
    std::size_t depth_;
};

// Where the text after the last terminator before `end` starts, or 0.
template <text::SplitMode mode, typename CodeUnit>
std::size_t afterLastTerminator(std::basic_string_view<CodeUnit> s, std::size_t end) {
    std::size_t after = 0;
    KeywordCursor<mode, CodeUnit> cursor(s, 0, 0);
    // A terminator at `end` itself does not count: with terminators at 1 and 5 and `end` 5, the
    // result is 2.
    for (auto o = cursor.next(); o && o->begin < end; o = cursor.next()) {
        if (o->row == kTerminatorIndex) after = o->end;
    }
    return after;
}

template <text::SplitMode mode, typename CodeUnit>
std::vector<ClauseSpan> mapClauses(std::basic_string_view<CodeUnit> s) {
    // Where each keyword occurs last tells whether it occurs at all after a given position.
    std::array<std::optional<std::size_t>, kClauseCount + 1> last{};
    KeywordCursor<mode, CodeUnit> all(s, 0, 0);
    for (auto o = all.next(); o; o = all.next()) last[static_cast<std::size_t>(o->row)] = o->begin;
    const auto occursFrom = [&](std::int32_t row, std::size_t from) {
        const auto& at = last[static_cast<std::size_t>(row)];
        return at && *at >= from;
    };

    std::vector<ClauseSpan> clauses;
    // The lowest row that occurs anywhere opens the first clause, even when a higher row stands
    // earlier in the text.
    std::int32_t i = 1;
    while (i < kTerminatorIndex && !occursFrom(i, 0)) ++i;
    if (i == kTerminatorIndex) return clauses;
    Occurrence keyword = *KeywordCursor<mode, CodeUnit>(s, 0, 0).find(i, 0);

    for (;;) {
        const std::size_t a = keyword.end;
        const bool flag = keywordRow(i).kind == ClauseKind::Flag;
        // A text clause holds at least one character before the keyword that closes it.
        const std::size_t from = flag ? a : a + 1;
        // Rows are tried in table order, not text order. With rows 2, 5 and 3 at 0, 10 and 20, row
        // 2 is closed by row 3 at 20, and row 5 stays inside row 2's text. The terminator comes
        // last, so it closes a clause only when no higher keyword row follows.
        std::int32_t k = i + 1;
        while (k <= kTerminatorIndex && !occursFrom(k, from)) ++k;
        std::optional<Occurrence> closing;
        // The walk starts at `a` rather than `from`, so that a quote or parenthesis right after
        // the keyword is still seen, and it takes over the keyword's depth so that reported depths
        // count from the start of the text.
        if (k <= kTerminatorIndex)
            closing = KeywordCursor<mode, CodeUnit>(s, a, keyword.depth).find(k, from);

        // A flag keeps this empty text at `a`, so whatever stands between it and the next keyword
        // belongs to no clause.
        ClauseSpan span{static_cast<ClauseRow>(i), keyword.begin, a, a, a, keyword.depth};
        if (!flag) {
            std::size_t b = a;
            std::size_t e = closing ? closing->begin : s.size();
            while (b < e && s[b] == CodeUnit(' ')) ++b;
            while (e > b && s[e - 1] == CodeUnit(' ')) --e;
            // Just one ";" goes, and spaces before it stay: "  x ; " becomes "x ".
            if (e > b && s[e - 1] == CodeUnit(';')) --e;
            span.textBegin = b;
            span.textEnd = e;
        }
        clauses.push_back(span);
        if (!closing || k == kTerminatorIndex) return clauses;
        i = k;
        keyword = *closing;
    }
}

template <text::SplitMode mode, typename CodeUnit>
SplitMap mapSplit(std::basic_string_view<CodeUnit> s) {
    SplitMap map;
    std::vector<ClauseSpan>& clauses = map.clauses;
    clauses = mapClauses<mode>(s);
    if constexpr (mode == text::SplitMode::Structured) {
        std::size_t end = s.size();
        // Without clauses the prefix ends at the first terminator, so it starts at 0. With
        // clauses, it starts after the last terminator before the first keyword.
        if (!clauses.empty()) {
            end = clauses.front().keywordBegin;
        } else if (const auto semicolon =
                       KeywordCursor<mode, CodeUnit>(s, 0, 0).find(kTerminatorIndex, 0)) {
            end = semicolon->begin;
        }
        map.prefixBegin = afterLastTerminator<mode>(s, end);
        map.prefixEnd = end;
    }
    return map;
}

}  // namespace

template <typename CodeUnit>
SplitMap mapSplit(std::basic_string_view<CodeUnit> s, text::SplitMode mode) {
    return mode == text::SplitMode::Structured ? mapSplit<text::SplitMode::Structured>(s)
                                               : mapSplit<text::SplitMode::Flat>(s);
}

template <typename CodeUnit>
std::optional<std::size_t> unclosedOpener(std::basic_string_view<CodeUnit> s,
                                          text::SplitMode mode) {
    // Closed runs are jumped whole, so an opener inside one is not taken for a new one. In "a 'b'
    // 'c" the run at 2 ends at 5, and the result is 6.
    for (std::size_t p = 0; p < s.size();) {
        const text::OpaqueRun run = mode == text::SplitMode::Structured
                                        ? text::opaqueRun<text::SplitMode::Structured>(s, p)
                                        : text::opaqueRun<text::SplitMode::Flat>(s, p);
        if (run.end == p) {
            ++p;
            continue;
        }
        if (!run.closed) return p;
        p = run.end;
    }
    return std::nullopt;
}

#define TESSARY_INSTANTIATE(Unit)                                                          \
    template SplitMap mapSplit<Unit>(std::basic_string_view<Unit>, text::SplitMode);       \
    template std::optional<std::size_t> unclosedOpener<Unit>(std::basic_string_view<Unit>, \
                                                             text::SplitMode);
TESSARY_FOR_EACH_CODE_UNIT(TESSARY_INSTANTIATE)
#undef TESSARY_INSTANTIATE

}  // namespace tessary
