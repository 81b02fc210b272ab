"""Drives the tessary-compose program as a user or a host would, through argv, stdin and pipes."""

import json
import os
import pty
import subprocess
import sys
import unittest

PROGRAM = ""

PROPERTY_NAMES = [
    "SQLInputString", "SQLParameters", "SQLTransform", "SQLUpdate", "SQLInsertInto",
    "SQLDelete", "SQLSelect", "SQLFrom", "SQLPreference", "SQLNoconsole", "SQLPlain",
    "SQLNoWait", "SQLWhere", "SQLGroupBy", "SQLHaving", "SQLUnion", "SQLOrderBy", "SQLPivot",
    "SQLOutputString", "SQLPrefix", "SQLStructured",
]
FLAGS = {"SQLNoconsole", "SQLPlain", "SQLNoWait", "SQLStructured"}


def run(*args, stdin=b""):
    return subprocess.run([PROGRAM, *args], input=stdin, capture_output=True, timeout=60)


def run_lines(lines, *options):
    """Feeds JSON Lines (already encoded values or raw byte lines) to --jsonl."""
    encoded = [line if isinstance(line, bytes) else json.dumps(line).encode() for line in lines]
    result = run("--jsonl", *options, stdin=b"".join(line + b"\n" for line in encoded))
    answers = [json.loads(line) for line in result.stdout.decode().splitlines()]
    return result, answers


def clauses(answer):
    """The properties that differ from a fresh composer's."""
    return {name: value for name, value in answer.items()
            if name not in ("SQLInputString", "SQLOutputString", "error")
            and value not in ("", False)}


class PlainOutput(unittest.TestCase):
    def test_prints_non_empty_clauses_in_interface_order_then_output(self):
        cases = [
            ("select * from t where x = 1",
             "SQLSelect: *\nSQLFrom: t\nSQLWhere: x = 1\n"
             "SQLOutputString: SELECT * FROM t WHERE x = 1;\n"),
            ("SELECT * FROM t NOCONSOLE WHERE x = 1 ORDER BY a",
             "SQLSelect: *\nSQLFrom: t\nSQLNoconsole: true\nSQLWhere: x = 1\nSQLOrderBy: a\n"
             "SQLOutputString: SELECT * FROM t NOCONSOLE  WHERE x = 1 ORDER BY a;\n"),
            ("", "SQLOutputString: ;\n"),
        ]
        for statement, expected in cases:
            with self.subTest(statement=statement):
                result = run(statement)
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertEqual(result.stdout.decode(), expected)

    def test_statement_on_stdin_reads_like_the_argument(self):
        statement = "SELECT a FROM t WHERE b = 'x\ny' GROUP BY a"
        by_argument = run(statement)
        for ending in ("\n", "\r\n", "\n\n"):
            with self.subTest(ending=repr(ending)):
                by_stdin = run(stdin=(statement + ending).encode())
                self.assertEqual(by_stdin.returncode, 0, by_stdin.stderr)
                self.assertEqual(by_stdin.stdout, by_argument.stdout)

    def test_terminal_without_argument_shows_the_sample(self):
        controller, terminal = pty.openpty()
        try:
            result = subprocess.run([PROGRAM], stdin=terminal, capture_output=True, timeout=60)
        finally:
            os.close(controller)
            os.close(terminal)
        self.assertEqual(result.returncode, 0, result.stderr)
        lines = result.stdout.decode().splitlines()
        self.assertTrue(lines[-1].startswith("SQLOutputString: "), lines)
        self.assertGreaterEqual(len(lines) - 1, 4, "the sample should show several clauses")

    def test_rejected_statement_reports_on_stderr_with_status_1(self):
        for statement in ("SHAPE {SELECT a FROM t", "SHAPE SELECT a FROM t"):
            with self.subTest(statement=statement):
                result = run(statement)
                self.assertEqual(result.returncode, 1)
                self.assertEqual(result.stdout, b"")
                self.assertIn("SHAPE", result.stderr.decode())

    def test_double_dash_lets_a_statement_start_with_a_dash(self):
        result = run("--", "-- note\rSELECT a FROM t")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("SQLSelect: a\n", result.stdout.decode())


