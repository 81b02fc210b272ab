/*
 * Turns composer states and raw bytes into readable failure messages. Comparing two states yields
 * one line per mismatch, with text values escaped so that quotes and control bytes stay visible,
 * and an empty string when nothing differs, which is what the tests check for.
 */
#include "composer_state.hpp"

#include <cctype>
#include <cstdio>

namespace tessary::testing {

std::string literal(std::string_view text) {
    std::string out = "\"";
    bool afterHex = false;
    for (const char c : text) {
        // Unsigned, because isxdigit is undefined for most negative values and a sign-extended
        // byte would print as more than two hex digits.
        const auto u = static_cast<unsigned char>(c);
        // A hex escape swallows every hex digit after it, so the literal is closed and reopened.
        if (afterHex && std::isxdigit(u)) out += "\"\"";
        // Byte 0x01 followed by F comes out as \x01""F. The reopened literal has ended the escape,
        // so a further digit needs no split.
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
                    // Backslash, x, two digits and the terminator take five of the eight chars.
                    char hex[8];
                    std::snprintf(hex, sizeof hex, "\\x%02X", u);
                    out += hex;
                    afterHex = true;
                }
        }
    }
    return out + "\"";
}

std::string difference(const ComposerState& expected, const ComposerState& actual) {
    std::string out;
    for (int n = 1; n <= kPropertyCount; ++n) {
        // Property numbers count from 1, array slots from 0.
        const auto i = static_cast<std::size_t>(n - 1);
        if (expected.properties[i] == actual.properties[i]) continue;
        out += std::string(propertyName(*propertyFromNumber(n))) + ": expected " +
               literal(expected.properties[i]) + ", got " + literal(actual.properties[i]) + "\n";
    }
    if (expected.shapeWrapped != actual.shapeWrapped) {
        out += std::string("ShapeWrapped: expected ") + (expected.shapeWrapped ? "true" : "false") +
               ", got " + (actual.shapeWrapped ? "true" : "false") + "\n";
    }
    if (expected.shapeTail != actual.shapeTail) {
        out += "ShapeTail: expected " + literal(expected.shapeTail) + ", got " +
               literal(actual.shapeTail) + "\n";
    }
    return out;
}

}  // namespace tessary::testing
