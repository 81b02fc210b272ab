/* A client in plain C: proves the header is C and drives the library through it. */
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <tessary/tessary.h>

/* Both counters are file-wide because the test functions all report through check(). At the end
   main prints checks minus failures as passed and derives the exit status from failures. */
static int checks = 0;
static int failures = 0;

/* A failed check is printed and counted but does not stop the run, so one early failure can make
   later checks fail too, since they build on the same composer. */
static void check(int ok, const char* what) {
    ++checks;
    if (!ok) {
        fprintf(stderr, "FAILED: %s\n", what);
        ++failures;
    }
}

/* The order of the tests matters: memcmp runs only once the call has succeeded and the lengths
   agree, so it never reads past either text. Comparing by length instead of with strcmp lets a
   text hold NUL bytes. */
static int text_is(tessary_composer* c, const char* name, const char* expected, size_t length) {
    const char* data = NULL;
    size_t n = 0;
    return tessary_get_text(c, name, &data, &n) == TESSARY_OK && n == length &&
           memcmp(data, expected, n) == 0;
}

/* The literal must be a string literal or a char array, because sizeof of a pointer would give the
   pointer's size. The 1 taken off is the terminating NUL: "x = 1" has sizeof 6 and is compared
   over 5 bytes. */
#define TEXT_IS(c, name, literal) text_is((c), (name), (literal), sizeof(literal) - 1)

/* Each assignment counts as a check of its own, so the totals printed by main include the set-up
   steps. */
static void set_text(tessary_composer* c, const char* name, const char* text, size_t length) {
    check(tessary_set_text(c, name, text, length) == TESSARY_OK, tessary_last_error(c));
}

#define SET_TEXT(c, name, literal) set_text((c), (name), (literal), sizeof(literal) - 1)

/* Loading SQLInputString fills the clause properties, and writing one clause recomposes
   SQLOutputString from them. The lower-case "sqlwhere" shows that names are matched without regard
   to case. The statement left here, with x = 2, is what numbers_and_flags expects to find. */
static void splits_and_recomposes(tessary_composer* c) {
    SET_TEXT(c, "SQLInputString", "select * from t where x = 1");
    check(TEXT_IS(c, "SQLSelect", "*"), "SQLSelect of the loaded statement");
    check(TEXT_IS(c, "SQLFrom", "t"), "SQLFrom of the loaded statement");
    check(TEXT_IS(c, "SQLWhere", "x = 1"), "SQLWhere of the loaded statement");
    SET_TEXT(c, "sqlwhere", "x = 2");
    check(TEXT_IS(c, "SQLOutputString", "SELECT * FROM t WHERE x = 2;"), "edited statement");
}

/* Relies on the statement left by splits_and_recomposes. The same property is reached by name and
   by number: 11 is SQLPlain and 19 is SQLOutputString. The flag reads back as the 1 that was
   written, although other calls write -1. */
static void numbers_and_flags(tessary_composer* c) {
    const char* data = NULL;
    size_t n = 0;
    int16_t value = 0;
    check(tessary_set_flag_by_number(c, 11, 1) == TESSARY_OK, "SQLPlain set by number");
    check(tessary_get_flag(c, "SQLPlain", &value) == TESSARY_OK && value == 1,
          "SQLPlain keeps the value 1");
    /* strcmp and strlen need the returned text to end in a NUL, so this also checks that the
       terminator is there and that the reported length leaves it out. The two spaces after PLAIN
       are part of the expected output. */
    check(tessary_get_text_by_number(c, 19, &data, &n) == TESSARY_OK &&
              strcmp(data, "SELECT * FROM t PLAIN  WHERE x = 2;") == 0 && n == strlen(data),
          "output with the flag, by number");
    check(tessary_property_number("SQLPlain") == 11 &&
              strcmp(tessary_property_name(11), "SQLPlain") == 0 &&
              tessary_property_kind_of(11) == TESSARY_KIND_FLAG,
          "property table");
}

/* Each message is looked at right after the call that failed, before another call on the composer
   can replace it. */
static void errors(tessary_composer* c) {
    check(tessary_set_flag(c, "SQLWhere", -1) == TESSARY_WRONG_KIND, "flag write of a text");
    check(strstr(tessary_last_error(c), "SQLWhere") != NULL, "message names the property");
    /* A new statement also drops the PLAIN flag set earlier: the output expected below has no
       PLAIN in it. It is the known state that the refused SHAPE text must leave untouched. */
    SET_TEXT(c, "SQLInputString", "SELECT a FROM b");
    check(tessary_set_text(c, "SQLInputString", "SHAPE x", 7) == TESSARY_INVALID_ARGUMENT,
          "SHAPE without braces");
    check(strstr(tessary_last_error(c), "{") != NULL, "message names the missing brace");
    check(TEXT_IS(c, "SQLOutputString", "SELECT a FROM b;"), "refused input changed nothing");
    check(tessary_set_text(c, "SQLNope", "x", 1) == TESSARY_UNKNOWN_PROPERTY, "unknown name");
    check(tessary_get_flag(c, "SQLNoWait", NULL) == TESSARY_NULL_POINTER, "NULL out-parameter");
    check(tessary_set_text(NULL, "SQLWhere", "x", 1) == TESSARY_NULL_POINTER, "NULL composer");
}

/* Uses the SELECT a FROM b left by errors(). The NUL inside the quotes would cut the text short if
   any step measured it with strlen, and the lone 0xff would show up any conversion that expects
   valid UTF-8. */