class JsonOutput(unittest.TestCase):
    def test_object_holds_the_21_properties_in_interface_order(self):
        result = run("--json", "select DISTINCT a from t noconsole  where x = 'é' order by a")
        self.assertEqual(result.returncode, 0, result.stderr)
        answer = json.loads(result.stdout)
        self.assertEqual(list(answer), PROPERTY_NAMES)
        for name in PROPERTY_NAMES:
            self.assertIsInstance(answer[name], bool if name in FLAGS else str, name)
        self.assertEqual(clauses(answer), {
            "SQLSelect": "a", "SQLFrom": "t", "SQLNoconsole": True, "SQLWhere": "x = 'é'",
            "SQLOrderBy": "a"})
        self.assertEqual(answer["SQLInputString"],
                         "select DISTINCT a from t noconsole  where x = 'é' order by a;")
        self.assertEqual(answer["SQLOutputString"],
                         "SELECT DISTINCT a FROM t NOCONSOLE  WHERE x = 'é' ORDER BY a;")

    def test_option_may_follow_the_statement(self):
        self.assertEqual(run("SELECT a FROM t", "--json").stdout,
                         run("--json", "SELECT a FROM t").stdout)

    def test_rejected_statement_adds_error_and_status_1(self):
        result = run("--json", "SHAPE {SELECT a FROM t")
        self.assertEqual(result.returncode, 1)
        answer = json.loads(result.stdout)
        self.assertEqual(list(answer), PROPERTY_NAMES + ["error"])
        self.assertIn("}", answer["error"])
        self.assertEqual(answer["SQLOutputString"], ";")
        self.assertIn(answer["error"], result.stderr.decode())


