#include <tessary/cls_tessary.hpp>

#include "composer/code_units.hpp"
#include "composer/compose.hpp"
#include "composer/text.hpp"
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
        clauseList_.Add(String(row.key.begin(), row.key.end()), row.index, String());
    }
}

template <typename CodeUnit>
void BasicTessary<CodeUnit>::SQLInputString(View New_SQLInputString) {
    const View v = New_SQLInputString;
    // Everything that can fail is decided before the object changes.
    const ShapeForm shape = findShapeForm(v);
    if (shape.wrapped) {
        input_.assign(v.substr(shape.innerBegin, shape.innerEnd - shape.innerBegin));
        shapeTail_.assign(v.substr(shape.tailBegin));
        shapeWrapped_ = kTrue;
    } else {
        const bool terminated = text::endsWithTerminator(v);
        input_.reserve(v.size() + (terminated ? 0 : 1));
        input_.assign(v);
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
            flagField(row) = clauseList_.at(row).Value().empty() ? kFalse : kTrue;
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

template <typename CodeUnit>
const typename BasicTessary<CodeUnit>::String& BasicTessary<CodeUnit>::SQLSelect() const {
    static constexpr CodeUnit kDistinct[] = {'D', 'I', 'S', 'T', 'I', 'N', 'C', 'T', ' '};
    const View word(kDistinct, std::size(kDistinct));
    const View field(clauseText(6));
    std::size_t at = field.find(word);
    if (at == View::npos) return clauseText(6);
    selectView_.clear();
    std::size_t from = 0;
    for (; at != View::npos; at = field.find(word, from)) {
        selectView_.append(field.substr(from, at - from));
        from = at + word.size();
    }
    selectView_.append(field.substr(from));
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
void BasicTessary<CodeUnit>::setText(std::int32_t entry, View text) {
    clauseList_.at(entry).assignValue(text);
    ComposeStatement();
}

template <typename CodeUnit>
void BasicTessary<CodeUnit>::setFlag(std::int32_t entry, Flag& field, Flag value) {
    field = value;
    clauseList_.at(entry).assignValue(value != kFalse ? keywordRow(entry).flagWord
                                                      : std::string_view());
    ComposeStatement();
}

template <typename CodeUnit>
Flag& BasicTessary<CodeUnit>::flagField(std::int32_t entry) {
    if (entry == 9) return noconsole_;
    if (entry == 10) return plain_;
    return noWait_;
}

#define TESSARY_INSTANTIATE(Unit) template class BasicTessary<Unit>;
TESSARY_FOR_EACH_CODE_UNIT(TESSARY_INSTANTIATE)
#undef TESSARY_INSTANTIATE

}  // namespace tessary
