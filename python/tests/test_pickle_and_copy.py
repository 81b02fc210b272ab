"""pickle, copy.copy and copy.deepcopy keep every property, edits after the split included, and
give objects of their own."""

import copy
import pickle

import pytest

import tessary
from cases import EDITS, STATEMENTS
from support import snapshot


def edited(structured, statement, edits):
    q = tessary.Statement(structured=structured)
    for name, value in [("SQLInputString", statement), *edits]:
        try:
            q[name] = value
        except tessary.Error:
            pass
    return q


def duplicates(q):
    yield copy.copy(q)
    yield copy.deepcopy(q)
    for protocol in range(pickle.HIGHEST_PROTOCOL + 1):
        yield pickle.loads(pickle.dumps(q, protocol))


@pytest.mark.parametrize("structured", [False, True])
def test_duplicates_are_the_same_composer(structured):
    for statement in STATEMENTS:
        for edits in EDITS:
            q = edited(structured, statement, edits)
            for other in duplicates(q):
                assert type(other) is tessary.Statement
                assert snapshot(other) == snapshot(q)
                # The same later edits give the same results too.
                for r in (q, other):
                    r.order_by = "z 😀"
                assert snapshot(other) == snapshot(q)


def test_duplicates_are_independent():
    q = tessary.Statement("SELECT a FROM t WHERE b = 1")
    for other in duplicates(q):
        other.where = "changed"
        other.structured = False
        other.input = "UPDATE u SET x = 1"
        assert (q.where, q.structured, q.input) == ("b = 1", True, "SELECT a FROM t WHERE b = 1;")
        assert q.update == ""


def test_a_setting_changed_after_the_split_is_kept_apart_from_the_split_it_made():
    for structured in (False, True):
        q = tessary.Statement("SHAPE {SELECT a /* } */ FROM t}", structured=structured)
        q.structured = not structured
        for other in duplicates(q):
            assert snapshot(other) == snapshot(q)
            other.input = q.input
            q.input = q.input
            assert snapshot(other) == snapshot(q)


def test_an_assigned_output_survives_until_the_next_edit():
    q = tessary.Statement("SHAPE {SELECT a FROM t} APPEND x")
    q.output = "abc;def"
    for other in duplicates(q):
        assert other.output == q.output
        other.structured = False
        assert other.output == q.output
        other.select = "b"
        q.select = "b"
        assert other.output == q.output


def test_a_finding_pickles():
    q = tessary.Statement("SELECT a FROM t; DROP 😀")
    assert q.findings
    for f in q.findings:
        assert pickle.loads(pickle.dumps(f)) == f
        assert copy.deepcopy(f) == f


def test_a_foreign_state_is_refused_and_changes_nothing():
    q = tessary.Statement("SELECT a FROM t WHERE b = 1")
    before = snapshot(q)
    _, split_with, composed_with, values, _ = before[2][2]
    for state in [(), (None, {}, {}, {}, None), ("x", [], composed_with, values, None),
                  (None, {"SQLStructured": "yes"}, composed_with, values, None),
                  (None, split_with, composed_with, {}, None),
                  ("SHAPE x", split_with, composed_with, values, None)]:
        with pytest.raises((ValueError, TypeError)):
            q.__setstate__(state)
        assert snapshot(q) == before
