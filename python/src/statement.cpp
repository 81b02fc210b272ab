#include "statement.hpp"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "finding.hpp"
#include "python_names.hpp"
#include "text.hpp"

namespace tessary::python {

namespace {

std::string typeName(py::handle value) {
    return py::str(py::type::handle_of(value).attr("__name__"));
}

// Counts code points up to each requested byte offset of one text, going on from the last
// request when the offsets come in order, as a split's findings mostly do.
class CodePointCursor {
  public:
    explicit CodePointCursor(std::string_view text) : text_(text) {}

    std::size_t at(std::size_t offset) {
        if (offset < byte_) byte_ = points_ = 0;
        points_ += codePoints(text_.substr(byte_, offset - byte_));
        byte_ = offset;
        return points_;
    }

  private:
    std::string_view text_;
    std::size_t byte_ = 0;
    std::size_t points_ = 0;
};

// A non-empty text or a set flag.
bool isSet(const py::object& value) {
    const int truth = PyObject_IsTrue(value.ptr());
    if (truth < 0) throw py::error_already_set();
    return truth != 0;
}

}  // namespace

Statement::Statement(bool structured) {
    composer_.SQLStructured(structured ? kTrue : kFalse);
    splitWith_ = composedWith_ = settings();
}

Statement::~Statement() {
    if (composer_.SQLInputString().size() < kLongText) return;
    const py::gil_scoped_release release;
    const clsTessary released = std::move(composer_);
}

Statement::Settings Statement::settings() const {
    Settings now{};
    for (std::size_t i = 0; i < kSettings.size(); ++i) {
        now[i] = getFlag(composer_, kSettings[i]) != kFalse;
    }
    return now;
}

py::dict Statement::settingsState(const Settings& settings) const {
    py::dict state;
    for (std::size_t i = 0; i < kSettings.size(); ++i) {
        const std::string_view name = propertyName(kSettings[i]);
        state[py::str(name.data(), name.size())] = py::bool_(settings[i]);
    }
    return state;
}

void Statement::refuseWhileBusy() const {
    if (busy_) {
        throw std::runtime_error("this tessary.Statement is in use by another thread");
    }
}

template <typename Work>
void Statement::withComposer(std::size_t size, Work&& work) const {
    refuseWhileBusy();
    if (size < kLongText) {
        work();
        return;
    }
    struct Busy {
        bool& flag;
        explicit Busy(bool& f) : flag(f) { flag = true; }
        ~Busy() { flag = false; }
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;
    } busy(busy_);
    const py::gil_scoped_release release;
    work();
}

py::str Statement::longStr(const std::string& text) const {
    // A long text is copied into a str of one byte per character with the GIL released, which
    // is what it is when it is ASCII; otherwise it is decoded as any other.
    auto ascii =
        py::reinterpret_steal<py::str>(PyUnicode_New(static_cast<Py_ssize_t>(text.size()), 127));
    if (!ascii) throw py::error_already_set();
    bool isAscii = false;
    withComposer(text.size(),
                 [&] { isAscii = copyAscii(text, PyUnicode_1BYTE_DATA(ascii.ptr())); });
    return isAscii ? ascii : toStr(text);
}

void Statement::assignInput(std::string_view statement) {
    try {
        withComposer(statement.size(), [&] { composer_.SQLInputString(statement); });
    } catch (const std::invalid_argument& error) {
        throw StatementError(error.what());
    }
    splitWith_ = composedWith_ = settings();
    assignedOutput_.reset();
}

void Statement::set(Property p, py::handle value) {
    refuseWhileBusy();
    const PropertyInfo& info = propertyInfo(p);
    if (info.kind == PropertyKind::Flag) {
        // bool is an int; anything else, even with a truth value, is a caller's mistake.
        if (!PyLong_Check(value.ptr())) {
            throw py::type_error(std::string(info.name) + " takes a bool or an int, not " +
                                 typeName(value));
        }
        const int truth = PyObject_IsTrue(value.ptr());
        if (truth < 0) throw py::error_already_set();
        setFlag(composer_, p, truth != 0 ? kTrue : kFalse);
        if (!isSetting(info)) {
            composedWith_ = settings();
            assignedOutput_.reset();
        }
        return;
    }
    const Utf8Text text(value, info.name);
    // Cleared before the composer takes the text, which it may hold even when it refuses it.
    const bool ascii = PyUnicode_IS_ASCII(value.ptr()) != 0;
    if (!ascii) asciiTexts_ = false;
    if (p == Property::SQLInputString) {
        assignInput(text.view());
        asciiTexts_ = ascii;
        const bool asItCame = PyUnicode_CheckExact(value.ptr()) && text.view().size() < kLongText &&
                              std::string_view(composer_.SQLInputString()) == text.view();
        assignedInput_ = asItCame ? py::reinterpret_borrow<py::object>(value) : py::object();
    } else if (p == Property::SQLOutputString) {
        composer_.SQLOutputString(text.view());
        assignedOutput_.emplace(text.view());
    } else {
        withComposer(composer_.SQLInputString().size() + text.view().size(),
                     [&] { setText(composer_, p, text.view()); });
        composedWith_ = settings();
        assignedOutput_.reset();
    }
}

py::object Statement::getByName(std::string_view name) const {
    const auto p = propertyFromName(name);
    if (!p) throw py::key_error(std::string(name));
    return get(*p);
}

void Statement::setByName(std::string_view name, py::handle value) {
    const auto p = propertyFromName(name);
    if (!p) throw py::key_error(std::string(name));
    set(*p, value);
}

std::string Statement::repr() const {
    std::string out = "<tessary.Statement";
    for (const PropertyInfo& info : kProperties) {
        if (!isClause(info) && !isSetting(info)) continue;
        const py::object value = get(info.property);
        if (!isSet(value)) continue;
        out += ' ';
        out += pythonName(info.property);
        out += '=';
        out += py::repr(value);
    }
    return out + '>';
}

py::dict Statement::clauses() const {
    py::dict out;
    for (const PropertyInfo& info : kProperties) {
        if (!isClause(info)) continue;
        py::object value = get(info.property);
        if (isSet(value)) out[py::str(info.name.data(), info.name.size())] = std::move(value);
    }
    return out;
}

std::string_view Statement::rawText(const PropertyInfo& info) const {
    if (info.row == ClauseRow::None) return getText(composer_, info.property);
    return composer_.ClauseList().Item(rowIndex(info.row)).Value();
}

py::list Statement::findings() const {
    std::vector<Finding> found;
    withComposer(composer_.SQLInputString().size(), [&] { found = composer_.Findings(); });
    const std::string_view input = composer_.SQLInputString();
    CodePointCursor inInput(input);
    py::list out;
    for (const Finding& f : found) {
        const std::optional<Property> clause =
            f.inPrefix ? std::optional(Property::SQLPrefix) : propertyOfRow(f.clause);
        const std::string_view source = f.inInput ? input : rawText(propertyInfo(*clause));
        std::size_t offset = 0;
        if (f.inInput) {
            offset = inInput.at(f.offset);
        } else {
            offset = codePoints(source.substr(0, f.offset));
        }
        const std::string_view covered = source.substr(f.offset, f.length);
        py::object clauseName = py::none();
        if (clause)
            clauseName = py::str(propertyName(*clause).data(), propertyName(*clause).size());
        const std::string_view kind = findingKindName(f.kind);
        out.append(PyFinding{py::str(kind.data(), kind.size()), std::move(clauseName), offset,
                             codePoints(covered), toStr(covered), f.inInput});
    }
    return out;
}

Statement Statement::copy() const {
    refuseWhileBusy();
    return *this;
}

// The state is the statement as last assigned (with its SHAPE wrapper) and the settings it was
// split with, the settings the clauses were last composed with, every clause and setting as it
// now stands and an assigned output. Splitting the same text with the same settings gives the
// same clauses, so only those that differ are assigned again, and the findings, which compare
// each clause with its split, come out the same.
py::tuple Statement::state() const {
    refuseWhileBusy();
    py::object input = py::none();
    if (composer_.ShapeWrapped() != kFalse) {
        input = toStr("SHAPE {" + composer_.SQLInputString() + "}" + composer_.ShapeTail());
    } else if (!composer_.SQLInputString().empty()) {
        input = toStr(composer_.SQLInputString());
    }
    py::dict values;
    for (const PropertyInfo& info : kProperties) {
        if (!isClause(info) && !isSetting(info)) continue;
        const py::str name(info.name.data(), info.name.size());
        if (info.kind == PropertyKind::Flag) {
            values[name] = get(info.property);
        } else {
            values[name] = toStr(rawText(info));
        }
    }
    py::object output = py::none();
    if (assignedOutput_) output = toStr(*assignedOutput_);
    return py::make_tuple(input, settingsState(splitWith_), settingsState(composedWith_), values,
                          output);
}

void Statement::restore(const py::tuple& state) {
    refuseWhileBusy();
    if (state.size() != 5) throw std::invalid_argument("not a pickled tessary.Statement");
    const auto entry = [&state](std::size_t part, std::string_view name) -> py::object {
        const auto values = state[part].cast<py::dict>();
        const py::str key(name.data(), name.size());
        if (!values.contains(key)) {
            throw std::invalid_argument("a pickled tessary.Statement without " + std::string(name));
        }
        return values[key];
    };
    const auto applySettings = [&entry](Statement& s, std::size_t part) {
        for (const Property setting : kSettings) s.set(setting, entry(part, propertyName(setting)));
    };
    // Built aside, so that a state refused half-way leaves this object as it was.
    Statement s(false);
    applySettings(s, 1);
    s.splitWith_ = s.composedWith_ = s.settings();
    if (!state[0].is_none()) s.set(Property::SQLInputString, state[0]);
    applySettings(s, 2);
    bool recomposed = false;
    for (const PropertyInfo& info : kProperties) {
        if (!isClause(info)) continue;
        const py::object wanted = entry(3, info.name);
        const py::object now =
            info.kind == PropertyKind::Flag ? s.get(info.property) : toStr(s.rawText(info));
        if (!now.equal(wanted)) {
            s.set(info.property, wanted);
            recomposed = true;
        }
    }
    // Composition follows the settings, so clauses composed with other settings than those of
    // the split are composed again, with the settings they last were.
    if (!recomposed && s.splitWith_ != s.composedWith_) {
        const PropertyInfo& first = *std::find_if(kProperties.begin(), kProperties.end(), isClause);
        s.set(first.property,
              first.kind == PropertyKind::Flag ? s.get(first.property) : toStr(s.rawText(first)));
    }
    applySettings(s, 3);
    if (!state[4].is_none()) s.set(Property::SQLOutputString, state[4]);
    *this = std::move(s);
}

}  // namespace tessary::python
