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

// The prefix of a structured split: the text before `end` (the first clause keyword, or the
// first ";" that counts, or the end) after the last ";" that counts in it.
std::string prefixText(const PlainText& text, std::size_t end) {
    std::size_t begin = 0;
    for (auto semicolon = text.find(";", 0); semicolon && semicolon->start < end;
         semicolon = text.find(";", semicolon->end)) {
        begin = semicolon->end;
    }
    return clauseText(text.text().substr(begin, end - begin));
}

}  // namespace

// The walk of the keyword table: each clause is looked for from where the previous one left
// off, and is closed by the first later keyword, in table order, found after it.
void PlainTessary::SplitStatement() {
    const bool structured = structured_ != 0;
    const PlainText text(input_, structured);
    for (std::string& v : values_) v.clear();
    prefix_.clear();

    std::optional<std::size_t> firstKeyword;
    std::size_t from = 0;
    std::optional<KeywordMatch> found;
    for (std::int32_t entry = 1; entry < kTerminatorIndex;) {
        if (!found) found = text.find(keywordRow(entry).key, from);
        if (!found) {
            ++entry;
            continue;
        }
        if (!firstKeyword) firstKeyword = found->start;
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

    // Structured, the text before the first keyword is kept; with no keyword, the text before
    // the first ";" that counts.
    if (structured) {
        std::size_t end = input_.size();
        if (firstKeyword) {
            end = *firstKeyword;
        } else if (const auto semicolon = text.find(";", 0)) {
            end = semicolon->start;
        }
        prefix_ = prefixText(text, end);
    }
    ReadBackClauses();
}

}  // namespace tessary::reference
