#include <bit>
#include <functional>
#include <memory>
#include <tessary/cls_tessary.hpp>

#include "composer/compose.hpp"
#include "composer/word_starts.hpp"
#include "isa/copy_around_caches.hpp"
#include "scan/scan.hpp"
#include "shape/shape.hpp"
#include "text/chars.hpp"
#include "text/code_units.hpp"
#include "text/opaque.hpp"

namespace tessary {

template <typename CodeUnit>
BasicTessary<CodeUnit>::BasicTessary() = default;

namespace {

text::SplitMode modeOf(Flag structured) {
    return structured != kFalse ? text::SplitMode::Structured : text::SplitMode::Flat;
}

// Assigns a text of the split, which lies in the statement and never in `value`, so that none of
// the care for overlapping texts that assign takes is needed (a setter's text may be the entry's
// own and keeps assign).
template <typename CodeUnit>
void assignSplitText(std::basic_string<CodeUnit>& value, std::basic_string_view<CodeUnit> text) {
    value.clear();
    value.append(text.data(), text.size());
}

// The units a string holds in its own storage, without a buffer (a constant once inlined; not a
// constant expression for every compiler).
template <typename CodeUnit>
std::size_t localUnits() {
    return std::basic_string<CodeUnit>().capacity();
}

// Makes the texts of the split in `rows` whose entries have never held a buffer (empty strings in
// their own storage, as a new composer's are) the values of those entries, by the strings'
// construction: each buffer is taken at its text's size and written once, without the growth of
// an append, which works out where an old text goes and copies it too. Texts that fit a string's
// own storage are left to the caller. Returns the rows made and adds their lengths to `units`.
// Out of line, as a reused composer's entries have their buffers.
template <typename CodeUnit, typename EntryOf>
[[gnu::noinline]] std::uint32_t makeNewTexts(const ClauseSplit<CodeUnit>& split, std::uint32_t rows,
                                             EntryOf entryOf, std::size_t& units) {
    std::uint32_t made = 0;
    for (; rows != 0; rows &= rows - 1) {
        const auto row = static_cast<std::int32_t>(std::countr_zero(rows));
        const std::basic_string_view<CodeUnit> text = split.foundText(row);
        if (text.size() <= localUnits<CodeUnit>()) continue;
        std::basic_string<CodeUnit>& value = entryOf(row);
        // The empty string in its own storage is replaced without its destructor, which would
        // do nothing but test that storage.
        try {
            std::construct_at(&value, text.data(), text.size());
        } catch (...) {
            std::construct_at(&value);
            throw;
        }
        made |= 1u << row;
        units += text.size();
    }
    return made;
}

// `rows` with the bit of `row` set to `on`.
std::uint32_t withRow(std::uint32_t rows, ClauseRow row, bool on) {
    const std::uint32_t bit = 1u << rowIndex(row);
    return on ? rows | bit : rows & ~bit;
}

// The word SQLSelect hides. Outside the function that reads it, whose static would be exported
// with it.
template <typename CodeUnit>
constexpr CodeUnit kDistinct[] = {'D', 'I', 'S', 'T', 'I', 'N', 'C', 'T', ' '};

// From this length on a statement is copied by its split (in units).
constexpr std::size_t kCopyOnScanFrom = 4 * 1024 * 1024;

// Whether `text` lies in the buffer of `s`, which a change to `s` can move or overwrite.
template <typename CodeUnit>
bool overlaps(std::basic_string_view<CodeUnit> text, const std::basic_string<CodeUnit>& s) {
    const std::less<const CodeUnit*> before;
    return !before(text.data() + text.size(), s.data()) &&
           !before(s.data() + s.capacity(), text.data());
}

// For a long statement that lies in neither `input` nor `tail`, the texts that change before
// its split is done: makes `input` `size` units long for the split to copy the statement into,
// the last a ";" (which the copy overwrites when the statement ends in its own), and returns
// true. Out of line, as it is for long statements only: the copy of a short one stays inlined
// in SQLInputString.
template <typename CodeUnit>
[[gnu::noinline]] bool sizedForCopy(std::basic_string_view<CodeUnit> statement,
                                    std::basic_string<CodeUnit>& input,
                                    const std::basic_string<CodeUnit>& tail, std::size_t size) {
    if (overlaps(statement, input) || overlaps(statement, tail)) return false;
    input.resize(size);
    input.back() = CodeUnit(';');
    return true;
}

// Assigns a long `text` to `s` around the caches where `s` has the room, as a reused composer's
// has; a new buffer is written by the plain copy, as it is not in the caches either way.
template <typename CodeUnit>
void assignAroundCaches(std::basic_string<CodeUnit>& s, std::basic_string_view<CodeUnit> text) {
    if (s.capacity() < text.size()) {
        s.assign(text);
        return;
    }
    // Only the units past the old end are copied plainly, so that none is written twice.
    const std::size_t kept = std::min(s.size(), text.size());
    s.resize(kept);
    s.append(text.substr(kept));
    copyAroundCaches(s.data(), text.data(), kept);
}

}  // namespace

template <typename CodeUnit>
void BasicTessary<CodeUnit>::SQLInputString(View statement) {
    // Everything that can fail is decided before the object changes.
    const ShapeForm shape =
        mayBeShaped(statement) ? findShapeForm(statement, modeOf(structured_)) : ShapeForm{};
    if (shape.wrapped) {
        input_.assign(statement.substr(shape.innerBegin, shape.innerEnd - shape.innerBegin));
        shapeTail_.assign(statement.substr(shape.tailBegin));
        shapeWrapped_ = kTrue;
        SplitStatement(nullptr);
        return;
    }
    const bool terminated = text::endsWithTerminator(statement);
    const std::size_t size = statement.size() + (terminated ? 0 : 1);
    // A long statement is copied by the split on its way, so that it is read from memory once,
    // unless it lies in one of the texts that change before the split is done. A short one is
    // in the nearest cache either way, and one copy of it costs less than one per block.
    const bool copyOnScan =
        statement.size() >= kCopyOnScanFrom && sizedForCopy(statement, input_, shapeTail_, size);
    if (!copyOnScan) {
        // A statement that is not input_'s own text replaces it without assign's care for
        // overlapping texts.
        if (overlaps(statement, input_)) {
            input_.reserve(size);
            input_.assign(statement);
        } else {
            input_.clear();
            input_.reserve(size);
            input_.append(statement);
        }
        if (!terminated) input_.push_back(CodeUnit(';'));
    }
    shapeTail_.clear();
    shapeWrapped_ = kFalse;
    SplitStatement(copyOnScan ? &statement : nullptr);
}

// Inlined in SQLInputString, its one caller (a shaped statement's path has a copy of its own).
template <typename CodeUnit>
[[gnu::always_inline]] inline void BasicTessary<CodeUnit>::SplitStatement(const View* unwritten) {
    const text::SplitMode mode = modeOf(structured_);
    const ClauseSplit<CodeUnit> split =
        unwritten != nullptr ? copyAndSplit(*unwritten, input_.data(), input_.size(), mode)
                             : splitClauses(View(input_), mode);
    if (!split.prefix.empty() || !prefix_.empty()) prefix_.assign(split.prefix);
    splitStructured_ = mode == text::SplitMode::Structured;
    // Only a text that runs to the end of a structured split can end inside a comment.
    lineComments_ = 0;
    lineCommentsKnown_ = 0;
    if (splitStructured_) {
        lineCommentsKnown_ = ~std::uint32_t{0};
        if (split.toEnd >= 0) lineCommentsKnown_ &= ~(kPrefixBit << split.toEnd);
    }
    // Only the rows the split found and those that held a text change; the others stay empty,
    // so the rows that hold a text afterwards are known without reading every entry again. A
    // row that held a text and was not found is emptied.
    const std::uint32_t found = split.found;
    // The rows whose entries are still empty strings in their own storage, as a new list's are.
    const std::uint32_t unheld = ~clauseList_.mayHold_;
    clauseList_.mayHold_ |= found;
    for (std::uint32_t rows = held_ & ~found; rows != 0; rows &= rows - 1) {
        clauseList_.at(std::countr_zero(rows)).value_.clear();
    }
    constexpr std::uint32_t kFlags = rowsOfKind(ClauseKind::Flag);
    for (std::uint32_t rows = found & kFlags; rows != 0; rows &= rows - 1) {
        const auto row = static_cast<std::int32_t>(std::countr_zero(rows));
        clauseList_.at(row).assignValue(keywordRow(row).flagWord);
    }
    std::uint32_t held = found & kFlags;
    const std::uint32_t texts = found & rowsOfKind(ClauseKind::Text);
    // No text of a statement shorter than a long text is one: tested once, not for every text.
    if (input_.size() < kCopyAroundCachesFrom) {
        std::size_t units = 0;
        std::uint32_t rows = texts;
        // A reused composer's entries have held their texts before: it tests that once.
        if ((texts & unheld) != 0) [[unlikely]] {
            const std::uint32_t made = makeNewTexts(
                split, texts & unheld,
                [this](std::int32_t row) -> String& { return clauseList_.at(row).value_; }, units);
            held |= made;
            rows &= ~made;
        }
        for (; rows != 0; rows &= rows - 1) {
            const auto row = static_cast<std::int32_t>(std::countr_zero(rows));
            const View text = split.foundText(row);
            assignSplitText(clauseList_.at(row).value_, text);
            held |= static_cast<std::uint32_t>(!text.empty()) << row;
            units += text.size();
        }
        held_ = held;
        ReadBackClauses(0, {}, units);
        return;
    }
    // One long text of a flat split whose entry has the room is written by the composition,
    // which reads it once for both copies; a structured one is read for its comments first.
    std::int32_t unwrittenRow = 0;
    View unwrittenText;
    for (std::uint32_t rows = texts; rows != 0; rows &= rows - 1) {
        const auto row = static_cast<std::int32_t>(std::countr_zero(rows));
        const View text = split.foundText(row);
        String& value = clauseList_.at(row).value_;
        if (text.size() < kCopyAroundCachesFrom) {
            assignSplitText(value, text);
        } else if (unwrittenRow == 0 && !splitStructured_ && value.capacity() >= text.size()) {
            value.resize(text.size());
            unwrittenRow = row;
            unwrittenText = text;
        } else {
            assignAroundCaches(value, text);
        }
        held |= static_cast<std::uint32_t>(!text.empty()) << row;
    }
    held_ = held;
    if (unwrittenRow == 0) {
        ReadBackClauses();
        return;
    }
    try {
        ReadBackClauses(unwrittenRow, unwrittenText);
    } catch (...) {
        // The composition failed, maybe before it wrote the text: the entry gets it here, as
        // every other entry has its own.
        String& value = clauseList_.at(unwrittenRow).value_;
        std::copy(unwrittenText.begin(), unwrittenText.end(), value.begin());
        throw;
    }
}

// Inlined, as before the long texts' path gave it and ComposeStatement more callers: a call of
// each costs the everyday statement more than the rest of what the long texts add to it.
template <typename CodeUnit>
[[gnu::always_inline]] inline void BasicTessary<CodeUnit>::ReadBackClauses(
    std::int32_t unwrittenRow, View unwrittenText, std::optional<std::size_t> textUnits) {
    // The flags are the kFlagCount rows from kFirstFlagRow on.
    for (std::int32_t row = rowIndex(kFirstFlagRow); row < rowIndex(kFirstFlagRow) + kFlagCount;
         ++row) {
        flagField(ClauseRow{row}) = (held_ >> row & 1u) != 0 ? kTrue : kFalse;
    }
    ComposeStatement(unwrittenRow, unwrittenText, textUnits);
}

template <typename CodeUnit>
std::uint32_t BasicTessary<CodeUnit>::lineCommentEnds() {
    const auto learn = [this](std::uint32_t bit, View text) {
        if ((lineCommentsKnown_ & bit) != 0 || text.empty()) return;
        lineCommentsKnown_ |= bit;
        lineComments_ = text::endsInLineComment(text) ? lineComments_ | bit : lineComments_ & ~bit;
    };
    learn(kPrefixBit, View(prefix_));
    // Only the texts held and not known: after a split, the one that runs to its end.
    for (std::uint32_t rows = held_ & rowsOfKind(ClauseKind::Text) & ~lineCommentsKnown_; rows != 0;
         rows &= rows - 1) {
        const auto row = static_cast<std::int32_t>(std::countr_zero(rows));
        learn(kPrefixBit << row, View(clauseText(ClauseRow{row})));
    }
    return lineComments_;
}

// With SQLStructured set, a text that ends inside a "--" comment gets a line feed, so that what
// is written after it stays code. Inlined, as ReadBackClauses is.
template <typename CodeUnit>
[[gnu::always_inline]] inline void BasicTessary<CodeUnit>::ComposeStatement(
    std::int32_t unwrittenRow, View unwrittenText, std::optional<std::size_t> textUnits) {
    const UnwrittenText<CodeUnit> unwritten{
        unwrittenRow, unwrittenText,
        unwrittenRow != 0 ? clauseList_.at(unwrittenRow).value_.data() : nullptr};
    const ComposedText<CodeUnit> text{clauseList_,
                                      held_,
                                      View(prefix_),
                                      structured_ != kFalse ? lineCommentEnds() : 0,
                                      unwrittenRow != 0 ? &unwritten : nullptr,
                                      textUnits};
    if (shapeWrapped_ != kFalse) {
        composeShaped(text, View(shapeTail_), output_);
        outputAt_ = OutputAt::Output;
    } else {
        outputAt_ = composeStatement(text, composed_) ? OutputAt::Composed : OutputAt::Made;
    }
}

template <typename CodeUnit>
const typename BasicTessary<CodeUnit>::String& BasicTessary<CodeUnit>::selectWithoutDistinct()
    const {
    const String& field = clauseText(ClauseRow::Select);
    if (!text::withoutWord(View(field), kDistinct<CodeUnit>, selectView_)) return field;
    return selectView_;
}

// The text composed here is its own output form but after a rare clause text, which the
// composition tells: a read of it tests nothing else.
template <typename CodeUnit>
const typename BasicTessary<CodeUnit>::String& BasicTessary<CodeUnit>::SQLOutputString() const {
    if (outputAt_ == OutputAt::Composed) [[likely]]
        return composed_;
    return madeOutput();
}

template <typename CodeUnit>
const typename BasicTessary<CodeUnit>::String& BasicTessary<CodeUnit>::madeOutput() const {
    if (outputAt_ == OutputAt::Output) return output_;
    if (shapeWrapped_ == kFalse && isOwnOutputForm(View(composed_))) return composed_;
    outputForm(View(composed_), shapeWrapped_ != kFalse, View(shapeTail_), output_);
    return output_;
}

template <typename CodeUnit>
void BasicTessary<CodeUnit>::SQLPrefix(View text) {
    prefix_.assign(text);
    lineCommentsKnown_ &= ~kPrefixBit;
    ComposeStatement();
}

template <typename CodeUnit>
void BasicTessary<CodeUnit>::setText(ClauseRow row, View text) {
    clauseList_.mayHold_ |= 1u << rowIndex(row);
    clauseList_.at(rowIndex(row)).assignValue(text);
    held_ = withRow(held_, row, !text.empty());
    lineCommentsKnown_ &= ~(kPrefixBit << rowIndex(row));
    ComposeStatement();
}

template <typename CodeUnit>
void BasicTessary<CodeUnit>::setFlag(ClauseRow row, Flag value) {
    flagField(row) = value;
    clauseList_.mayHold_ |= 1u << rowIndex(row);
    clauseList_.at(rowIndex(row))
        .assignValue(value != kFalse ? keywordRow(row).flagWord : std::string_view());
    held_ = withRow(held_, row, value != kFalse);
    ComposeStatement();
}

// The clause properties' setters, one per line of the property table (the getters are inline).
#define TESSARY_DEFINE_Text(name, row)             \
    template <typename CodeUnit>                   \
    void BasicTessary<CodeUnit>::name(View text) { \
        setText(ClauseRow::row, text);             \
    }
#define TESSARY_DEFINE_Flag(name, row)              \
    template <typename CodeUnit>                    \
    void BasicTessary<CodeUnit>::name(Flag value) { \
        setFlag(ClauseRow::row, value);             \
    }
#define TESSARY_DEFINE(name, number, kind, row, dispid) TESSARY_DEFINE_##kind(name, row)
TESSARY_CLAUSE_PROPERTIES(TESSARY_DEFINE)
#undef TESSARY_DEFINE
#undef TESSARY_DEFINE_Flag
#undef TESSARY_DEFINE_Text

#define TESSARY_INSTANTIATE(Unit) template class BasicTessary<Unit>;
TESSARY_FOR_EACH_CODE_UNIT(TESSARY_INSTANTIATE)
#undef TESSARY_INSTANTIATE

}  // namespace tessary