class JsonLines(unittest.TestCase):
    def test_string_line_answers_like_the_json_option(self):
        statements = ["SELECT * FROM t WHERE a = 'x;y'",
                      "SHAPE {SELECT * FROM Customers} APPEND ({SELECT * FROM Orders})",
                      "PARAMETERS [p] Text; SELECT * FROM t WHERE x = [p]"]
        result, answers = run_lines(statements)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(answers,
                         [json.loads(run("--json", statement).stdout) for statement in statements])

    def test_array_applies_pairs_in_order_to_one_composer(self):
        cases = [
            ([["SQLWhere", "x = 1"], ["SQLFrom", "t"], ["SQLSelect", "*"], ["SQLPlain", True]],
             {"SQLSelect": "*", "SQLFrom": "t", "SQLPlain": True, "SQLWhere": "x = 1"},
             "SELECT * FROM t PLAIN  WHERE x = 1;"),
            ([["SQLInputString", "SELECT a FROM t"], ["SQLFrom", "u"]],
             {"SQLSelect": "a", "SQLFrom": "u"}, "SELECT a FROM u;"),
            ([["SQLSelect", "*"], ["SQLOutputString", "abc;def"]], {"SQLSelect": "*"},
             "abc;def;"),
            ([["SQLNoWait", True], ["SQLNoWait", False]], {}, ";"),
            # Names match in any case, as automation matches them; answers use the exact names.
            ([["sqlwhere", "x"], ["SQLFROM", "t"], ["sqlNoWait", True]],
             {"SQLWhere": "x", "SQLFrom": "t", "SQLNoWait": True}, "FROM t NOWAIT  WHERE x;"),
            ([], {}, ";"),
        ]
        result, answers = run_lines([operations for operations, _, _ in cases])
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(len(answers), len(cases))
        for (operations, expected, output), answer in zip(cases, answers):
            with self.subTest(operations=operations):
                self.assertEqual(list(answer), PROPERTY_NAMES)
                self.assertEqual(clauses(answer), expected)
                self.assertEqual(answer["SQLOutputString"], output)

    def test_flag_takes_integers_that_fit_16_bits(self):
        values = [(5, True), (-1, True), (32767, True), (-32768, True), (0, False)]
        result, answers = run_lines([[["SQLNoWait", value]] for value, _ in values])
        self.assertEqual(result.returncode, 0, result.stderr)
        for (value, expected), answer in zip(values, answers):
            with self.subTest(value=value):
                self.assertNotIn("error", answer)
                self.assertIs(answer["SQLNoWait"], expected)
                self.assertEqual(answer["SQLOutputString"], "NOWAIT ;" if expected else ";")

    def test_failing_operation_adds_first_error_and_later_ones_still_run(self):
        cases = [
            ([["SQLInputString", "SHAPE {SELECT a"], ["SQLWhere", "x = 1"]], "}",
             {"SQLWhere": "x = 1"}),
            ([["SQLWhere", 3], ["SQLInputString", "SHAPE SELECT a"], ["SQLFrom", "t"]],
             "SQLWhere", {"SQLFrom": "t"}),
            ([["SQLPlain", 40000], ["SQLSelect", "a"]], "SQLPlain", {"SQLSelect": "a"}),
            ([["SQLPlain", 1.5]], "SQLPlain", {}),
            ([["SQLPlain", "yes"]], "SQLPlain", {}),
            ([["SQLSelect", None]], "SQLSelect", {}),
            ([["SQLInputString", True]], "SQLInputString", {}),
        ]
        result, answers = run_lines([operations for operations, _, _ in cases])
        self.assertEqual(result.returncode, 0, result.stderr)
        for (operations, mentioned, expected), answer in zip(cases, answers):
            with self.subTest(operations=operations):
                self.assertEqual(list(answer), PROPERTY_NAMES + ["error"])
                self.assertIn(mentioned, answer["error"])
                self.assertEqual(clauses(answer), expected)

    def test_rejected_input_leaves_the_composer_as_it_was(self):
        result, answers = run_lines([[["SQLInputString", "SELECT a FROM t"],
                                      ["SQLInputString", "SHAPE {SELECT b FROM u"]]])
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(answers[0]["SQLInputString"], "SELECT a FROM t;")
        self.assertEqual(answers[0]["SQLOutputString"], "SELECT a FROM t;")
        self.assertIn("error", answers[0])

    def test_blank_lines_are_skipped(self):
        result = run("--jsonl", stdin=b'\n"SELECT a FROM t"\n  \t\r\n"SELECT b FROM t"\r\n\n')
        self.assertEqual(result.returncode, 0, result.stderr)
        answers = [json.loads(line) for line in result.stdout.decode().splitlines()]
        self.assertEqual([answer["SQLSelect"] for answer in answers], ["a", "b"])

    def test_bad_line_stops_after_answering_the_earlier_lines(self):
        cases = [
            (b'{"SQLSelect": "a"', "not valid JSON"),
            (b"SELECT a FROM t", "not valid JSON"),
            (b'[["SQLWher", "x"]]', '"SQLWher"'),
            (b'[["sql where", "x"]]', '"sql where"'),
            (b'[["SQLSelect", "a"], ["SQLFROMS", "t"]]', '"SQLFROMS"'),
            (b'{"SQLSelect": "a"}', "array"),
            (b"42", "array"),
            (b'[["SQLSelect"]]', "pair"),
            (b'[["SQLSelect", "a", "b"]]', "pair"),
            (b'[[1, "a"]]', "pair"),
        ]
        for bad, mentioned in cases:
            with self.subTest(line=bad):
                result, answers = run_lines(["SELECT a FROM t", [["SQLFrom", "u"]], bad,
                                             "SELECT never FROM t"])
                self.assertEqual(result.returncode, 2)
                self.assertEqual([answer["SQLFrom"] for answer in answers], ["t", "u"])
                message = result.stderr.decode()
                self.assertIn("line 3", message)
                self.assertIn(mentioned, message)

    def test_thousands_of_lines_in_one_process(self):
        count = 5000
        lines = []
        for i in range(count):
            if i % 2:
                lines.append([["SQLSelect", f"c{i}"], ["SQLFrom", f"t{i}"],
                              ["SQLWhere", f"x = '{i};WHERE'"], ["SQLNoconsole", i % 3]])
            else:
                lines.append(f"select c{i} from t{i} where x = {i}")
        result, answers = run_lines(lines)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(len(answers), count)
        for i, answer in enumerate(answers):
            if i % 2:
                flag = "NOCONSOLE  " if i % 3 else ""
                expected = f"SELECT c{i} FROM t{i} {flag}WHERE x = '{i};WHERE';"
            else:
                expected = f"SELECT c{i} FROM t{i} WHERE x = {i};"
            self.assertEqual(answer["SQLOutputString"], expected, f"line {i + 1}")
            self.assertEqual(answer["SQLSelect"], f"c{i}", f"line {i + 1}")


