#include <tessary/cls_tessary.hpp>

#include "composer/code_units.hpp"
#include "composer/compose.hpp"
#include "composer/text.hpp"
#include "composer/word_starts.hpp"
#include "scan/scan.hpp"
#include "shape/shape.hpp"

namespace tessary {

template <typename CodeUnit>
BasicTessary<CodeUnit>::BasicTessary() {
    InitClauseTable();
}

template <typename CodeUnit>
void BasicTessary<CodeUnit>::InitClauseTable() {
    clauseList_.reserve(kKeywordTable.size());
    for (const KeywordRow& row : kKeywordTable) {
        clauseList_.add(row.key, row.index);
    }
}

template <typename CodeUnit>
void BasicTessary<CodeUnit>::SQLInputString(View statement) {
    // Everything that can fail is decided before the object changes.
    const ShapeForm shape = findShapeForm(statement);
    if (shape.wrapped) {
        input_.assign(statement.substr(shape.innerBegin, shape.innerEnd - shape.innerBegin));
        shapeTail_.assign(statement.substr(shape.tailBegin));
        shapeWrapped_ = kTrue;
    } else {
        const bool terminated = text::endsWithTerminator(statement);
        input_.reserve(statement.size() + (terminated ? 0 : 1));
        input_.assign(statement);
        if (!terminated) input_.push_back(CodeUnit(';'));
        shapeTail_.clear();
        shapeWrapped_ = kFalse;
    }
    SplitStatement();
}

template <typename CodeUnit>
void BasicTessary<CodeUnit>::SplitStatement() {
    const ClauseSplit<CodeUnit> split = splitClauses(View(input_));
    for (std::int32_t row = 1; row < kTerminatorIndex; ++row) {
        auto& entry = clauseList_.at(row);
        const KeywordRow& keyword = keywordRow(row);
        if (keyword.kind == ClauseKind::Flag) {
            if (split.foundOf(row) || !entry.Value().empty()) {
                entry.assignValue(split.foundOf(row) ? keyword.flagWord : std::string_view());
            }
        } else if (!split.textOf(row).empty() || !entry.Value().empty()) {
            entry.assignValue(split.textOf(row));
        }
    }
    ReadBackClauses();
}

template <typename CodeUnit>
void BasicTessary<CodeUnit>::ReadBackClauses() {
    for (std::int32_t row = 1; row < kTerminatorIndex; ++row) {
        if (keywordRow(row).kind == ClauseKind::Flag) {
            flagField(ClauseRow{row}) = clauseList_.at(row).Value().empty() ? kFalse : kTrue;
        }
    }
    ComposeStatement();
}

template <typename CodeUnit>
void BasicTessary<CodeUnit>::ComposeStatement() {
    outputComposed_ = shapeWrapped_ != kFalse;
    if (outputComposed_) {
        composeShaped(clauseList_, View(shapeTail_), output_);
    } else {
        composeStatement(clauseList_, composed_);
    }
}

// SQLSelect reads its text with every upper-case "DISTINCT " hidden; every other text clause
// reads its entry as it is.
template <typename CodeUnit>
const typename BasicTessary<CodeUnit>::String& BasicTessary<CodeUnit>::readText(
    ClauseRow row) const {
    const String& field = clauseText(row);
    if (row != ClauseRow::Select) return field;
    static constexpr CodeUnit kDistinct[] = {'D', 'I', 'S', 'T', 'I', 'N', 'C', 'T', ' '};
    if (!text::withoutWord(View(field), kDistinct, selectView_)) return field;
    return selectView_;
}

template <typename CodeUnit>
const typename BasicTessary<CodeUnit>::String& BasicTessary<CodeUnit>::SQLOutputString() const {
    if (outputComposed_) return output_;
    if (shapeWrapped_ == kFalse && isOwnOutputForm(View(composed_))) return composed_;
    outputForm(View(composed_), shapeWrapped_ != kFalse, View(shapeTail_), output_);
    return output_;
}

template <typename CodeUnit>
void BasicTessary<CodeUnit>::setText(ClauseRow row, View text) {
    clauseList_.at(rowIndex(row)).assignValue(text);
    ComposeStatement();
}

template <typename CodeUnit>
void BasicTessary<CodeUnit>::setFlag(ClauseRow row, Flag value) {
    flagField(row) = value;
    clauseList_.at(rowIndex(row))
        .assignValue(value != kFalse ? keywordRow(row).flagWord : std::string_view());
    ComposeStatement();
}

// The clause properties' accessors, one pair per line of the property table.
#define TESSARY_DEFINE_Text(name, row)                                                    \
    template <typename CodeUnit>                                                          \
    const typename BasicTessary<CodeUnit>::String& BasicTessary<CodeUnit>::name() const { \
        return readText(ClauseRow::row);                                                  \
    }                                                                                     \
    template <typename CodeUnit>                                                          \
    void BasicTessary<CodeUnit>::name(View text) {                                        \
        setText(ClauseRow::row, text);                                                    \
    }
#define TESSARY_DEFINE_Flag(name, row)              \
    template <typename CodeUnit>                    \
    Flag BasicTessary<CodeUnit>::name() const {     \
        return flagField(ClauseRow::row);           \
    }                                               \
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
