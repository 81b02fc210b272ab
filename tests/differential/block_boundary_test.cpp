#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <tessary/tessary.hpp>

#include "differential/against_reference.hpp"
#include "reference/plain_tessary.hpp"
#include "support/composer_state.hpp"

namespace tessary::testing {
namespace {

// The vector scans read sixty-four bytes at a time and carry open quotes from one block to the
// next; each piece below is moved across every position of two blocks by the filler before it,
// so that its keywords, quotes and terminators fall on, before and after each block boundary.
constexpr std::string_view kPieces[] = {
    "x FROM t WHERE a = 'it''s; WHERE' ORDER BY b",
    "x FROM [t; FROM] WHERE \"a [ b\" = 1; GROUP BY c",
    "x FROM t WHERE a IN ('a', \"b\", [c]) UNION SELECT y FROM u",
    "x FROM t WHERE o.OrderDate = 1 or Upper(p.Name) = 'WHERE' ;;; ORDER  BY z",
    "x FROM t WHERE a = 'unclosed FROM u WHERE b",
    "x FROM t WHERE WHEREVER = SELECTION AND FROMAGE = 1 GROUP\tBY g HAVING h PIVOT p",
    "x FROM t\r\nWHERE a=1\r\nGROUP BY b\r\nORDER BY c",
};

TEST(BlockBoundaries, EveryOffsetReadsAsTheReferenceDoes) {
    for (const std::string_view piece : kPieces) {
        for (std::size_t filler = 0; filler <= 130; ++filler) {
            const std::string text =
                "SELECT " + std::string(filler, 'a') + " " + std::string(piece);
            clsTessary ours;
            reference::PlainTessary plain;
            ours.SQLInputString(text);
            plain.SQLInputString(text);
            ASSERT_EQ(difference(stateOf(plain), stateOf(ours)), "") << literal(text);
        }
    }
}

// A clause's text loses the spaces before the next keyword, which are counted several at a time:
// clause texts of every length up to a few words, each followed by every number of spaces up to
// well past one count, and texts of spaces only, at the start of the statement and after it.
TEST(BlockBoundaries, SpacesBeforeAKeywordAreTrimmedAtEveryCount) {
    for (const std::size_t length : {0u, 1u, 2u, 7u, 8u, 9u, 15u, 16u, 17u, 40u}) {
        for (std::size_t spaces = 0; spaces <= 26; ++spaces) {
            const std::string text = std::string(length, 'x');
            const std::string gap(spaces, ' ');
            for (const std::string& statement :
                 {"SELECT " + text + gap + "FROM t" + gap + ";" + gap,
                  "SELECT a FROM " + text + gap + "\tWHERE " + gap + text + gap,
                  "UPDATE t SET " + gap + text + gap + "WHERE" + gap + "b"}) {
                clsTessary ours;
                reference::PlainTessary plain;
                ours.SQLInputString(statement);
                plain.SQLInputString(statement);
                ASSERT_EQ(difference(stateOf(plain), stateOf(ours)), "") << literal(statement);
            }
        }
    }
}

// A quoted literal longer than a block, closed in a later block or never.
TEST(BlockBoundaries, LongLiteralsAreSkippedWhole) {
    for (const std::size_t length : {60u, 64u, 65u, 127u, 128u, 129u, 1000u}) {
        for (const char quote : {'\'', '"', '['}) {
            const char close = quote == '[' ? ']' : quote;
            const std::string body(length, 'x');
            for (const std::string& text :
                 {"SELECT " + std::string(1, quote) + body + " FROM u " + close + " FROM t",
                  "SELECT " + std::string(1, quote) + body + " FROM t WHERE a"}) {
                clsTessary ours;
                reference::PlainTessary plain;
                ours.SQLInputString(text);
                plain.SQLInputString(text);
                ASSERT_EQ(difference(stateOf(plain), stateOf(ours)), "") << literal(text);
            }
        }
    }
}

// SQLSelect hides its word sixty-four positions at a time and copies the runs between the
// occurrences by chunks: select lists that hold the word densely, sparsely, inside quotes and in
// near misses, moved across every position of two blocks and repeated until the copies meet the
// ends of both texts. Each is read by a new composer and by one whose buffer for the reading
// holds the shorter reading of a single list, and so runs out of room on the way.
TEST(BlockBoundaries, SelectHidesItsWordAtEveryOffset) {
    constexpr std::string_view kLists[] = {
        "DISTINCT DISTINCT DISTINCT a, ",
        "DISTINCT o.Name, DISTINCT o.ID, ",
        "DISTINCTDISTINCT  DISTINC T DISTINCT\tDISTINCT  x, ",
        "distinct a, DISTINCTa, DDISTINCT b DISTINCT ",
        "[DISTINCT ] 'DISTINCT ' \"DISTINCT \" DISTINCT z, ",
    };
    const auto statement = [](std::size_t filler, std::string_view list, std::size_t copies) {
        std::string text = "SELECT " + std::string(filler, 'a') + " ";
        for (std::size_t k = 0; k < copies; ++k) text += list;
        return text + "DISTINCT b FROM t";
    };
    for (const std::string_view list : kLists) {
        for (const std::size_t copies : {1u, 3u, 40u}) {
            for (std::size_t filler = 0; filler <= 130; ++filler) {
                const std::string text = statement(filler, list, copies);
                reference::PlainTessary plain;
                plain.SQLInputString(text);
                clsTessary fresh;
                fresh.SQLInputString(text);
                ASSERT_EQ(difference(stateOf(plain), stateOf(fresh)), "") << literal(text);
                clsTessary reused;
                reused.SQLInputString(statement(filler, list, 1));
                ASSERT_FALSE(reused.SQLSelect().empty());
                reused.SQLInputString(text);
                ASSERT_EQ(difference(stateOf(plain), stateOf(reused)), "") << literal(text);
            }
        }
    }
    // A buffer with room to spare, then select lists without the word, or with it only after
    // many blocks.
    clsTessary c;
    c.SQLInputString(statement(0, kLists[1], 40));
    ASSERT_FALSE(c.SQLSelect().empty());
    for (const std::string& select :
         {std::string("DISTINCTa, distinct b"), std::string(500, 'x'),
          std::string(700, 'y') + " DISTINCT z", std::string(3000, 'w') + " DISTINCT DISTINCT v"}) {
        const std::string text = "SELECT " + select + " FROM t";
        reference::PlainTessary plain;
        plain.SQLInputString(text);
        c.SQLInputString(text);
        ASSERT_EQ(difference(stateOf(plain), stateOf(c)), "") << literal(text);
    }
}

// The braces of a shaped command are matched a block at a time, and blocks without quotes or
// braces are passed over whole: quotes and braces after a run of such blocks, at every offset
// of two blocks, including a closing brace that a quote hides or that never comes.
TEST(BlockBoundaries, ShapeBracesAtEveryOffset) {
    constexpr std::string_view kEnds[] = {
        "b FROM t} APPEND x",
        "'}' FROM t} APPEND x",
        "[a}b] {fn x} \"{\" FROM t} APPEND ({SELECT 1} RELATE a TO b)",
        "{d '2024'}} FROM t} APPEND x",
        "{fn {a} {b}} {{{c}}} {fn '}' {d}} FROM t} APPEND ({SELECT {x}} RELATE a TO b)",
        "}}} {{{{}}}}} FROM t",
        "'unclosed } FROM t",
        "b FROM t",
    };
    for (const std::string_view end : kEnds) {
        for (const std::size_t filler : {0u, 1u, 63u, 64u, 65u, 100u, 127u, 128u, 129u, 300u}) {
            for (std::size_t shift = 0; shift < 64; shift += 7) {
                const std::string text = "SHAPE {SELECT " + std::string(filler, 'a') + " " +
                                         std::string(shift, 'b') + " " + std::string(end);
                const auto read = [&text](auto& c) {
                    try {
                        c.SQLInputString(text);
                        return true;
                    } catch (const std::invalid_argument&) {
                        return false;
                    }
                };
                clsTessary ours;
                reference::PlainTessary plain;
                ASSERT_EQ(read(ours), read(plain)) << literal(text);
                ASSERT_EQ(difference(stateOf(plain), stateOf(ours)), "") << literal(text);
            }
        }
    }
}

// The structured split's runs on and across block boundaries: two-unit openers and closers
// ("--", "/*", "*/") split between blocks, dollar-quote tags that straddle one, parentheses that
// open in one block and close in another.
constexpr std::string_view kStructuredPieces[] = {
    "x FROM t -- WHERE a\nWHERE b /* ORDER BY */ ORDER BY c",
    "x FROM t /* a /* WHERE */ b */ WHERE c = $tag$ FROM ; $tag$ GROUP BY d",
    "x FROM t WHERE a IN (SELECT b FROM u WHERE (c)) ORDER BY $$ ) $$ e",
    "x FROM t WHERE x$y$ = $1 AND z = $a$ WHERE $b$ ORDER BY $a$ HAVING h",
    "x FROM t WHERE a = '/*' AND b = \"--\" AND c = [$$] ORDER BY d",
    "x FROM t WHERE a) = 1 /*/ UNION */ UNION (SELECT 1; ORDER BY 2",
    "x FROM t WHERE a -- unclosed comment to the end",
    "x FROM t WHERE /* unclosed FROM u WHERE b",
    "x FROM t WHERE $q$ unclosed ; ORDER BY",
    "x FROM t WHERE a - -b / *c ORDER BY d",
};

template <typename Composer>
void splitStructured(Composer& c, const std::string& text) {
    c.SQLStructured(kTrue);
    c.SQLInputString(text);
}

TEST(BlockBoundaries, StructuredEveryOffsetReadsAsTheReferenceDoes) {
    for (const std::string_view piece : kStructuredPieces) {
        for (std::size_t filler = 0; filler <= 130; ++filler) {
            for (const char* head : {"SELECT ", "WITH q AS (", "/* c */ SELECT "}) {
                const std::string text = head + std::string(filler, 'a') + " " + std::string(piece);
                clsTessary ours;
                reference::PlainTessary plain;
                splitStructured(ours, text);
                splitStructured(plain, text);
                ASSERT_EQ(difference(stateOf(plain), stateOf(ours)), "") << literal(text);
            }
        }
    }
}

// Comments, dollar quotes and parentheses longer than a block, closed in a later block or never.
TEST(BlockBoundaries, StructuredLongRunsAreSkippedWhole) {
    for (const std::size_t length : {60u, 63u, 64u, 65u, 127u, 128u, 129u, 1000u}) {
        const std::string body(length, 'x');
        const std::string stars(length, '*');
        for (const std::string& text : {
                 "SELECT -- " + body + " FROM u\n FROM t",
                 "SELECT /* " + body + " /* FROM */ u */ FROM t",
                 "SELECT /*" + stars + "/ FROM t",
                 "SELECT $t$" + body + "$t FROM u $t$ FROM t",
                 "SELECT $$" + body + " FROM t",
                 "SELECT (" + body + " FROM u) FROM t",
                 "SELECT " + std::string(length, '(') + " FROM u" + std::string(length, ')') +
                     " FROM t",
                 "SELECT " + std::string(length, ')') + " FROM t",
                 "SHAPE {SELECT a /* " + body + " } */ FROM t} APPEND x",
             }) {
            clsTessary ours;
            reference::PlainTessary plain;
            const auto oursThrows = [&] {
                try {
                    splitStructured(ours, text);
                    return false;
                } catch (const std::invalid_argument&) {
                    return true;
                }
            }();
            const auto plainThrows = [&] {
                try {
                    splitStructured(plain, text);
                    return false;
                } catch (const std::invalid_argument&) {
                    return true;
                }
            }();
            ASSERT_EQ(oursThrows, plainThrows) << literal(text);
            ASSERT_EQ(difference(stateOf(plain), stateOf(ours)), "") << literal(text);
        }
    }
}

// A block with many word starts has them tested in a loop of its own, where eight bytes stand
// after the block: keywords many to a block, followed by one space, other whitespace, a control
// byte or nothing, in either case, with words that begin as keywords do among them, moved across
// every position of two blocks and repeated so that the last ones fall near the end of the
// text, flat and by structure.
TEST(BlockBoundaries, BlocksDenseWithWordsReadAsTheReferenceDoes) {
    using namespace std::string_view_literals;
    constexpr std::string_view kDense[] = {
        "SELECT SELECT select SeLeCt "sv,
        "WHERE\tFROM\nGROUP BY ORDER\r\nBY HAVING\vUNION\fPIVOT "sv,
        "WHEREVER SELECTION FROMAGE UPDATED ORDERING GROUPS INSERTING PREFERENCES "sv,
        "PARAMETERS TRANSFORM PREFERENCE NOCONSOLE PLAIN NOWAIT PIVOT UNION "sv,
        "INSERT INTO UPDATE DELETE FROM a,FROM b,WHERE(GROUP  BY) ORDERBY "sv,
        "SELECT\x01"
        "FROM\0WHERE\x7FHAVING\xA0UNION x "sv,
    };
    for (const std::string_view piece : kDense) {
        for (std::size_t filler = 0; filler <= 130; ++filler) {
            for (const int copies : {1, 3, 9}) {
                std::string text = "SELECT " + std::string(filler, 'a') + " ";
                for (int i = 0; i < copies; ++i) text += piece;
                for (const bool structured : {false, true}) {
                    ASSERT_EQ(differenceFromReference(text, structured), "") << literal(text);
                }
            }
        }
    }
}

// The byte after a keyword's first word, of every value: whitespace makes it the keyword (of one
// word, or the first of two), anything else a longer word or a word with something after it,
// tested in the dense blocks' loop and, near the end of the text, one word at a time.
TEST(BlockBoundaries, EveryByteAfterAKeywordsFirstWordReadsAsTheReferenceDoes) {
    constexpr std::string_view kFirstWords[] = {"SELECT", "WHERE",  "GROUP",      "BY",
                                                "ORDER",  "HAVING", "PARAMETERS", "INSERT",
                                                "INTO",   "UNION",  "FROM"};
    for (unsigned byte = 0; byte < 256; ++byte) {
        std::string piece;
        for (const std::string_view word : kFirstWords) {
            piece += word;
            piece += static_cast<char>(byte);
        }
        // Every fifth offset in a block: the words of the piece stand at many offsets already.
        for (std::size_t filler = 0; filler < 64; filler += 5) {
            const std::string text = "SELECT " + std::string(filler, 'a') + " " + piece + piece;
            for (const bool structured : {false, true}) {
                ASSERT_EQ(differenceFromReference(text, structured), "") << literal(text);
            }
        }
    }
}

}  // namespace
}  // namespace tessary::testing
