#include <optional>

#include "reference/plain_chars.hpp"
#include "reference/plain_tessary.hpp"
#include "reference/plain_text.hpp"

namespace tessary::reference {
namespace {

// A clause's text: spaces trimmed at both ends, then one final ";" dropped.
std::string clauseText(std::string_view raw) {
    std::string_view text = trimSpaces(raw);
    if (!text.empty() && text.back() == ';') text.remove_suffix(1);
    return std::string(text);
}

}  // namespace

// The walk of the keyword table: each clause is looked for from where the previous one left
// off, and is closed by the first later keyword, in table order, found after it.
void PlainTessary::SplitStatement() {
    const PlainText text(input_);
    for (std::string& v : values_) v.clear();
    prefix_.clear();

    std::size_t from = 0;
    std::optional<KeywordMatch> found;
    for (std::int32_t entry = 1; entry < kTerminatorIndex;) {
        if (!found) found = text.find(keywordRow(entry).key, from);
        if (!found) {
            ++entry;
            continue;
        }
        const std::size_t start = found->end;
        found.reset();

        // A flag is set by its keyword alone and keeps no text; the next search starts right
        // after its whitespace, so «NOCONSOLE WHERE x» still finds the WHERE.
        if (keywordRow(entry).kind == ClauseKind::Flag) {
            values_[slot(entry)] = keywordRow(entry).flagWord;
            from = start;
            ++entry;
            continue;
        }

        // The closing keyword is searched one position on, so a clause never ends before it
        // has begun: «DELETE FROM T» keeps «FROM T».
        std::int32_t closer = entry + 1;
        while (closer <= kTerminatorIndex) {
            found = text.find(keywordRow(closer).key, start + 1);
            if (found) break;
            ++closer;
        }
        // Nothing closes the clause, not even a terminator: it takes the rest of the text, and
        // nothing is left to scan.
        if (!found) {
            values_[slot(entry)] = clauseText(text.text().substr(start));
            break;
        }
        values_[slot(entry)] = clauseText(text.text().substr(start, found->start - start));
        if (closer == kTerminatorIndex) break;
        // The closing keyword is the next clause found; the walk goes on from it.
        entry = closer;
    }
    ReadBackClauses();
}

}  // namespace tessary::reference
