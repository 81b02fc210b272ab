"""A refused statement or value raises and leaves the object exactly as it was."""

import threading

import pytest

import tessary
from support import snapshot

BAD_SHAPES = ["SHAPE x", "shape SELECT a FROM t", "SHAPE {SELECT a FROM t",
              "SHAPE {SELECT '}' FROM t", "SHAPE {{SELECT a} FROM t"]


def states(structured):
    """Objects in the different states a refused assignment must not disturb."""
    fresh = tessary.Statement(structured=structured)
    split = tessary.Statement("SELECT a FROM t WHERE (b = 1; x", structured=structured)
    edited = tessary.Statement("SHAPE {SELECT a FROM t} APPEND x", structured=structured)
    edited.where = "é = 😀"
    edited.nowait = True
    assigned = tessary.Statement("SELECT a FROM t", structured=structured)
    assigned.output = "anything at all"
    return [fresh, split, edited, assigned]


@pytest.mark.parametrize("structured", [False, True])
def test_a_refused_shape_command_raises_the_components_message(structured, composer):
    answers = composer.answers([[("SQLStructured", structured), ("SQLInputString", text)]
                                for text in BAD_SHAPES])
    for text, answer in zip(BAD_SHAPES, answers):
        for q in states(structured):
            before = snapshot(q)
            with pytest.raises(tessary.Error) as raised:
                q.input = text
            assert isinstance(raised.value, ValueError)
            assert str(raised.value) == answer["error"]
            with pytest.raises(tessary.Error):
                q["sqlinputstring"] = text
            assert snapshot(q) == before
        with pytest.raises(tessary.Error):
            tessary.Statement(text, structured=structured)
        with pytest.raises(tessary.Error):
            tessary.split(text, structured=structured)


WRONG_TEXTS = [None, b"SELECT a FROM t", 1, 2.5, ["SELECT"], True]
WRONG_FLAGS = [None, "yes", "", 1.0, b"\x01", [1]]


@pytest.mark.parametrize("structured", [False, True])
def test_a_value_of_the_wrong_type_raises_type_error(structured):
    for q in states(structured):
        before = snapshot(q)
        for attribute, name, kind in tessary.PROPERTIES:
            for value in WRONG_FLAGS if kind == "flag" else WRONG_TEXTS:
                with pytest.raises(TypeError, match=name):
                    setattr(q, attribute, value)
                with pytest.raises(TypeError, match=name):
                    q[name.lower()] = value
        assert snapshot(q) == before
    for value in WRONG_TEXTS:
        with pytest.raises(TypeError):
            tessary.split(value)
        if value is not None:  # no text: a statement with nothing assigned
            with pytest.raises(TypeError):
                tessary.Statement(value)


def test_a_statement_in_use_by_another_thread_refuses_instead_of_racing():
    """While one thread splits a long text with the GIL released, the others are refused; every
    read that gets through sees the statement before or after, never half of it."""
    long_text = "SELECT a FROM t WHERE " + " OR ".join(f"c{i} = 'x'" for i in range(400_000))
    short_text = "SELECT a FROM t WHERE b = 1"
    q = tessary.Statement(short_text)
    refused = 0
    for _ in range(20):
        q.input = short_text
        worker = threading.Thread(target=setattr, args=(q, "input", long_text))
        worker.start()
        while worker.is_alive():
            try:
                assert q.where in ("b = 1", long_text[len("SELECT a FROM t WHERE "):])
            except RuntimeError as error:
                assert "another thread" in str(error)
                refused += 1
        worker.join()
        assert snapshot(q) == snapshot(tessary.Statement(long_text))
        if refused:
            break
    assert refused > 0
