"""The case table in both modes, through every way the Python API offers, against the C++
composer's answers."""

import pytest

import tessary
from cases import EDITS, STATEMENTS
from support import NAMES, code_points, snapshot

ATTRIBUTE = {name: attribute for attribute, name, _ in tessary.PROPERTIES}
STATEMENT_PROPERTIES = {"SQLInputString", "SQLOutputString"}
SETTINGS = {"SQLStructured"}

RUNS = [(structured, statement, edits)
        for structured in (False, True) for statement in STATEMENTS for edits in EDITS]


def apply(structured, statement, edits, by_attribute):
    """The run through the Python API; the messages of the statements it refused."""
    errors = []
    q = tessary.Statement(structured=structured)
    for name, value in [("SQLInputString", statement), *edits]:
        try:
            if by_attribute:
                setattr(q, ATTRIBUTE[name], value)
            else:
                q[name] = value
        except tessary.Error as error:
            errors.append(str(error))
    return q, errors


def expected_findings(answer, edits):
    """The C++ composer's findings, counted in code points of the text each counts in."""
    assigned = dict(edits)
    found = []
    for f in answer["findings"]:
        source = answer["SQLInputString"] if f["in"] == "SQLInputString" else assigned[f["in"]]
        offset = code_points(source, f["offset"])
        length = code_points(source, f["offset"] + f["length"]) - offset
        found.append(tessary.Finding(kind=f["kind"], clause=f["clause"] or None, offset=offset,
                                     length=length, text=f["text"],
                                     in_input=f["in"] == "SQLInputString"))
    return found


@pytest.fixture(scope="module")
def answers(composer):
    requests = [[("SQLStructured", structured), ("SQLInputString", statement), *edits]
                for structured, statement, edits in RUNS]
    return composer.answers(requests)


@pytest.mark.parametrize("index", range(len(RUNS)))
def test_agrees_with_the_cpp_composer(index, answers):
    structured, statement, edits = RUNS[index]
    answer = answers[index]
    q, errors = apply(structured, statement, edits, by_attribute=index % 2 == 0)

    assert {name: q[name] for name in NAMES} == {name: answer[name] for name in NAMES}
    assert errors[:1] == ([answer["error"]] if "error" in answer else [])
    assert q.findings == expected_findings(answer, edits)
    assert str(q) == answer["SQLOutputString"]
    for attribute, name, kind in tessary.PROPERTIES:
        value = getattr(q, attribute)
        assert type(value) is (bool if kind == "flag" else str)
        assert value == answer[name]

    clauses = {name: answer[name] for name in NAMES
               if name not in STATEMENT_PROPERTIES | SETTINGS and answer[name]}
    assert q.clauses() == clauses
    assert list(q.clauses()) == [name for name in NAMES if name in clauses]
    for name, value in clauses.items():
        shown = f"{ATTRIBUTE[name]}={value!r}"
        assert shown in repr(q)
    assert repr(q).startswith("<tessary.Statement")


@pytest.mark.parametrize("structured", [False, True])
def test_split_and_the_constructor_agree_with_a_stepwise_split(structured, answers):
    for index, (mode, statement, edits) in enumerate(RUNS):
        if mode != structured or edits or "error" in answers[index]:
            continue
        answer = answers[index]
        expected = {name: answer[name] for name in NAMES
                    if name not in STATEMENT_PROPERTIES | SETTINGS and answer[name]}
        assert tessary.split(statement, structured=structured) == expected
        q = tessary.Statement(statement, structured=structured)
        assert {name: q[name] for name in NAMES} == {name: answer[name] for name in NAMES}


def test_structured_is_the_default():
    assert tessary.Statement().structured is True
    assert tessary.Statement("SELECT a FROM t").structured is True
    assert tessary.Statement(structured=False).structured is False
    statement = "WITH q AS (SELECT 1) SELECT * FROM q"
    assert tessary.split(statement) == tessary.split(statement, structured=True)
    assert tessary.Statement(statement).clauses() == \
        tessary.Statement(statement, structured=True).clauses()


class Text(str):
    """A str of a class of its own, which a statement takes as any str."""