class Utf8Input(unittest.TestCase):
    INVALID = [
        b"\x80",              # continuation byte without a lead
        b"\xc0\xaf",          # overlong "/"
        b"\xe0\x80\xaf",      # overlong, three bytes
        b"\xed\xa0\x80",      # UTF-16 surrogate
        b"\xf4\x90\x80\x80",  # above U+10FFFF
        b"\xf5\x80\x80\x80",  # lead byte that never occurs
        b"\xe2\x82",          # cut short
        b"\xe2\x82A",         # second byte fine, third not a continuation
    ]
    VALID = ["é", "€", "\uffff", "😀", "\U0010ffff"]

    def test_invalid_argument_is_rejected_with_status_2(self):
        for bad in self.INVALID:
            with self.subTest(bytes=bad):
                result = run(b"SELECT 'a" + bad + b"' FROM t")
                self.assertEqual(result.returncode, 2)
                self.assertEqual(result.stdout, b"")
                self.assertIn("UTF-8 (byte 10)", result.stderr.decode())

    def test_invalid_stdin_is_rejected_with_status_2(self):
        result = run(stdin=b"SELECT a FROM \xff")
        self.assertEqual(result.returncode, 2)
        self.assertIn("UTF-8", result.stderr.decode())

    def test_invalid_jsonl_line_stops_the_run(self):
        for bad in self.INVALID:
            with self.subTest(bytes=bad):
                result, answers = run_lines(["SELECT a FROM t", b'"SELECT ' + bad + b'"'])
                self.assertEqual(result.returncode, 2)
                self.assertEqual(len(answers), 1)
                self.assertIn("line 2", result.stderr.decode())
                self.assertIn("UTF-8", result.stderr.decode())

    def test_valid_text_passes_through_unchanged(self):
        for text in self.VALID:
            with self.subTest(text=text):
                statement = f"SELECT '{text}' FROM {text}"
                plain = run(statement)
                self.assertEqual(plain.returncode, 0, plain.stderr)
                self.assertIn(f"SQLSelect: '{text}'\n", plain.stdout.decode())
                answer = json.loads(run("--json", statement).stdout)
                self.assertEqual(answer["SQLFrom"], text)


WITH_HEADER = "WITH q AS (SELECT 1) SELECT * FROM q"
WITH_HEADER_OUTPUT = "SQLSelect: 1) SELECT *\nSQLFrom: q\nSQLOutputString: SELECT 1) SELECT * FROM q;\n"


