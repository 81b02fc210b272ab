#include <tessary/tessary.h>

#include <exception>
#include <initializer_list>
#include <iterator>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tessary/properties.hpp>
#include <type_traits>

#include "composer_handle.hpp"
#include "terminated_name.hpp"

namespace {

using tessary::Property;

enum class Kind { Text, Flag };

// Failures are worded out of line, so that a call that succeeds carries none of that work: its
// checks are a few compares, and its message is cleared with one store.
[[gnu::cold, gnu::noinline]] tessary_status fail(
    tessary_composer& c, tessary_status status,
    std::initializer_list<std::string_view> message) noexcept {
    c.error.set(message);
    return status;
}

[[gnu::cold, gnu::noinline]] tessary_status unknownName(tessary_composer& c, const char* name) {
    if (name == nullptr) return fail(c, TESSARY_NULL_POINTER, {"the property name is NULL"});
    return fail(c, TESSARY_UNKNOWN_PROPERTY, {"no property is named \"", name, "\""});
}

[[gnu::cold, gnu::noinline]] tessary_status unknownNumber(tessary_composer& c, int number) {
    const std::string shown = std::to_string(number);
    const std::string last = std::to_string(tessary::kPropertyCount);
    return fail(c, TESSARY_UNKNOWN_PROPERTY,
                {"no property has number ", shown, "; they are numbered 1 to ", last});
}

[[gnu::cold, gnu::noinline]] tessary_status wrongKind(tessary_composer& c, Property p) {
    return fail(
        c, TESSARY_WRONG_KIND,
        {tessary::propertyName(p), tessary::isFlagProperty(p)
                                       ? " is a flag: use tessary_get_flag and tessary_set_flag"
                                       : " is a text: use tessary_get_text and tessary_set_text"});
}

std::optional<Property> propertyOf(const char* name) {
    if (name == nullptr) return std::nullopt;
    return tessary::propertyFromNumber(tessary::capi::numberOfTerminatedName(name));
}

std::optional<Property> propertyOf(int number) {
    return tessary::propertyFromNumber(number);
}

tessary_status unknown(tessary_composer& c, const char* name) {
    return unknownName(c, name);
}

tessary_status unknown(tessary_composer& c, int number) {
    return unknownNumber(c, number);
}

template <typename Key>
tessary_status find(tessary_composer& c, Key key, Kind wanted, Property& found) {
    const std::optional<Property> p = propertyOf(key);
    if (!p) [[unlikely]]
        return unknown(c, key);
    found = *p;
    if (tessary::isFlagProperty(found) != (wanted == Kind::Flag)) [[unlikely]] {
        return wrongKind(c, found);
    }
    return TESSARY_OK;
}

// The exception being handled, as a status with its message on the composer: every catch-all of
// the interface calls it, so that each kind of failure is worded in one place.
[[gnu::cold, gnu::noinline]] tessary_status failureInFlight(tessary_composer& c) noexcept {
    try {
        throw;
    } catch (const std::bad_alloc&) {
        return fail(c, TESSARY_OUT_OF_MEMORY, {"out of memory"});
    } catch (const std::exception& e) {
        return fail(c, TESSARY_INTERNAL_ERROR, {e.what()});
    } catch (...) {
        return fail(c, TESSARY_INTERNAL_ERROR, {"unexpected failure"});
    }
}

// No exception may cross into C: every one becomes a status with its message on the composer.
template <typename Body>
tessary_status guarded(tessary_composer* composer, Body body) noexcept {
    if (composer == nullptr) [[unlikely]]
        return TESSARY_NULL_POINTER;
    tessary_composer& c = *composer;
    c.error.clear();
    try {
        return body(c);
    } catch (...) {
        return failureInFlight(c);
    }
}

// A read that failed: the out-parameters hold "" and 0, as the interface promises.
tessary_status readFailed(tessary_status status, const char** text, size_t* length) noexcept {
    if (text != nullptr) *text = "";
    if (length != nullptr) *length = 0;
    return status;
}

// Stores a getter's text in the out-parameters. A getter that computes its text (SQLSelect,
// SQLOutputString) may fail to allocate, which becomes a status here.
template <typename Getter>
tessary_status storeText(tessary_composer& c, Getter getter, const char** text,
                         size_t* length) noexcept {
    try {
        const std::string& value = getter(c.composer);
        *text = value.c_str();
        *length = value.size();
        return TESSARY_OK;
    } catch (...) {
        return readFailed(failureInFlight(c), text, length);
    }
}

// The readers and writers by property number (0 stands for none), null where the property is of
// the other kind: one load tells that the property exists, that it is of the kind asked for, and
// where its accessor is. A reader stores the result itself, so that a read that succeeds ends in a
// tail call with no frame of its own. The tables follow the property table, so there is a reader
// for every text and flag; a read takes the value the handle keeps a pointer to where it has one,
// and calls a reader only for the texts worked out when read and for SQLStructured.
using TextReader = tessary_status (*)(tessary_composer&, const char**, size_t*) noexcept;
using FlagReader = tessary_status (*)(const tessary_composer&, int16_t*) noexcept;
using TextWriter = void (*)(tessary::clsTessary&, std::string_view);

#define TESSARY_TEXT_READER_Text(name)                                      \
    [](tessary_composer& c, const char** text, size_t* length) noexcept {   \
        return storeText(                                                   \
            c,                                                              \
            [](const tessary::clsTessary& composer) -> const std::string& { \
                return composer.name();                                     \
            },                                                              \
            text, length);                                                  \
    }
#define TESSARY_TEXT_READER_Flag(name) nullptr
#define TESSARY_FLAG_READER_Text(name) nullptr
#define TESSARY_FLAG_READER_Flag(name)                       \
    [](const tessary_composer& c, int16_t* value) noexcept { \
        *value = c.composer.name();                          \
        return TESSARY_OK;                                   \
    }
#define TESSARY_TEXT_WRITER_Text(name) \
    [](tessary::clsTessary& composer, std::string_view text) { composer.name(text); }
#define TESSARY_TEXT_WRITER_Flag(name) nullptr
#define TESSARY_TEXT_READER(name, number, kind, row, dispid) TESSARY_TEXT_READER_##kind(name),
#define TESSARY_FLAG_READER(name, number, kind, row, dispid) TESSARY_FLAG_READER_##kind(name),
constexpr TextReader kTextReaders[] = {nullptr, TESSARY_PROPERTIES(TESSARY_TEXT_READER)};
constexpr FlagReader kFlagReaders[] = {nullptr, TESSARY_PROPERTIES(TESSARY_FLAG_READER)};
#define TESSARY_TEXT_WRITER(name, number, kind, row, dispid) TESSARY_TEXT_WRITER_##kind(name),
constexpr TextWriter kTextWriters[] = {nullptr, TESSARY_PROPERTIES(TESSARY_TEXT_WRITER)};
#undef TESSARY_TEXT_WRITER
#undef TESSARY_TEXT_WRITER_Flag
#undef TESSARY_TEXT_WRITER_Text
#undef TESSARY_FLAG_READER
#undef TESSARY_TEXT_READER
#undef TESSARY_FLAG_READER_Flag
#undef TESSARY_FLAG_READER_Text
#undef TESSARY_TEXT_READER_Flag
#undef TESSARY_TEXT_READER_Text
static_assert(std::size(kTextReaders) == tessary::kPropertyCount + 1);
static_assert(std::tuple_size_v<tessary::capi::StoredTexts> == tessary::kPropertyCount + 1);

// Where a key is in the tables by number: the property's number, or past their end for a number
// that names none (a name that names none is 0).
unsigned indexOf(int number) {
    return static_cast<unsigned>(number);
}

// Inlined into the reads by name, which then need no call before their tail call.
[[gnu::always_inline]] inline unsigned indexOf(const char* name) {
    return name != nullptr ? static_cast<unsigned>(tessary::capi::numberOfTerminatedName(name)) : 0;
}

// Whether an index is in the tables. One found by name always is: terminated_name.hpp checks,
// while compiling, the index it comes from.
template <typename Key>
constexpr bool inTables(unsigned index) {
    if constexpr (std::is_same_v<Key, const char*>) {
        return true;
    } else {
        return index <= static_cast<unsigned>(tessary::kPropertyCount);
    }
}

// Why a read found no reader, or had nowhere to store: worded out of line, as fail is, and
// reached by a tail call, so that a read that succeeds needs no frame.
template <typename Key>
tessary_status readRefused(tessary_composer* composer, Key key, Kind wanted, bool stored) noexcept {
    return guarded(composer, [&](tessary_composer& c) {
        if (!stored) {
            return fail(c, TESSARY_NULL_POINTER,
                        {wanted == Kind::Text ? "the text or length out-parameter is NULL"
                                              : "the value out-parameter is NULL"});
        }
        Property p{};
        return find(c, key, wanted, p);
    });
}

template <typename Key>
[[gnu::cold, gnu::noinline]] tessary_status textRefused(tessary_composer* composer, Key key,
                                                        const char** text,
                                                        size_t* length) noexcept {
    const bool stored = text != nullptr && length != nullptr;
    return readFailed(readRefused(composer, key, Kind::Text, stored), text, length);
}

template <typename Key>
[[gnu::cold, gnu::noinline]] tessary_status flagRefused(tessary_composer* composer, Key key,
                                                        int16_t* value) noexcept {
    const tessary_status status = readRefused(composer, key, Kind::Flag, value != nullptr);
    if (value != nullptr) *value = 0;
    return status;
}

// Most texts are stored as they are: their read is a few loads and stores, with no call. The
// others are worked out by their getters, reached by a tail call.
template <typename Key>
tessary_status getText(tessary_composer* composer, Key key, const char** text, size_t* length) {
    const unsigned index = indexOf(key);
    if (!inTables<Key>(index) || composer == nullptr) [[unlikely]]
        return textRefused(composer, key, text, length);
    if (text == nullptr || length == nullptr) [[unlikely]]
        return textRefused(composer, key, text, length);
    if (const std::string* stored = composer->storedTexts[index]) [[likely]] {
        composer->error.clear();
        *text = stored->c_str();
        *length = stored->size();
        return TESSARY_OK;
    }
    if (const TextReader reader = kTextReaders[index]) {
        composer->error.clear();
        return reader(*composer, text, length);
    }
    return textRefused(composer, key, text, length);
}

template <typename Key>
tessary_status setText(tessary_composer* composer, Key key, const char* text, size_t length) {
    return guarded(composer, [&](tessary_composer& c) {
        if (text == nullptr && length != 0) [[unlikely]] {
            return fail(c, TESSARY_NULL_POINTER, {"the text is NULL but its length is not 0"});
        }
        const unsigned index = indexOf(key);
        const TextWriter writer = inTables<Key>(index) ? kTextWriters[index] : nullptr;
        if (writer == nullptr) [[unlikely]] {
            Property p{};
            return find(c, key, Kind::Text, p);
        }
        try {
            writer(c.composer, std::string_view(text, length));
        } catch (const std::invalid_argument& e) {
            return fail(c, TESSARY_INVALID_ARGUMENT,
                        {tessary::propertyName(static_cast<Property>(index)), ": ", e.what()});
        }
        return TESSARY_OK;
    });
}

template <typename Key>
tessary_status getFlag(tessary_composer* composer, Key key, int16_t* value) {
    const unsigned index = indexOf(key);
    if (!inTables<Key>(index) || composer == nullptr || value == nullptr) [[unlikely]]
        return flagRefused(composer, key, value);
    if (const tessary::Flag* stored = composer->storedFlags[index]) [[likely]] {
        composer->error.clear();
        *value = *stored;
        return TESSARY_OK;
    }
    if (const FlagReader reader = kFlagReaders[index]) {
        composer->error.clear();
        return reader(*composer, value);
    }
    return flagRefused(composer, key, value);
}

template <typename Key>
tessary_status setFlag(tessary_composer* composer, Key key, int16_t value) {
    return guarded(composer, [&](tessary_composer& c) {
        Property p{};
        if (const tessary_status s = find(c, key, Kind::Flag, p); s != TESSARY_OK) return s;
        tessary::setFlag(c.composer, p, value);
        return TESSARY_OK;
    });
}

}  // namespace

