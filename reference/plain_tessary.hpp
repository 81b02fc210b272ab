#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include <tessary/keyword_table.hpp>

namespace tessary::reference {

// 0 is false, -1 is true, and any non-zero value counts as true.
using Flag = std::int16_t;

// The composer written the plain way, for clarity and not speed: every search is a find on an
// upper-cased copy of the text, and every candidate is judged by the word-boundary, whitespace
// and quoting rules on its own. It is the oracle the optimised composer is compared with and an
// anchor of the benchmark, so it has the same member functions.
class PlainTessary {
  public:
    const std::string& SQLInputString() const { return input_; }
    // Throws std::invalid_argument for a SHAPE command without its "{" or without the "}" that
    // matches it, and then leaves the object as it was.
    void SQLInputString(std::string_view New_SQLInputString);

    const std::string& SQLParameters() const { return value(1); }
    void SQLParameters(std::string_view New_SQLParameters) { setText(1, New_SQLParameters); }
    const std::string& SQLTransform() const { return value(2); }
    void SQLTransform(std::string_view New_SQLTransform) { setText(2, New_SQLTransform); }
    const std::string& SQLUpdate() const { return value(3); }
    void SQLUpdate(std::string_view New_SQLUpdate) { setText(3, New_SQLUpdate); }
    const std::string& SQLInsertInto() const { return value(4); }
    void SQLInsertInto(std::string_view New_SQLInsertInto) { setText(4, New_SQLInsertInto); }
    const std::string& SQLDelete() const { return value(5); }
    void SQLDelete(std::string_view New_SQLDelete) { setText(5, New_SQLDelete); }
    // The two computed getters return a text that stays valid until the next call on the object.
    const std::string& SQLSelect() const;
    void SQLSelect(std::string_view New_SQLSelect) { setText(6, New_SQLSelect); }
    const std::string& SQLFrom() const { return value(7); }
    void SQLFrom(std::string_view New_SQLFrom) { setText(7, New_SQLFrom); }
    const std::string& SQLPreference() const { return value(8); }
    void SQLPreference(std::string_view New_SQLPreference) { setText(8, New_SQLPreference); }

    Flag SQLNoconsole() const { return flag(9); }
    void SQLNoconsole(Flag New_SQLNoconsole) { setFlag(9, New_SQLNoconsole); }
    Flag SQLPlain() const { return flag(10); }
    void SQLPlain(Flag New_SQLPlain) { setFlag(10, New_SQLPlain); }
    Flag SQLNoWait() const { return flag(11); }
    void SQLNoWait(Flag New_SQLNoWait) { setFlag(11, New_SQLNoWait); }

    const std::string& SQLWhere() const { return value(12); }
    void SQLWhere(std::string_view New_SQLWhere) { setText(12, New_SQLWhere); }
    const std::string& SQLGroupBy() const { return value(13); }
    void SQLGroupBy(std::string_view New_SQLGroupBy) { setText(13, New_SQLGroupBy); }
    const std::string& SQLHaving() const { return value(14); }
    void SQLHaving(std::string_view New_SQLHaving) { setText(14, New_SQLHaving); }
    const std::string& SQLUnion() const { return value(15); }
    void SQLUnion(std::string_view New_SQLUnion) { setText(15, New_SQLUnion); }
    const std::string& SQLOrderBy() const { return value(16); }
    void SQLOrderBy(std::string_view New_SQLOrderBy) { setText(16, New_SQLOrderBy); }
    const std::string& SQLPivot() const { return value(17); }
    void SQLPivot(std::string_view New_SQLPivot) { setText(17, New_SQLPivot); }

    const std::string& SQLOutputString() const;
    void SQLOutputString(std::string_view New_SQLOutputString) {
        composed_.assign(New_SQLOutputString);
    }

    Flag ShapeWrapped() const { return shapeWrapped_; }
    const std::string& ShapeTail() const { return shapeTail_; }

  private:
    static constexpr std::int32_t kFirstFlag = 9;

    void SplitStatement();
    void ReadBackClauses();
    void ComposeStatement();

    const std::string& value(std::int32_t entry) const { return values_[slot(entry)]; }
    Flag flag(std::int32_t entry) const { return flags_[flagSlot(entry)]; }
    void setText(std::int32_t entry, std::string_view text);
    void setFlag(std::int32_t entry, Flag value);
    static std::size_t slot(std::int32_t entry) { return static_cast<std::size_t>(entry - 1); }
    static std::size_t flagSlot(std::int32_t entry) {
        return static_cast<std::size_t>(entry - kFirstFlag);
    }

    std::string input_;
    // Entry n of the keyword table is values_[n - 1]; a text property reads its entry directly.
    std::array<std::string, kClauseCount> values_;
    std::array<Flag, 3> flags_{};
    std::string composed_;
    Flag shapeWrapped_ = 0;
    std::string shapeTail_;
    mutable std::string shownSelect_;
    mutable std::string shownOutput_;
};

}  // namespace tessary::reference
