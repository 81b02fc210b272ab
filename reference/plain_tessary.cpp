/*
 * Keeps the composed statement in step with the clause entries and reads both back. An edit
 * through setText or setFlag stores its entry and rebuilds composed_ from the prefix and the
 * non-empty entries; after a split, ReadBackClauses first derives the flags from the entries and
 * then composes too. SQLOutputString adds the SHAPE wrapper and the final ";" only when read, so
 * composed_ holds neither wrapper nor tail.
 */
#include "reference/plain_tessary.hpp"

#include <algorithm>

#include "reference/plain_chars.hpp"
#include "reference/plain_text.hpp"

namespace tessary::reference {

// SQLSelect reads its entry with every "DISTINCT " taken out; the others read it as it is.
const std::string& PlainTessary::readText(ClauseRow row) const {
    const std::string& stored = value(rowIndex(row));
    if (row != ClauseRow::Select) return stored;
    static constexpr std::string_view kHidden = "DISTINCT ";
    std::string& shown = shownSelect_;
    shown.clear();
    std::size_t from = 0;
    // Each round copies what lies before a match and resumes after it: "DISTINCT a" matches at 0,
    // from becomes 9 and "a" is left. Text joined by a removal is not searched again.
    for (auto at = stored.find(kHidden); at != std::string::npos; at = stored.find(kHidden, from)) {
        shown.append(stored, from, at - from);
        from = at + kHidden.size();
    }
    shown.append(stored, from);
    return shown;
}

const std::string& PlainTessary::SQLOutputString() const {
    std::string body = composed_;
    const auto last = body.find_last_not_of(' ');
    // The ";" goes so that it does not end up inside the braces of a SHAPE command; the terminator
    // is put back after the tail.
    if (last != std::string::npos && body[last] == ';') body.erase(last, 1);

    std::string result = shapeWrapped_ != 0 ? "SHAPE {" + body + "}" + shapeTail_ : body;
    if (!endsWithTerminator(result)) result += ';';
    shownOutput_ = std::move(result);
    return shownOutput_;
}

void PlainTessary::setText(std::int32_t entry, std::string_view text) {
    values_[slot(entry)] = text;
    ComposeStatement();
}

void PlainTessary::setFlag(std::int32_t entry, Flag value) {
    flags_[flagSlot(entry)] = value;
    // The word makes the entry non-empty, which is what gets the flag composed; zero empties it.
    values_[slot(entry)] = value != 0 ? keywordRow(entry).flagWord : "";
    ComposeStatement();
}

void PlainTessary::ReadBackClauses() {
    for (std::int32_t entry = kFirstFlag; entry < kFirstFlag + kFlagCount; ++entry) {
        flags_[flagSlot(entry)] = value(entry).empty() ? 0 : -1;
    }
    ComposeStatement();
}

void PlainTessary::ComposeStatement() {
    // The declarations end with their own terminator when a statement follows them.
    const bool statementFollows = std::any_of(values_.begin() + 1, values_.end(),
                                              [](const std::string& v) { return !v.empty(); });
    // Structured, a text that ends inside a "--" comment gets a line feed, so that what follows
    // it is code again.
    const auto writeText = [this](const std::string& text) {
        composed_ += text;
        if (structured_ != 0 && PlainText(text, true).endsInLineComment()) composed_ += '\n';
    };
    // An output assigned through SQLOutputString lives in this same string, so recomposing
    // discards it.
    composed_.clear();
    if (!prefix_.empty()) {
        writeText(prefix_);
        composed_ += ' ';
    }
    for (std::int32_t entry = 1; entry < kTerminatorIndex; ++entry) {
        if (value(entry).empty()) continue;
        const KeywordRow& row = keywordRow(entry);
        composed_ += row.key;
        // A flag is written by its key alone; its value only marks it as set.
        if (row.kind == ClauseKind::Text) writeText(value(entry));
        composed_ += entry == rowIndex(ClauseRow::Parameters) && statementFollows ? "; " : " ";
    }
    // Every part was followed by a space, so the last one can be overwritten: "a " becomes "a;".
    if (!composed_.empty() && composed_.back() != ';') composed_.back() = ';';
}

}  // namespace tessary::reference
