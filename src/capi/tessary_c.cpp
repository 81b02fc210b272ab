#include <tessary/tessary.h>

#include <exception>
#include <initializer_list>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tessary/properties.hpp>

#include "composer_handle.hpp"

namespace {

using tessary::Property;

enum class Kind { Text, Flag };

tessary_status fail(tessary_composer& c, tessary_status status,
                    std::initializer_list<std::string_view> message) noexcept {
    c.error.set(message);
    return status;
}

tessary_status lookup(tessary_composer& c, const char* name, Property& found) {
    if (name == nullptr) return fail(c, TESSARY_NULL_POINTER, {"the property name is NULL"});
    const std::optional<Property> p = tessary::propertyFromName(name);
    if (!p) return fail(c, TESSARY_UNKNOWN_PROPERTY, {"no property is named \"", name, "\""});
    found = *p;
    return TESSARY_OK;
}

tessary_status lookup(tessary_composer& c, int number, Property& found) {
    const std::optional<Property> p = tessary::propertyFromNumber(number);
    if (!p) {
        const std::string shown = std::to_string(number);
        const std::string last = std::to_string(tessary::kPropertyCount);
        return fail(c, TESSARY_UNKNOWN_PROPERTY,
                    {"no property has number ", shown, "; they are numbered 1 to ", last});
    }
    found = *p;
    return TESSARY_OK;
}

template <typename Key>
tessary_status find(tessary_composer& c, Key key, Kind wanted, Property& found) {
    if (const tessary_status s = lookup(c, key, found); s != TESSARY_OK) return s;
    const bool isFlag = tessary::isFlagProperty(found);
    if (isFlag == (wanted == Kind::Flag)) return TESSARY_OK;
    return fail(c, TESSARY_WRONG_KIND,
                {tessary::propertyName(found),
                 isFlag ? " is a flag: use tessary_get_flag and tessary_set_flag"
                        : " is a text: use tessary_get_text and tessary_set_text"});
}

// No exception may cross into C: every one becomes a status with its message on the composer.
template <typename Body>
tessary_status guarded(tessary_composer* composer, Body body) noexcept {
    if (composer == nullptr) return TESSARY_NULL_POINTER;
    tessary_composer& c = *composer;
    c.error.clear();
    try {
        return body(c);
    } catch (const std::bad_alloc&) {
        return fail(c, TESSARY_OUT_OF_MEMORY, {"out of memory"});
    } catch (const std::exception& e) {
        return fail(c, TESSARY_INTERNAL_ERROR, {e.what()});
    } catch (...) {
        return fail(c, TESSARY_INTERNAL_ERROR, {"unexpected failure"});
    }
}

template <typename Key>
tessary_status getText(tessary_composer* composer, Key key, const char** text, size_t* length) {
    if (text != nullptr) *text = "";
    if (length != nullptr) *length = 0;
    return guarded(composer, [&](tessary_composer& c) {
        if (text == nullptr || length == nullptr) {
            return fail(c, TESSARY_NULL_POINTER, {"the text or length out-parameter is NULL"});
        }
        Property p{};
        if (const tessary_status s = find(c, key, Kind::Text, p); s != TESSARY_OK) return s;
        const std::string& value = tessary::getText(c.composer, p);
        *text = value.c_str();
        *length = value.size();
        return TESSARY_OK;
    });
}

template <typename Key>
tessary_status setText(tessary_composer* composer, Key key, const char* text, size_t length) {
    return guarded(composer, [&](tessary_composer& c) {
        if (text == nullptr && length != 0) {
            return fail(c, TESSARY_NULL_POINTER, {"the text is NULL but its length is not 0"});
        }
        Property p{};
        if (const tessary_status s = find(c, key, Kind::Text, p); s != TESSARY_OK) return s;
        try {
            tessary::setText(c.composer, p, std::string_view(text, length));
        } catch (const std::invalid_argument& e) {
            return fail(c, TESSARY_INVALID_ARGUMENT, {tessary::propertyName(p), ": ", e.what()});
        }
        return TESSARY_OK;
    });
}

template <typename Key>
tessary_status getFlag(tessary_composer* composer, Key key, int16_t* value) {
    if (value != nullptr) *value = 0;
    return guarded(composer, [&](tessary_composer& c) {
        if (value == nullptr)
            return fail(c, TESSARY_NULL_POINTER, {"the value out-parameter is NULL"});
        Property p{};
        if (const tessary_status s = find(c, key, Kind::Flag, p); s != TESSARY_OK) return s;
        *value = tessary::getFlag(c.composer, p);
        return TESSARY_OK;
    });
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
    if (name == nullptr) return 0;
    const std::optional<Property> p = tessary::propertyFromName(name);
    return p ? static_cast<int>(*p) : 0;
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
