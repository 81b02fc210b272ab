#include "findings/split_map.hpp"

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

// Walks a text from a position outside quotes and reports each keyword and terminator that
// counts, with the depth of the parentheses open before it.
template <typename CodeUnit>
class KeywordCursor {
  public:
    using View = std::basic_string_view<CodeUnit>;

    KeywordCursor(View s, std::size_t at, std::size_t depth) : s_(s), at_(at), depth_(depth) {}

    std::optional<Occurrence> next() {
        while (at_ < s_.size()) {
            const std::size_t p = at_++;
            const unsigned u = text::unit(s_[p]);
            if (u >= kRoles.size()) continue;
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
                    if (depth_ > 0) --depth_;
                    break;
                case Role::Terminator:
                    return Occurrence{kTerminatorIndex, p, p + 1, depth_};
                case Role::Initial:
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

}  // namespace

template <typename CodeUnit>
std::vector<ClauseSpan> mapSplit(std::basic_string_view<CodeUnit> s) {
    // Where each keyword occurs last tells whether it occurs at all after a given position.
    std::array<std::optional<std::size_t>, kClauseCount + 1> last{};
    KeywordCursor<CodeUnit> all(s, 0, 0);
    for (auto o = all.next(); o; o = all.next()) last[static_cast<std::size_t>(o->row)] = o->begin;
    const auto occursFrom = [&](std::int32_t row, std::size_t from) {
        const auto& at = last[static_cast<std::size_t>(row)];
        return at && *at >= from;
    };

    std::vector<ClauseSpan> clauses;
    std::int32_t i = 1;
    while (i < kTerminatorIndex && !occursFrom(i, 0)) ++i;
    if (i == kTerminatorIndex) return clauses;
    Occurrence keyword = *KeywordCursor<CodeUnit>(s, 0, 0).find(i, 0);

    for (;;) {
        const std::size_t a = keyword.end;
        const bool flag = keywordRow(i).kind == ClauseKind::Flag;
        // A text clause holds at least one character before the keyword that closes it.
        const std::size_t from = flag ? a : a + 1;
        std::int32_t k = i + 1;
        while (k <= kTerminatorIndex && !occursFrom(k, from)) ++k;
        std::optional<Occurrence> closing;
        if (k <= kTerminatorIndex)
            closing = KeywordCursor<CodeUnit>(s, a, keyword.depth).find(k, from);

        ClauseSpan span{static_cast<ClauseRow>(i), keyword.begin, a, a, a, keyword.depth};
        if (!flag) {
            std::size_t b = a;
            std::size_t e = closing ? closing->begin : s.size();
            while (b < e && s[b] == CodeUnit(' ')) ++b;
            while (e > b && s[e - 1] == CodeUnit(' ')) --e;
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

#define TESSARY_INSTANTIATE(Unit) \
    template std::vector<ClauseSpan> mapSplit<Unit>(std::basic_string_view<Unit>);
TESSARY_FOR_EACH_CODE_UNIT(TESSARY_INSTANTIATE)
#undef TESSARY_INSTANTIATE

}  // namespace tessary
