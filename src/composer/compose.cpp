#include "composer/compose.hpp"

#include <algorithm>
#include <tessary/keyword_table.hpp>

#include "composer/code_units.hpp"
#include "composer/text.hpp"

namespace tessary {
namespace {

template <typename CodeUnit>
void appendAscii(std::basic_string<CodeUnit>& out, std::string_view ascii) {
    for (const char c : ascii) out.push_back(static_cast<CodeUnit>(c));
}

}  // namespace

template <typename CodeUnit>
void composeStatement(const BasicSQLParams<CodeUnit>& clauses, std::basic_string<CodeUnit>& out) {
    const auto entries = clauses.NewEnum();
    const auto entryAt = [&entries](std::int32_t p) -> const auto& {
        return entries[static_cast<std::size_t>(p - 1)];
    };
    std::size_t size = 0;
    std::int32_t lastWritten = 0;
    for (std::int32_t p = 1; p < kTerminatorIndex; ++p) {
        const auto& entry = entryAt(p);
        if (entry.Value().empty()) continue;
        lastWritten = p;
        size += entry.Key().size() + 1;
        if (keywordRow(p).kind == ClauseKind::Text) size += entry.Value().size();
    }
    // The declarations of a PARAMETERS clause end with ";" when a clause follows them.
    constexpr std::int32_t parameters = rowIndex(ClauseRow::Parameters);
    const bool separated = lastWritten > parameters && !entryAt(parameters).Value().empty();
    if (separated) ++size;

    // Sized once and filled in place: this runs after every assignment.
    out.resize(size);
    CodeUnit* at = out.data();
    const auto put = [&at](const std::basic_string<CodeUnit>& text) {
        at = std::copy(text.begin(), text.end(), at);
    };
    for (std::int32_t p = 1; p <= lastWritten; ++p) {
        const auto& entry = entryAt(p);
        if (entry.Value().empty()) continue;
        put(entry.Key());
        if (keywordRow(p).kind == ClauseKind::Text) put(entry.Value());
        if (p == parameters && separated) *at++ = CodeUnit(';');
        *at++ = CodeUnit(' ');
    }
    if (!out.empty() && out.back() != CodeUnit(';')) out.back() = CodeUnit(';');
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

#define TESSARY_INSTANTIATE(Unit)                                                                \
    template void composeStatement<Unit>(const BasicSQLParams<Unit>&, std::basic_string<Unit>&); \
    template void outputForm<Unit>(std::basic_string_view<Unit>, bool,                           \
                                   std::basic_string_view<Unit>, std::basic_string<Unit>&);
TESSARY_FOR_EACH_CODE_UNIT(TESSARY_INSTANTIATE)
#undef TESSARY_INSTANTIATE

}  // namespace tessary
