#ifndef TESSARY_TESSARY_H
#define TESSARY_TESSARY_H

/*
 * C interface of the SQL clause composer, for C programs and for other languages' foreign
 * function interfaces.
 *
 * Texts are UTF-8 by convention and always travel with an explicit length in bytes. The
 * composer never validates or converts them: embedded NUL bytes and invalid UTF-8 pass through
 * unchanged.
 *
 * Property names are ASCII and NUL-terminated. They match without regard to ASCII case, as
 * automation hosts match them: "SQLWhere", "sqlwhere" and "SQLWHERE" are the same property.
 * Properties are also addressed by number, 1 to TESSARY_PROPERTY_COUNT: the names, numbers and
 * kinds are listed in <tessary/property_table.h> (SQLInputString is 1, SQLOutputString 19,
 * SQLPrefix 20, SQLStructured 21), and tessary_property_name and tessary_property_kind_of give
 * them at run time.
 *
 * The flags (SQLNoconsole, SQLPlain, SQLNoWait, SQLStructured) are 16-bit integers, 0 for false
 * and -1 for true; any value set is kept as given and any non-zero value counts as true. All
 * others are texts.
 *
 * Two modes of splitting. By default a statement assigned to SQLInputString is split flat: the
 * keywords are taken in table order wherever they stand outside quoted text, and nothing before
 * the first one is kept (SQLPrefix is then ""). With SQLStructured set, later assignments split
 * by structure: keywords and ";" count only outside parentheses and outside quoted text,
 * comments ("--" to the line feed, nesting slash-star comments) and dollar quotes ($$...$$,
 * $tag$...$tag$), and SQLPrefix keeps the text before the first clause keyword, e.g. the
 * "WITH q AS (SELECT 1)" of "WITH q AS (SELECT 1) SELECT * FROM q". Setting SQLStructured only
 * stores it: it changes nothing until the next statement is assigned, and keeps its value across
 * splits. In either mode composition writes a non-empty SQLPrefix and one space before the
 * clauses; in structured mode a text that ends inside a "--" comment is followed by a line
 * feed, so that what comes after it stays code.
 *
 * Every call that returns a status also records a message on its composer, read with
 * tessary_last_error. The library has no global state: composers share nothing, so separate
 * composers may be used on separate threads at once. One composer must not be used by two
 * threads at the same time, reads included.
 */

#include <stddef.h>
#include <stdint.h>

#include "export.h"
#include "property_table.h"