# Usual calls, which the class's constructor slot serves itself, and all the others, which it
# passes to the bound __init__.
CONSTRUCTOR_CALLS = [
    ((), {}), ((None,), {}), (("SELECT a FROM t WHERE (b = 1; x",), {}),
    (("SELECT a FROM t WHERE (b = 1; x",), {"structured": False}),
    ((), {"text": "SELECT a FROM t WHERE (b = 1; x", "structured": False}),
    ((), {"structured": False, "text": "SELECT 'é' FROM t"}), ((), {"text": None}),
    ((Text("SELECT a FROM t"),), {"structured": True}), (("SHAPE {SELECT a FROM t} APPEND x",), {}),
    (("SHAPE x",), {}), ((b"SELECT a FROM t",), {}), ((1,), {"structured": False}),
    (("SELECT a", "FROM t"), {}), (("SELECT a",), {"text": "SELECT b"}), ((), {"structured": 0}),
    ((), {"structured": None}), ((), {"structured": "yes"}), ((), {"Text": "SELECT a"}),
    ((), {"structured": True, "other": 1}), (("SELECT a", False), {}),
]


def test_every_call_of_the_constructor_does_what_the_bound_init_does():
    def outcome(make):
        try:
            return snapshot(make())
        except (TypeError, ValueError) as error:
            return type(error), str(error)

    def through_init(args, kwargs):
        q = tessary.Statement.__new__(tessary.Statement)
        q.__init__(*args, **kwargs)
        return q

    for args, kwargs in CONSTRUCTOR_CALLS:
        assert outcome(lambda: tessary.Statement(*args, **kwargs)) == \
            outcome(lambda: through_init(args, kwargs)), (args, kwargs)  # pylint: disable=cell-var-from-loop


def test_every_text_reads_back_whatever_the_texts_assigned_before_it_held():
    """ASCII and other texts in turn, each through every kind of assignment, a refused one too."""
    q = tessary.Statement("SELECT a FROM t;")
    for attribute, value, expected in [
            ("output", "SELECT 'é';", {"output": "SELECT 'é';"}),
            ("input", "SELECT b FROM t;", {"output": "SELECT b FROM t;", "from_": "t"}),
            ("where", "x = '😀'", {"output": "SELECT b FROM t WHERE x = '😀';"}),
            ("input", "SELECT c FROM t;", {"output": "SELECT c FROM t;", "where": ""}),
            ("select", "\udc80", {"output": "SELECT \udc80 FROM t;"}),
            ("input", "SELECT 'é' FROM t;", {"select": "'é'"}),
            ("input", "SELECT d FROM t;", {"select": "d"}),
            ("input", "SHAPE é", {"select": "d", "input": "SELECT d FROM t;"}),
            ("order_by", "b", {"output": "SELECT d FROM t ORDER BY b;"}),
            ("output", "é;", {"input": "SELECT d FROM t;", "order_by": "b"})]:
        try:
            setattr(q, attribute, value)
        except tessary.Error:
            pass
        else:
            assert getattr(q, attribute) == value
        assert {name: getattr(q, name) for name in expected} == expected


def test_the_input_reads_back_as_a_str_of_what_the_composer_holds():
    for text, expected in [("SELECT a FROM t;", "SELECT a FROM t;"),
                           ("SELECT a FROM t", "SELECT a FROM t;"),
                           ("SHAPE {SELECT a FROM t;} APPEND x", "SELECT a FROM t;"),
                           (Text("SELECT a FROM t;"), "SELECT a FROM t;"),
                           ("SELECT '\udc80 é';", "SELECT '\udc80 é';")]:
        for q in [tessary.Statement(text), tessary.Statement("SELECT b;")]:
            q.input = text
            with pytest.raises(tessary.Error):
                q.input = "SHAPE x"
            assert type(q.input) is str and q.input == q["SQLInputString"] == expected  # pylint: disable=unidiomatic-typecheck


def test_flags_read_as_bools_and_take_any_int():
    q = tessary.Statement("SELECT a FROM t")
    for value, expected in [(True, True), (0, False), (-3, True), (2**100, True), (False, False)]:
        q.nowait = value
        assert q.nowait is expected
        q["sqlplain"] = value
        assert q["SQLPlain"] is expected


def test_names_match_in_any_case_and_unknown_names_raise_key_error():
    q = tessary.Statement("select a from t where x = 1")
    assert q["SQLWhere"] == q["sqlwhere"] == q["SQLWHERE"] == q.where == "x = 1"
    q["sqlwhere"] = "x = 2"
    assert q.where == "x = 2"
    for name in ["SQLWher", "where", "SQLWhereX", "", "SQLInputStrinG2"]:
        with pytest.raises(KeyError):
            q[name]  # pylint: disable=pointless-statement
        with pytest.raises(KeyError):
            q[name] = "x"
    assert q.where == "x = 2"
