#pragma once

#include <tessary/property_table.h>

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
    void SQLInputString(std::string_view statement);

    const std::string& SQLPrefix() const { return prefix_; }
    void SQLPrefix(std::string_view text) {
        prefix_ = text;
        ComposeStatement();
    }
    Flag SQLStructured() const { return structured_; }
    void SQLStructured(Flag value) { structured_ = value; }

    // The clause properties of the property table, each reading and writing its entry; SQLSelect's
    // getter, like SQLOutputString's, computes a text that stays valid until the next call on
    // the object.
#define TESSARY_PLAIN_Text(name, row)            \
    const std::string& name() const {            \
        return readText(ClauseRow::row);         \
    }                                            \
    void name(std::string_view text) {           \
        setText(rowIndex(ClauseRow::row), text); \
    }
#define TESSARY_PLAIN_Flag(name, row)             \
    Flag name() const {                           \
        return flag(rowIndex(ClauseRow::row));    \
    }                                             \
    void name(Flag value) {                       \
        setFlag(rowIndex(ClauseRow::row), value); \
    }
#define TESSARY_PLAIN(name, number, kind, row, dispid) TESSARY_PLAIN_##kind(name, row)
    TESSARY_CLAUSE_PROPERTIES(TESSARY_PLAIN)
#undef TESSARY_PLAIN
#undef TESSARY_PLAIN_Flag
#undef TESSARY_PLAIN_Text

    const std::string& SQLOutputString() const;
    void SQLOutputString(std::string_view text) {
        composed_.assign(text);
    }

    Flag ShapeWrapped() const {
        return shapeWrapped_;
    }
    const std::string& ShapeTail() const {
        return shapeTail_;
    }

  private:
    static constexpr std::int32_t kFirstFlag = rowIndex(kFirstFlagRow);

    void SplitStatement();
    void ReadBackClauses();
    void ComposeStatement();

    const std::string& readText(ClauseRow row) const;
    const std::string& value(std::int32_t entry) const {
        return values_[slot(entry)];
    }
    Flag flag(std::int32_t entry) const {
        return flags_[flagSlot(entry)];
    }
    void setText(std::int32_t entry, std::string_view text);
    void setFlag(std::int32_t entry, Flag value);
    static std::size_t slot(std::int32_t entry) {
        return static_cast<std::size_t>(entry - 1);
    }
    static std::size_t flagSlot(std::int32_t entry) {
        return static_cast<std::size_t>(entry - kFirstFlag);
    }

    std::string input_;
    std::string prefix_;
    Flag structured_ = 0;
    // Entry n of the keyword table is values_[n - 1]; a text property reads its entry directly.
    std::array<std::string, kClauseCount> values_;
    std::array<Flag, kFlagCount> flags_{};
    std::string composed_;
    Flag shapeWrapped_ = 0;
    std::string shapeTail_;
    mutable std::string shownSelect_;
    mutable std::string shownOutput_;
};

}  // namespace tessary::reference