class Check(unittest.TestCase):
    def test_text_mode_adds_one_line_per_finding_and_status_3(self):
        result = run("--check", WITH_HEADER)
        self.assertEqual(result.returncode, 3, result.stderr)
        self.assertEqual(result.stdout.decode(), WITH_HEADER_OUTPUT +
                         'Finding: dropped text at 0, length 11: "WITH q AS ("\n'
                         'Finding: keyword inside parentheses (SQLSelect) at 11, length 6: "SELECT"\n'
                         'Finding: unbalanced clause (SQLSelect) at 18, length 11: "1) SELECT *"\n')
        self.assertEqual(result.stderr, b"")

    def test_quoted_text_keeps_each_finding_on_one_line(self):
        result = run("--check", "SELECT a FROM t;\nDROP\tTABLE \"x\"")
        self.assertEqual(result.returncode, 3, result.stderr)
        self.assertEqual(result.stdout.decode().splitlines()[-1],
                         'Finding: dropped text at 17, length 14: "DROP\\tTABLE \\"x\\""')

    def test_without_check_or_without_findings_the_output_is_unchanged(self):
        result = run(WITH_HEADER)
        self.assertEqual((result.returncode, result.stdout.decode()), (0, WITH_HEADER_OUTPUT))
        self.assertNotIn("findings", json.loads(run("--json", WITH_HEADER).stdout))
        for statement in ("select * from t where x = 1", "SELECT a FROM (SELECT b FROM u)", ""):
            with self.subTest(statement=statement):
                checked = run("--check", statement)
                self.assertEqual(checked.returncode, 0, checked.stderr)
                self.assertEqual(checked.stdout, run(statement).stdout)

    def test_json_adds_the_findings_array(self):
        result = run("--json", "--check", "SELECT * FROM t WHERE y IN (SELECT 1 UNION SELECT 2)")
        self.assertEqual(result.returncode, 3, result.stderr)
        answer = json.loads(result.stdout)
        self.assertEqual(list(answer)[:21], PROPERTY_NAMES)
        self.assertEqual(answer["findings"], [
            {"kind": "unbalanced clause", "clause": "SQLWhere", "in": "SQLInputString",
             "offset": 22, "length": 14, "text": "y IN (SELECT 1"},
            {"kind": "keyword inside parentheses", "clause": "SQLUnion", "in": "SQLInputString",
             "offset": 37, "length": 5, "text": "UNION"},
            {"kind": "unbalanced clause", "clause": "SQLUnion", "in": "SQLInputString",
             "offset": 43, "length": 9, "text": "SELECT 2)"},
        ])
        clean = run("--json", "--check", "SELECT 1")
        self.assertEqual((clean.returncode, json.loads(clean.stdout)["findings"]), (0, []))

    def test_offsets_count_bytes_of_the_input(self):
        answer = json.loads(run("--json", "--check", "SELECT 'Zo\u00eb' FROM t; x\u00e9").stdout)
        [finding] = answer["findings"]
        self.assertEqual((finding["offset"], finding["length"], finding["text"]), (22, 3, "x\u00e9"))
        raw = answer["SQLInputString"].encode()
        self.assertEqual(raw[finding["offset"]:finding["offset"] + finding["length"]].decode(), "x\u00e9")

    def test_jsonl_marks_each_line_and_the_status_tells_whether_any_had_findings(self):
        doubtful = ["SELECT a FROM t; DROP TABLE x", WITH_HEADER]
        safe = ["select a from t", "SELECT * FROM t WHERE a IN (SELECT b FROM u)"]
        result, answers = run_lines(safe + doubtful + safe, "--check")
        self.assertEqual(result.returncode, 3, result.stderr)
        self.assertEqual([len(a["findings"]) for a in answers], [0, 0, 1, 3, 0, 0])
        result, answers = run_lines(safe, "--check")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual([a["findings"] for a in answers], [[], []])
        result, answers = run_lines(doubtful)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertTrue(all("findings" not in a for a in answers))

    def test_jsonl_clause_set_after_the_split_counts_in_its_own_text(self):
        result, [answer] = run_lines([[["SQLInputString", "SELECT a FROM t"], ["SQLWhere", "(x = 1"]]],
                                     "--check")
        self.assertEqual(result.returncode, 3, result.stderr)
        self.assertEqual(answer["findings"], [
            {"kind": "unbalanced clause", "clause": "SQLWhere", "in": "SQLWhere",
             "offset": 0, "length": 6, "text": "(x = 1"}])

    def test_failures_keep_their_own_status(self):
        rejected = run("--check", "SHAPE {SELECT a FROM t; x")
        self.assertEqual((rejected.returncode, rejected.stdout), (1, b""))
        result, answers = run_lines([WITH_HEADER, b"{not json"], "--check")
        self.assertEqual(result.returncode, 2)
        self.assertEqual(len(answers[0]["findings"]), 3)