#ifdef __cplusplus
extern "C" {
#endif

/* 21: one for each line of the property table. */
#define TESSARY_PROPERTY_COUNT_ONE(name, number, kind, row, dispid) +1
#define TESSARY_PROPERTY_COUNT (0 TESSARY_PROPERTIES(TESSARY_PROPERTY_COUNT_ONE))

typedef struct tessary_composer tessary_composer;

typedef enum tessary_status {
    TESSARY_OK = 0,
    /* The composer refused the value, e.g. a SHAPE command without its "{" or matching "}",
       or a finding index past the count. */
    TESSARY_INVALID_ARGUMENT = 1,
    /* No property has this name or number. */
    TESSARY_UNKNOWN_PROPERTY = 2,
    /* A text call on a flag property, or a flag call on a text property. */
    TESSARY_WRONG_KIND = 3,
    /* A required pointer argument was NULL. */
    TESSARY_NULL_POINTER = 4,
    TESSARY_OUT_OF_MEMORY = 5,
    /* A failure the interface does not expect; the message tells what it was. */
    TESSARY_INTERNAL_ERROR = 6
} tessary_status;

typedef enum tessary_property_kind {
    TESSARY_KIND_NONE = 0,
    TESSARY_KIND_TEXT = 1,
    TESSARY_KIND_FLAG = 2
} tessary_property_kind;

/* The library's version, "major.minor.patch". */
TESSARY_API const char* tessary_version(void);

/* A fresh composer with every clause empty and every flag false; NULL when out of memory. */
TESSARY_API tessary_composer* tessary_create(void);
/* Accepts NULL. */
TESSARY_API void tessary_destroy(tessary_composer* composer);

/*
 * Reads a text property. On success *text points to *length bytes owned by the composer,
 * followed by a NUL byte that is not counted (the text itself may contain NUL bytes). They stay
 * valid until the next call on this composer other than tessary_last_error, or its destruction.
 * On failure *text is "" and *length is 0.
 */
TESSARY_API tessary_status tessary_get_text(tessary_composer* composer, const char* name,
                                            const char** text, size_t* length);
TESSARY_API tessary_status tessary_get_text_by_number(tessary_composer* composer, int number,
                                                      const char** text, size_t* length);

/*
 * Writes a text property; the composer copies the bytes. text may be NULL when length is 0.
 * Assigning SQLInputString splits the statement into clauses; a refused statement leaves the
 * composer exactly as it was.
 */
TESSARY_API tessary_status tessary_set_text(tessary_composer* composer, const char* name,
                                            const char* text, size_t length);
TESSARY_API tessary_status tessary_set_text_by_number(tessary_composer* composer, int number,
                                                      const char* text, size_t length);

/* Reads a flag property; on failure *value is 0. */
TESSARY_API tessary_status tessary_get_flag(tessary_composer* composer, const char* name,
                                            int16_t* value);
TESSARY_API tessary_status tessary_get_flag_by_number(tessary_composer* composer, int number,
                                                      int16_t* value);

TESSARY_API tessary_status tessary_set_flag(tessary_composer* composer, const char* name,
                                            int16_t value);
TESSARY_API tessary_status tessary_set_flag_by_number(tessary_composer* composer, int number,
                                                      int16_t value);

/*
 * The message of the composer's most recent call: "" after a success, otherwise what failed
 * and why. Valid until the next call on the composer. Never NULL, also for a NULL composer.
 */
TESSARY_API const char* tessary_last_error(const tessary_composer* composer);

/* A fixed description of a status; never NULL. */
TESSARY_API const char* tessary_status_text(tessary_status status);

/* The exact name of property 1 to TESSARY_PROPERTY_COUNT, or NULL. */
TESSARY_API const char* tessary_property_name(int number);
/* The number of the property with this name (ASCII case ignored), or 0. */
TESSARY_API int tessary_property_number(const char* name);
/* Whether a property number is a text or a flag; TESSARY_KIND_NONE when out of range. */
TESSARY_API tessary_property_kind tessary_property_kind_of(int number);

/*
 * Findings: where the split of SQLInputString lost or cut text. The flat split takes the keywords
 * in table order, skips quoted text but not parentheses, and keeps nothing before the first
 * keyword or after the terminator; the structured split keeps parentheses, comments and dollar
 * quotes whole and the text before the first keyword, but still drops an earlier statement and
 * the text after the terminator. Findings cost nothing until they are asked for.
 */
typedef enum tessary_finding_kind {
    /* Input that no clause text, keyword, flag or prefix keeps and that is more than white space
       and ";": text before the first keyword (flat), an earlier statement before the prefix
       (structured), text after the terminator, or between a flag and the next keyword. */
    TESSARY_FINDING_DROPPED_TEXT = 1,
    /* A clause starts at a keyword while a parenthesis opened before it is still open (flat
       only: the structured split does not count such a keyword). */
    TESSARY_FINDING_KEYWORD_IN_PARENTHESES = 2,
    /* A clause text, or SQLPrefix, whose parentheses do not balance. */
    TESSARY_FINDING_UNBALANCED_CLAUSE = 3,
    /* An opening quote or bracket (structured: also a comment or dollar quote) that runs to the
       end of the text; the offset is the opener's. */
    TESSARY_FINDING_UNCLOSED_QUOTE_OR_COMMENT = 4
} tessary_finding_kind;

typedef struct tessary_finding {
    tessary_finding_kind kind;
    /* The number of the property involved: a clause (2 to 18), SQLPrefix (20), or 0 for none. */
    int property;
    /* Non-zero when offset and length count bytes of SQLInputString. Zero when the clause's
       text was assigned after the split: they then count bytes of that property's text. */
    int in_input;
    size_t offset;
    size_t length;
} tessary_finding;

/*
 * Works out the findings of the composer as it now stands and keeps them on the composer,
 * replacing those kept before; *count gets their number (0 on failure). They describe the last
 * statement assigned to SQLInputString, and the clause texts as they are after any assignment
 * since. Count again after changing the composer: the kept findings do not follow changes.
 */
TESSARY_API tessary_status tessary_count_findings(tessary_composer* composer, size_t* count);
/*
 * Copies kept finding `index` (0 to count - 1) into *finding, in the order of the input;
 * findings in assigned clause texts come last. On failure *finding is all zero.
 */
TESSARY_API tessary_status tessary_get_finding(tessary_composer* composer, size_t index,
                                               tessary_finding* finding);
/* "dropped text", "keyword inside parentheses", "unbalanced clause" or "unclosed quote or
   comment"; NULL for another value. */
TESSARY_API const char* tessary_finding_kind_name(tessary_finding_kind kind);

#ifdef __cplusplus
}
#endif

#endif
