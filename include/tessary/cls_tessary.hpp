#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "export.h"
#include "findings.hpp"
#include "keyword_table.hpp"
#include "property_table.h"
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

    TESSARY_API BasicTessary();

    // Statement in. Throws std::invalid_argument for a SHAPE command without its "{" or without
    // the "}" that matches it, and then leaves the object exactly as it was. Split flat, or by
    // structure when SQLStructured is set.
    const String& SQLInputString() const { return input_; }
    TESSARY_API void SQLInputString(View statement);

    // The text before the first clause keyword, kept by a structured split ("" after a flat
    // one). Composition writes it, when it is not empty, and one space before the clauses.
    const String& SQLPrefix() const { return prefix_; }
    TESSARY_API void SQLPrefix(View text);

    // A setting: whether the next assignments of SQLInputString split by structure (parentheses,
    // comments and dollar quotes kept whole, the prefix kept). Assigning it stores the value as
    // given, any non-zero value counting as true, and changes nothing else.
    Flag SQLStructured() const { return structured_; }
    void SQLStructured(Flag value) { structured_ = value; }

    // Statement out: the composed text in its final form, always ending in ";".
    TESSARY_API const String& SQLOutputString() const;
    // Replaces the composed text until the next clause or input assignment recomposes it.
    void SQLOutputString(View text) {
        composed_.assign(text);
        outputAt_ = OutputAt::Made;
    }

    // The clause list, read-only: position n holds keyword row n.
    const BasicSQLParams<CodeUnit>& ClauseList() const { return clauseList_; }
    Flag ShapeWrapped() const { return shapeWrapped_; }
    const String& ShapeTail() const { return shapeTail_; }

    // The clause properties of property_table.h, SQLParameters to SQLPivot, each a getter and
    // a setter that recomposes the statement:
    //   - a text clause, e.g. `const String& SQLWhere() const` and `void SQLWhere(View text)`,
    //     reads and writes its entry of the clause list unchanged; SQLSelect reads its text with
    //     every upper-case "DISTINCT " hidden, while the entry and the statement keep the word;
    //   - a flag, e.g. `Flag SQLNoWait() const` and `void SQLNoWait(Flag value)`, keeps the value
    //     as given, and its entry holds the flag's word while the value is non-zero.
    // The getters are inline, so that a read costs the caller no call: each is a load from the
    // composer, but SQLSelect's, which reads a copy of its text without the word when it has one.
#define TESSARY_ACCESSORS_Text(name, row)    \
    TESSARY_API const String& name() const { \
        return readText(ClauseRow::row);     \
    }                                        \
    TESSARY_API void name(View text);
#define TESSARY_ACCESSORS_Flag(name, row) \
    TESSARY_API Flag name() const {       \
        return flagField(ClauseRow::row); \
    }                                     \
    TESSARY_API void name(Flag value);
#define TESSARY_ACCESSORS(name, number, kind, row, dispid) TESSARY_ACCESSORS_##kind(name, row)
    TESSARY_CLAUSE_PROPERTIES(TESSARY_ACCESSORS)
#undef TESSARY_ACCESSORS
#undef TESSARY_ACCESSORS_Flag
#undef TESSARY_ACCESSORS_Text

    // Where flag clause row `row` (one of the kFlagCount from kFirstFlagRow) keeps the value its
    // getter returns. The place does not move while the composer lives, so that an interface may
    // keep it and read the flag with no call.
    const Flag& ClauseFlag(ClauseRow row) const {
        return flagField(row);
    }

    // Whether the property of text clause row `row` reads its entry of the clause list as it is,
    // so that a reader may take the entry's value instead: all but SQLSelect.
    static constexpr bool readsEntryAsIs(ClauseRow row) {
        return row != ClauseRow::Select;
    }

    // What the last split lost or cut, and which clause texts, as they now stand, do not
    // balance; worked out from the input and the clauses on each call, so splits never pay.
    TESSARY_API std::vector<Finding> Findings() const;

  private:
    // Bit 0 stands for the prefix, bit n for the clause of keyword row n.
    static constexpr std::uint32_t kPrefixBit = 1;

    // Splits input_; with `unwritten`, input_'s units up to its length are still to be copied
    // from it, which the split does on its way.
    void SplitStatement(const View* unwritten);
    // With `unwrittenRow`, that row's entry is sized for `unwrittenText` but does not hold it yet:
    // the composition writes it. `textUnits`, when known, is the length of the held texts
    // together.
    void ReadBackClauses(std::int32_t unwrittenRow = 0, View unwrittenText = {},
                         std::optional<std::size_t> textUnits = {});
    void ComposeStatement(std::int32_t unwrittenRow = 0, View unwrittenText = {},
                          std::optional<std::size_t> textUnits = {});
    // The texts that end inside a "--" comment, worked out for those not known since they were
    // last assigned.
    std::uint32_t lineCommentEnds();

    const String& readText(ClauseRow row) const {
        return readsEntryAsIs(row) ? clauseText(row) : selectWithoutDistinct();
    }
    // SQLSelect's text with every upper-case "DISTINCT " hidden. Exported, as the inline
    // getter calls it.
    TESSARY_API const String& selectWithoutDistinct() const;
    void setText(ClauseRow row, View text);
    void setFlag(ClauseRow row, Flag value);
    // A text clause is held once, as its entry's value, which is the clause property's field.
    const String& clauseText(ClauseRow row) const {
        return clauseList_.NewEnum()[static_cast<std::size_t>(rowIndex(row) - 1)].Value();
    }
    Flag& flagField(ClauseRow row) {
        return flags_[static_cast<std::size_t>(rowIndex(row) - rowIndex(kFirstFlagRow))];
    }
    const Flag& flagField(ClauseRow row) const {
        return flags_[static_cast<std::size_t>(rowIndex(row) - rowIndex(kFirstFlagRow))];
    }

    BasicSQLParams<CodeUnit> clauseList_;
    // The clause rows whose entries hold a text, as bits 1-17, kept with every change of an
    // entry, so that composing never reads the entries that stay empty.
    std::uint32_t held_ = 0;
    String input_;
    String prefix_;
    Flag structured_ = kFalse;
    // Whether the last split was structured: the findings describe it.
    bool splitStructured_ = false;
    // Which texts are known to end, or not to end, inside a "--" comment (bits as kPrefixBit),
    // and which of those do.
    std::uint32_t lineCommentsKnown_ = 0;
    std::uint32_t lineComments_ = 0;
    std::array<Flag, kFlagCount> flags_{};
    String composed_;
    Flag shapeWrapped_ = kFalse;
    String shapeTail_;

    // Reusable buffers of the two computed getters, so that repeated reads do not allocate.
    mutable String selectView_;
    mutable String output_;
    // Where SQLOutputString's text is: composed_ itself, known when it is composed; output_,
    // into which a wrapped statement is composed straight in its output form, so that it is
    // not held twice (composed_ is then unused until SQLOutputString is assigned); or output_
    // made from composed_ on each read.
    enum class OutputAt : std::uint8_t { Composed, Output, Made };
    OutputAt outputAt_ = OutputAt::Made;
    // SQLOutputString's text when it is not composed_ as composed.
    const String& madeOutput() const;
};

using clsTessary = BasicTessary<char>;
using clsTessaryUtf16 = BasicTessary<char16_t>;

}  // namespace tessary