class Structured(unittest.TestCase):
    STATEMENT = "WITH q AS (SELECT 1) SELECT a FROM q WHERE b IN (SELECT c FROM u) -- end"

    def test_text_mode_keeps_the_prefix_and_the_sub_query(self):
        result = run("--structured", self.STATEMENT)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stdout.decode(),
                         "SQLSelect: a\nSQLFrom: q\nSQLWhere: b IN (SELECT c FROM u) -- end\n"
                         "SQLPrefix: WITH q AS (SELECT 1)\nSQLStructured: true\n"
                         "SQLOutputString: WITH q AS (SELECT 1) SELECT a FROM q "
                         "WHERE b IN (SELECT c FROM u) -- end\n;\n")

    def test_without_the_option_the_split_is_flat(self):
        flat = json.loads(run("--json", self.STATEMENT).stdout)
        self.assertEqual(flat["SQLPrefix"], "")
        self.assertFalse(flat["SQLStructured"])
        self.assertEqual(flat["SQLSelect"], "1) SELECT a")

    def test_json_and_check_report_the_structured_split(self):
        result = run("--json", "--check", "--structured", "DROP x; " + self.STATEMENT)
        self.assertEqual(result.returncode, 3, result.stderr)
        answer = json.loads(result.stdout)
        self.assertEqual(list(answer)[:21], PROPERTY_NAMES)
        self.assertTrue(answer["SQLStructured"])
        self.assertEqual(answer["SQLPrefix"], "WITH q AS (SELECT 1)")
        self.assertEqual(answer["findings"], [
            {"kind": "dropped text", "clause": None, "in": "SQLInputString", "offset": 0,
             "length": 6, "text": "DROP x"}])

    def test_jsonl_starts_each_line_structured_and_a_line_may_set_it_by_name(self):
        lines = [self.STATEMENT,
                 [["SQLStructured", False], ["SQLInputString", self.STATEMENT]],
                 [["sqlstructured", 1], ["SQLPrefix", "WITH r AS (x)"], ["SQLSelect", "*"]]]
        result, answers = run_lines(lines, "--structured")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(answers[0]["SQLPrefix"], "WITH q AS (SELECT 1)")
        self.assertEqual(answers[1]["SQLPrefix"], "")
        self.assertFalse(answers[1]["SQLStructured"])
        self.assertEqual(answers[2]["SQLOutputString"], "WITH r AS (x) SELECT *;")
        _, unset = run_lines([[["SQLStructured", True], ["SQLInputString", self.STATEMENT]]])
        self.assertEqual(unset[0]["SQLPrefix"], "WITH q AS (SELECT 1)")

    def test_unclosed_comment_is_a_finding(self):
        result = run("--check", "--structured", "SELECT a /* FROM t")
        self.assertEqual(result.returncode, 3, result.stderr)
        self.assertIn('Finding: unclosed quote or comment (SQLSelect) at 9, length 10: '
                      '"/* FROM t;"', result.stdout.decode())


class Usage(unittest.TestCase):
    def test_help_explains_every_mode_and_exit_status(self):
        for option in ("--help", "-h"):
            with self.subTest(option=option):
                result = run(option)
                self.assertEqual(result.returncode, 0)
                text = result.stdout.decode()
                for topic in ("--json", "--jsonl", "stdin", "terminal", "UTF-8", "SHAPE",
                              "Exit status", "  0 ", "  1 ", "  2 ", "  3 ", "skipped", "--check",
                              "dropped text", "keyword inside parentheses", "unbalanced clause"):
                    self.assertIn(topic, text)

    def test_usage_errors_exit_with_status_2(self):
        cases = [
            (["--bogus"], "--bogus"),
            (["SELECT a", "FROM t"], "one STATEMENT"),
            (["--json", "--jsonl"], "cannot be combined"),
            (["--jsonl", "SELECT a FROM t"], "stdin"),
        ]
        for args, mentioned in cases:
            with self.subTest(args=args):
                result = run(*args)
                self.assertEqual(result.returncode, 2)
                self.assertEqual(result.stdout, b"")
                self.assertIn(mentioned, result.stderr.decode())
                self.assertIn("--help", result.stderr.decode())


if __name__ == "__main__":
    PROGRAM = sys.argv[1]
    unittest.main(argv=[sys.argv[0], *sys.argv[2:]], verbosity=2)
