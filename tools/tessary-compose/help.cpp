/*
 * Holds the whole usage text of the command line tool as one constant, so that options, JSON
 * shapes and exit statuses are described in a single place. Nothing is built at run time: the one
 * function hands back a view of the literal. The text restates behaviour that lives in other code,
 * such as the lines of printFindings and the objects of findingsJson, and no compile-time check
 * ties them together, so a change there needs the matching edit here.
 */
#include "help.hpp"

namespace tessary::cli {

// The view points at a string literal, which lives as long as the program, so a caller may keep it
// and has nothing to free. Its length is found by searching for the terminating NUL, so a NUL
// inside the text would cut it short there. The text already ends in a line break, so it can be
// printed as it is.
std::string_view helpText() {
    // The delimiter word is needed because the text holds a closing parenthesis followed by a
    // quote, as in "WITH q AS (SELECT 1)", where a raw string without one would end. Quotes and
    // backslashes stand for themselves, and each line break and leading space is part of the
    // output, so the layout here is the layout on screen and a C++ comment inside would be
    // printed. The first line follows the opening parenthesis directly, since a break there would
    // print an empty line. The statuses listed last must match ExitCode: 0 Ok, 1 OperationFailed,
    // 2 BadInput, 3 Findings.
    return R"help(Usage: tessary-compose [--check] [--structured] [--json] [--] [STATEMENT]
       tessary-compose [--check] [--structured] --jsonl
       tessary-compose --help

Takes an SQL statement apart into its clauses and puts it back together.

  tessary-compose STATEMENT
      Assigns STATEMENT to SQLInputString and prints every non-empty clause
      property as "Name: value" (flags as "true"), in interface order, then
      "SQLOutputString: ..." with the recomposed statement.
      Without STATEMENT the statement is read from stdin (trailing line
      breaks are dropped); when stdin is a terminal, a built-in sample
      statement is used instead.

  --json
      Prints one JSON object instead: the 21 properties in interface order,
      SQLInputString first, then the clauses, SQLOutputString, SQLPrefix and
      SQLStructured, texts as strings and the flags SQLNoconsole, SQLPlain,
      SQLNoWait and SQLStructured as booleans. When the statement is
      rejected, the object (of the unchanged composer) also has
      "error": "message".

  --jsonl
      Reads JSON Lines on stdin and answers each line with one line on
      stdout. A line is either
        - a JSON string: assigned to SQLInputString of a fresh composer, or
        - a JSON array of [PropertyName, value] pairs, applied in order to
          one fresh composer, e.g.
            [["SQLSelect", "*"], ["SQLFrom", "t"], ["SQLNoWait", true]]
          Text properties take strings (SQLInputString and SQLOutputString
          included); flags take true, false or an integer from -32768 to
          32767, which is stored as given (non-zero counts as true).
      The answer is the JSON object of the 21 properties after all the
      operations. When an operation fails (a rejected statement, or a value
      of the wrong type), the object also has "error" with the first
      failure's message; the operations after it still run, and the exit
      status is not affected.
      Lines holding only whitespace are skipped. A line that is not valid
      JSON, is neither a string nor an array of pairs, or names an unknown
      property stops the run: the lines before it have been answered, the
      message on stderr gives its line number, and the exit status is 2.
      Property names match without regard to case ("sqlwhere" is SQLWhere);
      the answers use the exact names.

  --structured
      Sets SQLStructured before each statement (each --jsonl line starts
      with it set; a line may set it again by name). The split then keeps
      sub-queries, comments ("--" to the line end, /* ... */ nesting) and
      dollar quotes ($$ ... $$, $tag$ ... $tag$) whole: keywords and ";"
      count only outside them and outside parentheses; and the text before
      the first clause keyword is kept as SQLPrefix, e.g. the
      "WITH q AS (SELECT 1)" of "WITH q AS (SELECT 1) SELECT * FROM q".
      Without it the split is flat, exactly as it has always been.

  --check
      Also reports where the split loses or cuts text. The flat split takes
      the keywords in table order, skips quoted text but not parentheses,
      and keeps nothing before the first keyword or after the terminator;
      the structured split still drops an earlier statement before the
      prefix and the text after the terminator. Each finding is one of
        dropped text                input that no clause, keyword, flag or
                                    prefix keeps (white space and ";" aside)
        keyword inside parentheses  a clause starts at a keyword while a
                                    "(" before it is still open (flat only)
        unbalanced clause           a clause text, or the prefix, whose
                                    parentheses do not balance
        unclosed quote or comment   a quote or bracket (structured: also a
                                    /* comment or a dollar quote) that runs
                                    to the end of the text
      In text mode each finding is one line after SQLOutputString:
        Finding: KIND (CLAUSE) at OFFSET, length LENGTH: "TEXT"
      with the clause (SQLPrefix for the prefix) only where there is one and
      TEXT JSON-quoted; OFFSET and LENGTH count bytes of SQLInputString (for
      a SHAPE command, the inner command), or, marked "in its assigned
      text", of a clause text or prefix set by an operation after the split. --json and --jsonl answers get
      "findings": an array of {"kind", "clause" (null when none), "in" (the
      property whose bytes OFFSET and LENGTH count), "offset", "length",
      "text"}. When there is any finding (in any line, for --jsonl), the
      exit status is 3. Without --check nothing of this is printed.

  --    Ends the options, for a statement that starts with "-".
  -h, --help
        Shows this text.

All texts are UTF-8; input that is not valid UTF-8 is rejected.

Exit status:
  0  success
  1  the statement was rejected (for example a SHAPE command without its
     "{" or its matching "}"); the message is on stderr
  2  usage error, invalid UTF-8, or an invalid --jsonl line
  3  with --check: at least one finding, and no other failure
)help";
}

}  // namespace tessary::cli