static void bytes_pass_through(tessary_composer* c) {
    static const char where[] = "a = '\0\xff' AND b = 'Zo\xc3\xab'";
    static const char output[] = "SELECT a FROM b WHERE a = '\0\xff' AND b = 'Zo\xc3\xab';";
    set_text(c, "SQLWhere", where, sizeof where - 1);
    check(text_is(c, "SQLWhere", where, sizeof where - 1), "NUL and non-UTF-8 bytes kept");
    check(text_is(c, "SQLOutputString", output, sizeof output - 1), "and composed");
}

/* Here the split is flat, so the first SELECT, though inside the parentheses, starts the select
   list. "WITH q AS (" is bytes 0 to 10 and is dropped, SELECT is at 11, and the list "1) SELECT *"
   runs from 18 for 11 bytes with a ")" that nothing opens. */
static void findings(tessary_composer* c) {
    static const char statement[] = "WITH q AS (SELECT 1) SELECT * FROM q";
    tessary_finding f;
    size_t count = 0;
    const char* input = NULL;
    size_t n = 0;
    SET_TEXT(c, "SQLInputString", statement);
    check(tessary_count_findings(c, &count) == TESSARY_OK && count == 3, "three findings");
    check(tessary_get_finding(c, 0, &f) == TESSARY_OK && f.kind == TESSARY_FINDING_DROPPED_TEXT &&
              f.property == 0 && f.in_input && f.offset == 0 && f.length == 11,
          "the WITH header is dropped text");
    /* The length is compared first so that memcmp stays inside the input. */
    check(tessary_get_text(c, "SQLInputString", &input, &n) == TESSARY_OK && n > f.length &&
              memcmp(input + f.offset, "WITH q AS (", f.length) == 0,
          "the finding points into SQLInputString");
    check(tessary_get_finding(c, 1, &f) == TESSARY_OK &&
              f.kind == TESSARY_FINDING_KEYWORD_IN_PARENTHESES &&
              f.property == tessary_property_number("SQLSelect") && f.offset == 11 && f.length == 6,
          "SELECT inside the parentheses");
    check(tessary_get_finding(c, 2, &f) == TESSARY_OK &&
              f.kind == TESSARY_FINDING_UNBALANCED_CLAUSE && f.offset == 18 && f.length == 11 &&
              strcmp(tessary_finding_kind_name(f.kind), "unbalanced clause") == 0,
          "the select list does not balance");
    /* Valid indexes are 0 to 2. The length was 11 after the previous call, so reading 0 shows that
       a failed call clears the finding. */
    check(tessary_get_finding(c, 3, &f) == TESSARY_INVALID_ARGUMENT && f.length == 0,
          "no fourth finding");
    /* Replacing the select list removes two findings at once, as the keyword and the unbalanced
       text both belonged to the list that came from the input. */
    SET_TEXT(c, "SQLSelect", "1");
    check(tessary_count_findings(c, &count) == TESSARY_OK && count == 1, "one left after the fix");
}

/* SQLStructured is set before the statement is loaded and, unlike PLAIN, stays set across loads:
   the second statement below is still split by the structured rule. */
static void structured(tessary_composer* c) {
    static const char statement[] = "WITH q AS (SELECT 1) SELECT * FROM q -- last";
    tessary_finding f;
    size_t count = 0;
    int16_t value = 0;
    check(tessary_property_number("SQLPrefix") == 20 &&
              tessary_property_number("SQLStructured") == 21 &&
              tessary_property_kind_of(21) == TESSARY_KIND_FLAG && TESSARY_PROPERTY_COUNT == 21,
          "the split properties by name and number");
    check(tessary_set_flag_by_number(c, 21, -1) == TESSARY_OK &&
              tessary_get_flag(c, "SQLStructured", &value) == TESSARY_OK && value == -1,
          "SQLStructured set by number");
    SET_TEXT(c, "SQLInputString", statement);
    check(TEXT_IS(c, "SQLPrefix", "WITH q AS (SELECT 1)"), "the prefix is kept");
    check(TEXT_IS(c, "SQLSelect", "*"), "the sub-query stays whole");
    /* The statement ends inside a "--" comment, which runs to the next line feed. Without the
       added line feed the closing ";" would be part of the comment. */
    check(TEXT_IS(c, "SQLOutputString", "WITH q AS (SELECT 1) SELECT * FROM q -- last\n;"),
          "a line feed after the closing comment");
    /* The comment opens at byte 9, after "SELECT a ", and never closes, so the FROM behind it is
       not read as a keyword. */
    SET_TEXT(c, "SQLInputString", "SELECT a /* FROM t");
    check(tessary_count_findings(c, &count) == TESSARY_OK && count == 1 &&
              tessary_get_finding(c, 0, &f) == TESSARY_OK &&
              f.kind == TESSARY_FINDING_UNCLOSED_QUOTE_OR_COMMENT && f.offset == 9 &&
              strcmp(tessary_finding_kind_name(f.kind), "unclosed quote or comment") == 0,
          "an unclosed comment is a finding");
    check(tessary_set_flag(c, "SQLStructured", 0) == TESSARY_OK, "back to the flat split");
}

/* One composer goes through all the steps, and several of them start from the statement an earlier
   one left, so the calls cannot be reordered freely. */
int main(void) {
    tessary_composer* c = tessary_create();
    if (c == NULL) {
        fprintf(stderr, "FAILED: tessary_create\n");
        return 1;
    }
    splits_and_recomposes(c);
    numbers_and_flags(c);
    errors(c);
    bytes_pass_through(c);
    findings(c);
    structured(c);
    tessary_destroy(c);
    printf("C client, library %s\n%d passed, %d failed\n", tessary_version(), checks - failures,
           failures);
    /* A nonzero exit status is how a test runner learns that a check failed. */
    return failures == 0 ? 0 : 1;
}
