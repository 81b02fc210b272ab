/*
 * Builds pseudo-random SQL-like texts, well-formed and broken, out of the word tables below.
 * Names, spelled keywords and quoted texts go into fragments, a body strings fragments together,
 * and statements and ordinary clause texts are made of bodies; the clause texts meant for a round
 * trip use pieces closed in themselves instead. Every choice draws from the one engine seeded in
 * the constructor, so adding, dropping or reordering a draw, or resizing a table, changes what a
 * seed yields from there on.
 */
#include "statement_generator.hpp"

#include <algorithm>
#include <array>

namespace tessary::testing {
namespace {

// Joins by appending: GCC 12 reports a false -Wrestrict for "literal" + std::string&& when
// optimising (its basic_string::insert path), so the generator never writes that form.
template <typename... Parts>
std::string concat(const Parts&... parts) {
    // The fold runs from the left, ((out += a) += b), so the parts land in argument order.
    std::string out;
    (out += ... += parts);
    return out;
}

// The order matters: plainStatement() walks the first 17 entries, PARAMETERS to PIVOT, as its
// table order, and reaches the rest only by a free draw. Entries may hold only capitals A to Z and
// spaces, because spelled() lowers letters by plain arithmetic.
constexpr std::array<std::string_view, 24> kKeywordWords{
    "PARAMETERS", "TRANSFORM",  "UPDATE",    "INSERT INTO", "DELETE", "SELECT",
    "FROM",       "PREFERENCE", "NOCONSOLE", "PLAIN",       "NOWAIT", "WHERE",
    "GROUP BY",   "HAVING",     "UNION",     "ORDER BY",    "PIVOT",  "SHAPE",
    "DISTINCT",   "INSERT",     "INTO",      "GROUP",       "ORDER",  "BY"};

// The single space is repeated to weight it: it comes up in 3 of 10 draws.
constexpr std::array<std::string_view, 10> kSpaces{" ",  " ",  " ",  "\t",   "\n",
                                                   "\v", "\f", "\r", "\r\n", "  "};

// Characters that make a following keyword the tail of a longer name, and some that do not.
constexpr std::array<std::string_view, 12> kGlueBefore{
    "last", "t.", "x_", "$", "!", "\xC3\xA9", "9", "Q", "(", "'", "]", "\xE2\x82\xAC"};
// The empty entry lets whatever is generated next touch the keyword directly.
constexpr std::array<std::string_view, 7> kGlueAfter{"S", "_x", "1", ";", "(", "", "\xC3\xA9"};

// Names that contain keywords without being keywords.
constexpr std::array<std::string_view, 18> kNames{"a",
                                                  "b",
                                                  "t",
                                                  "Customers",
                                                  "x_from",
                                                  "lastupdate",
                                                  "t.preference",
                                                  "$select",
                                                  "!where",
                                                  "selected",
                                                  "SELECTS",
                                                  "ReShape",
                                                  "\xC3\xA9t\xC3\xA9",
                                                  "\xE6\x97\xA5\xE6\x9C\xAC",
                                                  "n1",
                                                  "Orders",
                                                  "unionized",
                                                  "fromage"};

constexpr std::array<std::string_view, 14> kOperators{"=",  "<>", ",", "(",  ")",   "*",  "+",
                                                      ">=", "-",  "/", "||", "AND", "OR", "IN"};

// What may stand inside quotes: anything, keywords, terminators and braces above all.
constexpr std::array<std::string_view, 18> kQuotedBits{
    "SELECT ",    "from ",   "WHERE ", ";",        "{", "}", " ",      "x", "\n",
    "ORDER\tBY ", "NOWAIT ", "shape ", "\xC3\xA9", "[", "]", "UNION ", "'", "\""};

// What may stand inside comments and dollar quotes: other openers and closers above all.
constexpr std::array<std::string_view, 20> kOpaqueBits{
    "SELECT ", "from ", "WHERE ", ";",   "{", "}",  "(", ")",   "\n", "--",
    "/*",      "*/",    "$$",     "$a$", "'", "\"", "[", " x ", "*",  "/"};

// Dollar-quote tags, and texts that look like dollar quotes without being one.
constexpr std::array<std::string_view, 5> kTags{"", "a", "tag_1", "A", "_"};
constexpr std::array<std::string_view, 8> kDollarLookalikes{"$1",  "x$y$", "$",     "a$$",
                                                            "$1$", "$ $",  "t.$x$", "$-$"};

}  // namespace

std::string StatementGenerator::opaqueInside() {
    std::string out;
    for (auto n = below(5); n > 0; --n) out += pick(kOpaqueBits);
    return out;
}

// Reached only in structured mode. Some results are left open or unbalanced on purpose, so a
// caller can't rely on the text after a fragment lying outside a comment or quote.
std::string StatementGenerator::structureFragment() {
    switch (below(9)) {
        case 0: {
            std::string out = concat("--", opaqueInside());
            // A line comment's own line break can be missing: it then runs to the end.
            out.erase(std::remove(out.begin(), out.end(), '\n'), out.end());
            return chance(85) ? out + "\n" : out;
        }
        case 1: {
            std::string out = concat("/*", opaqueInside());
            if (chance(30)) out += concat("/*", opaqueInside(), "*/");
            return chance(92) ? out + "*/" : out;
        }
        case 2: {
            const std::string tag = concat("$", pick(kTags), "$");
            std::string out = tag + opaqueInside();
            if (chance(10)) return out;
            // One closer in ten is drawn afresh and usually differs from the opener, as in "$a$
            // ... $_$", which leaves the quote open; one time in five the draw gives the same tag
            // again.
            return out + (chance(90) ? tag : concat("$", pick(kTags), "$"));
        }
        case 3:
            return std::string(pick(kDollarLookalikes));
        case 4: {
            // Nesting, keywords inside.
            const auto depth = 1 + below(4);
            std::string out;
            // A depth of 2 gives, for example, "(SELECT a (FROM t " before the body and "))" after
            // it. The added parentheses balance, but the body between them may bring stray ones.
            for (auto d = depth; d > 0; --d) out += concat("(", keyword(), name(), " ");
            out += body();
            for (auto d = depth; d > 0; --d) out += ")";
            return out;
        }
        case 5:
            return chance(50) ? ")" : "(";
        case 6:
            // A single "-" or "/" between names, as in "a-b", must not be taken for the start of a
            // comment.
            return concat(name(), chance(50) ? "-" : "/", name());
        case 7:
            return concat("(", body(), chance(50) ? "" : ";", ")");
        default:
            // The white space that keyword() draws can itself hold a line feed, in which case the
            // comment ends before the one written here.
            return concat("-- ", keyword(), "\n");
    }
}

// The casing is drawn once for the word: 0 and 3 keep the capitals, 1 lowers every letter, 2
// tosses a coin for each letter. A space inside the word is varied too, so "GROUP BY" can become
// "group\tBY".
std::string StatementGenerator::spelled(std::string_view word) {
    const auto casing = below(4);
    std::string out;
    for (const char c : word) {
        if (c == ' ') {
            out += chance(70) ? std::string(" ") : whitespace();
            continue;
        }
        const bool lower = casing == 1 || (casing == 2 && chance(50));
        out += lower ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return out;
}

// About one keyword in twelve is glued to something in front, and as many have glue in place of
// the white space behind. Some glue makes it part of a longer name, as in "lastSELECT"; other
// glue, such as "(", leaves it a keyword.
std::string StatementGenerator::keyword() {
    std::string out;
    if (chance(8)) out += pick(kGlueBefore);
    out += spelled(pick(kKeywordWords));
    out += chance(8) ? std::string(pick(kGlueAfter)) : whitespace();
    return out;
}

// Never returns an empty text: it gives one table entry, or in 15 of 100 calls a run of two to
// five.
std::string StatementGenerator::whitespace() {
    if (chance(85)) return std::string(pick(kSpaces));
    std::string run;
    for (auto n = 2 + below(4); n > 0; --n) run += pick(kSpaces);
    return run;
}

std::string StatementGenerator::name() {
    return std::string(pick(kNames));
}

// With `closed` false only the final closer is left out, so the quote runs on into whatever text
// follows it.
std::string StatementGenerator::quotedText(bool closed) {
    static constexpr std::array<std::string_view, 3> kOpeners{"'", "\"", "["};
    const std::string_view opener = pick(kOpeners);
    const char closer = opener == "[" ? ']' : opener[0];
    std::string out(opener);
    for (auto n = below(5); n > 0; --n) {
        const std::string_view bit = pick(kQuotedBits);
        // A bracketed name ends at its first "]"; a doubled quote stays inside its literal.
        if (bit.find(closer) != std::string_view::npos) {
            // A bit holding the closer is never copied as it is, since it would end the quote
            // early. Inside '...' the bit "'" becomes "''", while inside [...] the bit "]" is
            // dropped.
            if (closer != ']') out += std::string(2, closer);
            continue;
        }
        out += bit;
        if (closer != ']' && chance(10)) out += std::string(2, closer);
    }
    if (closed) out += closer;
    return out;
}

std::string StatementGenerator::fragment() {
    // The flag is tested first so that flat mode makes no draw here; swapping the operands would
    // change the flat texts of every seed.
    if (structure_ && chance(35)) return structureFragment();
    switch (below(12)) {
        case 0:
        case 1:
            return name();
        case 2:
            return std::to_string(below(1000));
        case 3:
            return std::string(pick(kOperators));
        case 4:
            return quotedText(true);
        case 5:
            return keyword();
        case 6:
            return chance(50) ? "{" : "}";
        case 7:
            return ";";
        case 8:
            return concat("(", keyword(), name(), " ", keyword(), name(), ")");
        case 9:
            return concat("{", name(), "}");
        case 10:
            return whitespace();
        default:
            return name() + " " + std::string(pick(kOperators)) + " " + name();
    }
}

// Each of the one to four fragments is followed by white space, so a body is never empty and
// always ends in a one-byte white space character. clauseText() relies on both.
std::string StatementGenerator::body() {
    std::string out;
    for (auto n = 1 + below(4); n > 0; --n) {
        out += fragment();
        out += chance(80) ? std::string(" ") : whitespace();
    }
    return out;
}

std::string StatementGenerator::plainStatement() {
    std::string out;
    if (chance(10)) out += body();
    if (chance(20)) {
        for (auto n = 1 + below(8); n > 0; --n) out += chance(40) ? keyword() : fragment();
    } else {
        // Mostly in table order, which is how real statements read.
        std::size_t word = below(6);
        for (auto n = 1 + below(6); n > 0; --n) {
            // The index moves on by 1 to 4 before it is used: from 5, SELECT, a draw of 0 leads to
            // 6, FROM. Past 16, PIVOT, it wraps to the start. One time in five it jumps to any of
            // the 24 words instead, and the next step goes on from there.
            word = chance(80) ? (word + 1 + below(4)) % 17 : below(kKeywordWords.size());
            out += spelled(kKeywordWords[word]);
            out += whitespace();
            out += body();
        }
    }
    // The + 1 makes the end a possible position and keeps below() from dividing by zero. Positions
    // count bytes, so the open quote can land inside a word and turn all that follows into quoted
    // text.
    if (chance(4)) out.insert(below(out.size() + 1), quotedText(false));
    if (structure_ && chance(15)) out = structureFragment() + whitespace() + out;
    if (chance(50)) out += ";";
    // Drawn independently of the ";" above, so text can also follow the terminator.
    if (chance(10)) out += body();
    if (chance(15)) out += "  ";
    return out;
}

// Either brace is missing in 7 of 100 texts, independently of the other, and the word itself may
// be the near miss RESHAPE or SHAPES. The wrapper is therefore often, but not always, a valid one.
std::string StatementGenerator::shaped() {
    static constexpr std::array<std::string_view, 6> kShapeWords{"SHAPE", "shape",   "Shape",
                                                                 "SHAPE", "RESHAPE", "SHAPES"};
    static constexpr std::array<std::string_view, 5> kTails{
        " APPEND ({SELECT * FROM Orders} RELATE CustomerID TO CustomerID)", " append x", "",
        " APPEND ({SELECT '}' FROM u} AS c)", " APPEND x ; "};
    std::string out;
    if (chance(20)) out += whitespace();
    out += pick(kShapeWords);
    out += chance(90) ? whitespace() : "";
    if (chance(10)) out += name() + " ";
    if (chance(93)) out += "{";
    std::string inner = plainStatement();
    // A nested pair of braces and a quoted text, which may hold lone braces, make the first "}" an
    // unreliable sign of the wrapper's end.
    if (chance(30)) inner.insert(below(inner.size() + 1), concat("{", body(), "}"));
    if (chance(20)) inner.insert(below(inner.size() + 1), quotedText(true));
    out += inner;
    if (chance(93)) out += "}";
    out += pick(kTails);
    if (chance(40)) out += ";";
    return out;
}

std::string StatementGenerator::statement() {
    return chance(25) ? shaped() : plainStatement();
}

std::string StatementGenerator::clauseText() {
    if (chance(10)) return {};
    std::string out = chance(20) ? " " : "";
    out += body();
    // Drops one white space character, since body() always ends in one; that leaves about half the
    // texts without a trailing space, unless the body ended in a longer run.
    if (chance(50)) out.pop_back();
    return out;
}

// Joints go only between parts, and no part is empty or begins or ends with white space, so the
// result is never empty or padded. A new kind of part must keep to this and must not show a bare
// keyword or ";".
std::string StatementGenerator::safeClauseText() {
    static constexpr std::array<std::string_view, 7> kJoints{" ",  ", ",   " = ", "\t",
                                                             "\n", "\r\n", " + "};
    std::string out;
    for (auto n = 1 + below(4); n > 0; --n) {
        if (!out.empty()) out += pick(kJoints);
        switch (below(5)) {
            case 0:
                out += quotedText(true);
                break;
            case 1:
                out += std::to_string(below(100));
                break;
            case 2:
                out += concat("(", name(), ")");
                break;
            default:
                out += name();
        }
    }
    return out;
}

std::string StatementGenerator::safeStructuredClauseText() {
    // Each entry closes every parenthesis, comment and dollar quote it opens, so its keywords and
    // ";" stay hidden whatever comes after it.
    static constexpr std::array<std::string_view, 10> kHidden{
        "(SELECT a FROM t WHERE (b) ORDER BY c)",
        "/* FROM ; ) */",
        "/* a /* WHERE */ b */",
        "$$ WHERE ; ( $$",
        "$t$ ) FROM $$ $t$",
        "-- UNION ;\n",
        "x$y$",
        "$1",
        "LAG(x) OVER (ORDER BY y)",
        "a - b / c",
    };
    std::string out = safeClauseText();
    for (auto n = below(3); n > 0; --n) {
        // The separator is needed: a name directly followed by "$$ WHERE ; ( $$" would read like
        // the look-alike "a$$" and lay the WHERE bare.
        out += chance(50) ? " " : "\n";
        out += pick(kHidden);
        // The "--" entry ends in its line feed; a name after it keeps the text from ending in
        // white space.
        if (out.back() == '\n') out += name();
    }
    // When this comment is still open at the end of the text, the round-trip test expects the text
    // back with a line feed added.
    if (chance(25)) out += concat(" -- ", keyword(), name());
    return out;
}

}  // namespace tessary::testing
