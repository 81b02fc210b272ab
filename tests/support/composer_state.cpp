/*
 * Turns two recorded composer states into a readable list of what differs. The comparison walks
 * the properties, then the clause entries, then the shape state, and adds a line only where the
 * two values are unequal. Texts pass through the literal writer first, which keeps control and
 * non-ASCII bytes visible and each difference on one line.
 */
#include "composer_state.hpp"

#include <cctype>
#include <cstdio>

namespace tessary::testing {

std::string literal(std::string_view text) {
    std::string out = "\"";
    bool afterHex = false;
    for (const char c : text) {
        // Unsigned, because isxdigit is undefined for a negative char and %02X would print a
        // sign-extended value.
        const auto u = static_cast<unsigned char>(c);
        // A hex escape swallows every hex digit after it, so the literal is closed and reopened.
        if (afterHex && std::isxdigit(u)) out += "\"\"";
        // Only the character right after an escape matters: byte 0x01 then A gives "\x01""A",
        // while 0x01 then G stays in one literal.
        afterHex = false;
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\v':
                out += "\\v";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                if (u >= 0x20 && u < 0x7f) {
                    out += c;
                } else {
                    char hex[8];
                    std::snprintf(hex, sizeof hex, "\\x%02X", u);
                    out += hex;
                    afterHex = true;
                }
        }
    }
    return out + "\"";
}

std::string difference(const ComposerState<char>& expected, const ComposerState<char>& actual) {
    std::string out;
    const auto differs = [&out](std::string_view part, const std::string& want,
                                const std::string& got) {
        if (want != got) {
            out += std::string(part) + ": expected " + want + ", got " + got + "\n";
        }
    };
    for (const PropertyInfo& info : kProperties) {
        // Property numbers start at 1 and array slots at 0, the same mapping stateOf fills them
        // by.
        const auto at = static_cast<std::size_t>(info.property) - 1;
        if (isFlagProperty(info.property)) {
            differs(info.name, std::to_string(expected.flags[at]),
                    std::to_string(actual.flags[at]));
        } else {
            differs(info.name, literal(expected.texts[at]), literal(actual.texts[at]));
        }
    }
    if (expected.hasEntries && actual.hasEntries) {
        for (std::size_t row = 0; row < expected.entries.size(); ++row) {
            differs("entry " + std::string(keywordRow(static_cast<std::int32_t>(row + 1)).key),
                    literal(expected.entries[row]), literal(actual.entries[row]));
        }
    }
    // Any non-zero flag shows as true, so 1 and -1 agree here, while the flag properties above are
    // compared by number.
    const auto shown = [](Flag f) { return std::string(f != kFalse ? "true" : "false"); };
    differs("ShapeWrapped", shown(expected.shapeWrapped), shown(actual.shapeWrapped));
    differs("ShapeTail", literal(expected.shapeTail), literal(actual.shapeTail));
    return out;
}

}  // namespace tessary::testing
