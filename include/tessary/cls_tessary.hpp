#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "keyword_table.hpp"
#include "sql_params.hpp"

namespace tessary {

// A Boolean held in 16 bits: 0 is false, -1 is true, and any non-zero value counts as true.
using Flag = std::int16_t;
inline constexpr Flag kTrue = -1;
inline constexpr Flag kFalse = 0;

// The composer, templated on its code unit. The scan only ever compares ASCII code units and
// treats every other unit as part of a name, so it works the same on UTF-8 bytes and on UTF-16
// units: the native API instantiates it with `char` (UTF-8) and the COM component with the
// platform's 16-bit `wchar_t`, so BSTRs pass through without transcoding and an unpaired
// surrogate comes back exactly as it went in.
//
// One thread at a time, reads included: the two computed getters keep a reusable buffer.
template <typename CodeUnit>
class BasicTessary {
  public:
    using String = std::basic_string<CodeUnit>;
    using View = std::basic_string_view<CodeUnit>;

    BasicTessary();

    // Statement in. Throws std::invalid_argument for a SHAPE command without its "{" or without
    // the "}" that matches it, and then leaves the object exactly as it was.
    const String& SQLInputString() const { return input_; }
    void SQLInputString(View New_SQLInputString);

    const String& SQLParameters() const { return clauseText(1); }
    void SQLParameters(View New_SQLParameters) { setText(1, New_SQLParameters); }
    const String& SQLTransform() const { return clauseText(2); }
    void SQLTransform(View New_SQLTransform) { setText(2, New_SQLTransform); }
    const String& SQLUpdate() const { return clauseText(3); }
    void SQLUpdate(View New_SQLUpdate) { setText(3, New_SQLUpdate); }
    const String& SQLInsertInto() const { return clauseText(4); }
    void SQLInsertInto(View New_SQLInsertInto) { setText(4, New_SQLInsertInto); }
    const String& SQLDelete() const { return clauseText(5); }
    void SQLDelete(View New_SQLDelete) { setText(5, New_SQLDelete); }
    // The select list with every upper-case "DISTINCT " hidden; the statement keeps the word.
    const String& SQLSelect() const;
    void SQLSelect(View New_SQLSelect) { setText(6, New_SQLSelect); }
    const String& SQLFrom() const { return clauseText(7); }
    void SQLFrom(View New_SQLFrom) { setText(7, New_SQLFrom); }
    const String& SQLPreference() const { return clauseText(8); }
    void SQLPreference(View New_SQLPreference) { setText(8, New_SQLPreference); }

    Flag SQLNoconsole() const { return noconsole_; }
    void SQLNoconsole(Flag New_SQLNoconsole) { setFlag(9, noconsole_, New_SQLNoconsole); }
    Flag SQLPlain() const { return plain_; }
    void SQLPlain(Flag New_SQLPlain) { setFlag(10, plain_, New_SQLPlain); }
    Flag SQLNoWait() const { return noWait_; }
    void SQLNoWait(Flag New_SQLNoWait) { setFlag(11, noWait_, New_SQLNoWait); }

    const String& SQLWhere() const { return clauseText(12); }
    void SQLWhere(View New_SQLWhere) { setText(12, New_SQLWhere); }
    const String& SQLGroupBy() const { return clauseText(13); }
    void SQLGroupBy(View New_SQLGroupBy) { setText(13, New_SQLGroupBy); }
    const String& SQLHaving() const { return clauseText(14); }
    void SQLHaving(View New_SQLHaving) { setText(14, New_SQLHaving); }
    const String& SQLUnion() const { return clauseText(15); }
    void SQLUnion(View New_SQLUnion) { setText(15, New_SQLUnion); }
    const String& SQLOrderBy() const { return clauseText(16); }
    void SQLOrderBy(View New_SQLOrderBy) { setText(16, New_SQLOrderBy); }
    const String& SQLPivot() const { return clauseText(17); }
    void SQLPivot(View New_SQLPivot) { setText(17, New_SQLPivot); }

    // Statement out: the composed text in its final form, always ending in ";".
    const String& SQLOutputString() const;
    // Replaces the composed text until the next clause or input assignment recomposes it.
    void SQLOutputString(View New_SQLOutputString) {
        composed_.assign(New_SQLOutputString);
        outputComposed_ = false;
    }

    // The clause list, for inspection: position n holds keyword row n.
    const BasicSQLParams<CodeUnit>& ClauseList() const { return clauseList_; }
    Flag ShapeWrapped() const { return shapeWrapped_; }
    const String& ShapeTail() const { return shapeTail_; }

  private:
    void InitClauseTable();
    void SplitStatement();
    void ReadBackClauses();
    void ComposeStatement();

    void setText(std::int32_t entry, View text);
    void setFlag(std::int32_t entry, Flag& field, Flag value);
    // A text clause is held once, as its entry's value, which is the clause property's field.
    const String& clauseText(std::int32_t entry) const { return clauseList_.at(entry).Value(); }
    Flag& flagField(std::int32_t entry);

    BasicSQLParams<CodeUnit> clauseList_;
    String input_;
    Flag noconsole_ = kFalse, plain_ = kFalse, noWait_ = kFalse;
    String composed_;
    Flag shapeWrapped_ = kFalse;
    String shapeTail_;

    // Reusable buffers of the two computed getters, so that repeated reads do not allocate.
    mutable String selectView_;
    mutable String output_;
    // A wrapped statement is composed straight into output_, in its output form, so that it
    // is not held twice; composed_ is then unused until SQLOutputString is assigned.
    bool outputComposed_ = false;
};

using clsTessary = BasicTessary<char>;
using clsTessaryUtf16 = BasicTessary<char16_t>;

}  // namespace tessary
