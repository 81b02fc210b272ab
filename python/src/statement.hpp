#pragma once

#include <pybind11/pybind11.h>

#include <array>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tessary/tessary.hpp>
#include <type_traits>

#include "text.hpp"

namespace tessary::python {

namespace py = pybind11;

// From this length on a split or a composition runs with the GIL released; below it the
// release and the re-acquisition would cost more than other threads gain.
inline constexpr std::size_t kLongText = 64 * 1024;

// What a SHAPE command without its braces raises: tessary.Error, a ValueError.
class StatementError : public std::invalid_argument {
    using std::invalid_argument::invalid_argument;
};

// Whether Python code sees the property among the clauses (clauses(), repr, pickled edits): every
// property but the statement in and out and the settings, which are flags of no keyword row.
constexpr bool isClause(const PropertyInfo& info) {
    if (info.property == Property::SQLInputString || info.property == Property::SQLOutputString) {
        return false;
    }
    return info.row != ClauseRow::None || info.kind == PropertyKind::Text;
}

// A flag of no keyword row governs later splits and is not part of the statement.
constexpr bool isSetting(const PropertyInfo& info) {
    return info.row == ClauseRow::None && info.kind == PropertyKind::Flag;
}

namespace detail {

constexpr std::size_t countSettings() {
    std::size_t count = 0;
    for (const PropertyInfo& info : kProperties) count += isSetting(info);
    return count;
}

template <std::size_t count>
constexpr std::array<Property, count> listSettings() {
    std::array<Property, count> settings{};
    std::size_t i = 0;
    for (const PropertyInfo& info : kProperties) {
        if (isSetting(info)) settings[i++] = info.property;
    }
    return settings;
}

}  // namespace detail

inline constexpr std::array kSettings = detail::listSettings<detail::countSettings()>();

// tessary.Statement: a composer and what Python needs around it.
class Statement {
  public:
    explicit Statement(bool structured);
    Statement(const Statement&) = default;
    Statement(Statement&&) = default;
    Statement& operator=(const Statement&) = default;
    Statement& operator=(Statement&&) = default;
    // Runs with the GIL held, as the interpreter frees the object; a long statement's buffers
    // are given back with it released, since returning memory to the system takes a while.
    ~Statement();

    py::object get(Property p) const { return read(p); }
    // The same for a property named at compile time, as each attribute's reader names it: its
    // accessor is then called without the dispatch by property.
    template <Property p>
    py::object get() const {
        return read(std::integral_constant<Property, p>{});
    }
    void set(Property p, py::handle value);
    py::object getByName(std::string_view name) const;
    void setByName(std::string_view name, py::handle value);

    py::str output() const { return get(Property::SQLOutputString); }
    std::string repr() const;
    py::dict clauses() const;
    py::list findings() const;

    // Everything that makes the object what it is, for pickle, and the object made from it.
    py::tuple state() const;
    void restore(const py::tuple& state);
    // An independent copy: copy.copy and copy.deepcopy.
    Statement copy() const;

  private:
    // Runs `work` on the composer; for a long text with the GIL released, while any other
    // thread that reaches this object is refused instead of racing with it.
    template <typename Work>
    void withComposer(std::size_t size, Work&& work) const;
    void refuseWhileBusy() const;
    // `p` is a Property or a std::integral_constant of one.
    template <typename Named>
    py::object read(Named p) const {
        if (busy_) refuseWhileBusy();
        if (isFlagProperty(p)) return py::bool_(getFlag(composer_, p) != kFalse);
        if (p == Property::SQLInputString) return inputStr();
        return textStr(getText(composer_, p));
    }
    py::str textStr(const std::string& text) const {
        if (text.size() >= kLongText) return longStr(text);
        return asciiTexts_ ? asciiStr(text) : toStr(text);
    }
    py::str longStr(const std::string& text) const;
    py::object inputStr() const {
        if (assignedInput_) return assignedInput_;
        return textStr(composer_.SQLInputString());
    }
    void assignInput(std::string_view statement);
    using Settings = std::array<bool, kSettings.size()>;
    Settings settings() const;
    py::dict settingsState(const Settings& settings) const;
    // A clause's text as its entry holds it (SQLSelect with its "DISTINCT "), which is what a
    // finding counts in and what assigning it again restores.
    std::string_view rawText(const PropertyInfo& info) const;

    clsTessary composer_;
    // The settings the statement in was split with and those the clauses were last composed
    // with; either may differ from the settings as they now stand.
    Settings splitWith_{};
    Settings composedWith_{};
    // SQLOutputString as last assigned, until a clause or the input recomposes the statement.
    std::optional<std::string> assignedOutput_;
    // The str the input was assigned from, while the composer holds it as it came: short, not
    // wrapped in a SHAPE command, ending in its ";"; reading the input then gives it back.
    py::object assignedInput_;
    // Whether every text the composer holds is ASCII, as it is when the input and every text
    // assigned since were ASCII str objects (the composer adds only ASCII): such texts become str
    // objects by a copy, without a look at their bytes.
    bool asciiTexts_ = true;
    mutable bool busy_ = false;
};

}  // namespace tessary::python
