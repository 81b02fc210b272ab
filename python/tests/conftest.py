"""The fixtures of the tests; test_wheel runs without the package in reach, so nothing here
imports it."""

import os

import pytest


@pytest.fixture(scope="session")
def composer():
    """The C++ composer's answers, from the tessary-compose that the build made."""
    from support import Composer  # pylint: disable=import-outside-toplevel

    program = os.environ.get("TESSARY_COMPOSE")
    if not program:
        pytest.fail("TESSARY_COMPOSE names no tessary-compose program")
    return Composer(program)
