"""Findings count in code points of a str, whatever the characters before them take in UTF-8."""

import pytest

import tessary

# Each has findings after characters of one, two, three and four bytes in UTF-8.
STATEMENTS = [
    "WITH q AS (SELECT 1) SELECT * FROM q WHERE (a = 1",
    "WITH é AS (SELECT 'ü') SELECT * FROM é WHERE (a = 'ß'",
    "WITH 表 AS (SELECT '名前') SELECT * FROM 表 WHERE (a = '東京'",
    "WITH 😀 AS (SELECT '𝔘𝔫𝔦') SELECT * FROM 😀 WHERE (a = '𠜎'; DROP 😀",
    "SELECT '😀', (b FROM t WHERE 'é' = 1; 𠜎 tail",
    "SELECT x\ud800y FROM t WHERE (z\udfff",
    "SELECT a FROM t WHERE b = '😀 unclosed",
    "SELECT [é FROM t",
]


@pytest.mark.parametrize("structured", [False, True])
@pytest.mark.parametrize("statement", STATEMENTS)
def test_offsets_index_the_input_str(statement, structured):
    q = tessary.Statement(statement, structured=structured)
    assert q.findings, "each statement has findings in either mode"
    for f in q.findings:
        source = q.input if f.in_input else q[f.clause]
        assert source[f.offset:f.offset + f.length] == f.text
        assert f.length == len(f.text) > 0


def test_code_points_not_bytes():
    q = tessary.Statement("SELECT '😀😀' FROM t; DROP x", structured=False)
    [dropped] = q.findings
    assert (dropped.kind, dropped.offset, dropped.length, dropped.text) == \
        ("dropped text", 20, 6, "DROP x")
    # The composer counts bytes of UTF-8, where the two emoji take eight.
    assert q.input.encode().index(b"DROP") == 26


def test_an_unclosed_quote_or_comment_is_found_at_its_opener():
    for text, opener, structured in [("SELECT '😀', 'é FROM t", "'é", False),
                                     ("SELECT '😀', a /* 𠜎 FROM t", "/*", True),
                                     ("SELECT 'ü' FROM t WHERE $x$ 😀", "$x$", True)]:
        q = tessary.Statement(text, structured=structured)
        [unclosed] = [f for f in q.findings if f.kind == "unclosed quote or comment"]
        assert unclosed.offset == q.input.index(opener)
        assert q.input[unclosed.offset:unclosed.offset + unclosed.length] == unclosed.text


@pytest.mark.parametrize("structured", [False, True])
def test_an_assigned_clause_is_counted_in_its_own_text(structured):
    q = tessary.Statement("SELECT a FROM t WHERE b = 1", structured=structured)
    for attribute, text in [("where", "'😀' = (é"), ("select", "DISTINCT 𠜎, (x")]:
        setattr(q, attribute, text)
    found = {f.clause: f for f in q.findings}
    for name, text in [("SQLWhere", "'😀' = (é"), ("SQLSelect", "DISTINCT 𠜎, (x")]:
        f = found[name]
        assert (f.kind, f.in_input) == ("unbalanced clause", False)
        assert text[f.offset:f.offset + f.length] == f.text == text


def test_a_finding_names_its_clause_and_compares_by_value():
    q = tessary.Statement("SELECT * FROM t WHERE y IN (SELECT 1 UNION SELECT 2)",
                          structured=False)
    assert {f.clause for f in q.findings} >= {"SQLWhere", "SQLUnion"}
    assert q.findings == tessary.Statement(q.input, structured=False).findings
    f = q.findings[0]
    same = tessary.Finding(kind=f.kind, clause=f.clause, offset=f.offset, length=f.length,
                           text=f.text, in_input=f.in_input)
    assert same == f
    assert tessary.Finding(kind=f.kind, clause=f.clause, offset=f.offset + 1, length=f.length,
                           text=f.text, in_input=f.in_input) != f
    assert repr(f).startswith("tessary.Finding(kind=")


def test_lone_surrogates_come_back_as_they_went_in():
    text = "SELECT x\ud800 FROM t\udfff WHERE \udbff\udc00 = 1"
    q = tessary.Statement(text)
    assert q.select == "x\ud800"
    assert q.from_ == "t\udfff"
    assert q.where == "\udbff\udc00 = 1"
    q.where = "\ud83d"
    assert q.output == "SELECT x\ud800 FROM t\udfff WHERE \ud83d;"