extern "C" {

const char* tessary_version(void) {
    return TESSARY_VERSION;
}

tessary_composer* tessary_create(void) {
    try {
        return new tessary_composer{};
    } catch (...) {
        return nullptr;
    }
}

void tessary_destroy(tessary_composer* composer) {
    delete composer;
}

tessary_status tessary_get_text(tessary_composer* composer, const char* name, const char** text,
                                size_t* length) {
    return getText(composer, name, text, length);
}

tessary_status tessary_get_text_by_number(tessary_composer* composer, int number, const char** text,
                                          size_t* length) {
    return getText(composer, number, text, length);
}

tessary_status tessary_set_text(tessary_composer* composer, const char* name, const char* text,
                                size_t length) {
    return setText(composer, name, text, length);
}

tessary_status tessary_set_text_by_number(tessary_composer* composer, int number, const char* text,
                                          size_t length) {
    return setText(composer, number, text, length);
}

tessary_status tessary_get_flag(tessary_composer* composer, const char* name, int16_t* value) {
    return getFlag(composer, name, value);
}

tessary_status tessary_get_flag_by_number(tessary_composer* composer, int number, int16_t* value) {
    return getFlag(composer, number, value);
}

tessary_status tessary_set_flag(tessary_composer* composer, const char* name, int16_t value) {
    return setFlag(composer, name, value);
}

tessary_status tessary_set_flag_by_number(tessary_composer* composer, int number, int16_t value) {
    return setFlag(composer, number, value);
}

const char* tessary_last_error(const tessary_composer* composer) {
    return composer != nullptr ? composer->error.c_str() : "the composer handle is NULL";
}

const char* tessary_status_text(tessary_status status) {
    switch (status) {
        case TESSARY_OK:
            return "success";
        case TESSARY_INVALID_ARGUMENT:
            return "the composer refused the value";
        case TESSARY_UNKNOWN_PROPERTY:
            return "no such property";
        case TESSARY_WRONG_KIND:
            return "the property is of the other kind (text or flag)";
        case TESSARY_NULL_POINTER:
            return "a required pointer is NULL";
        case TESSARY_OUT_OF_MEMORY:
            return "out of memory";
        case TESSARY_INTERNAL_ERROR:
            return "internal error";
    }
    return "unknown status";
}

const char* tessary_property_name(int number) {
    const std::optional<Property> p = tessary::propertyFromNumber(number);
    // The names are views of string literals, so their data is NUL-terminated.
    return p ? tessary::propertyName(*p).data() : nullptr;
}

int tessary_property_number(const char* name) {
    return static_cast<int>(indexOf(name));
}

tessary_property_kind tessary_property_kind_of(int number) {
    const std::optional<Property> p = tessary::propertyFromNumber(number);
    if (!p) return TESSARY_KIND_NONE;
    return tessary::isFlagProperty(*p) ? TESSARY_KIND_FLAG : TESSARY_KIND_TEXT;
}

tessary_status tessary_count_findings(tessary_composer* composer, size_t* count) {
    if (count != nullptr) *count = 0;
    return guarded(composer, [&](tessary_composer& c) {
        if (count == nullptr)
            return fail(c, TESSARY_NULL_POINTER, {"the count out-parameter is NULL"});
        c.findings = c.composer.Findings();
        *count = c.findings.size();
        return TESSARY_OK;
    });
}

tessary_status tessary_get_finding(tessary_composer* composer, size_t index,
                                   tessary_finding* finding) {
    if (finding != nullptr) *finding = tessary_finding{};
    return guarded(composer, [&](tessary_composer& c) {
        if (finding == nullptr) {
            return fail(c, TESSARY_NULL_POINTER, {"the finding out-parameter is NULL"});
        }
        if (index >= c.findings.size()) {
            const std::string shown = std::to_string(index);
            const std::string count = std::to_string(c.findings.size());
            return fail(c, TESSARY_INVALID_ARGUMENT,
                        {"no finding at index ", shown, "; tessary_count_findings kept ", count});
        }
        const tessary::Finding& f = c.findings[index];
        finding->kind = static_cast<tessary_finding_kind>(f.kind);
        const std::optional<Property> p = tessary::findingProperty(f);
        finding->property = p ? static_cast<int>(*p) : 0;
        finding->in_input = f.inInput ? 1 : 0;
        finding->offset = f.offset;
        finding->length = f.length;
        return TESSARY_OK;
    });
}

const char* tessary_finding_kind_name(tessary_finding_kind kind) {
    switch (kind) {
        case TESSARY_FINDING_DROPPED_TEXT:
        case TESSARY_FINDING_KEYWORD_IN_PARENTHESES:
        case TESSARY_FINDING_UNBALANCED_CLAUSE:
        case TESSARY_FINDING_UNCLOSED_QUOTE_OR_COMMENT:
            // The names are views of string literals, so their data is NUL-terminated.
            return tessary::findingKindName(static_cast<tessary::FindingKind>(kind)).data();
    }
    return nullptr;
}

}  // extern "C"
