"""The wheel, and the source tree, install offline into fresh virtual environments and import
without the build tree."""

import os
import pathlib
import re
import subprocess
import sys

import pytest

CHECK = r"""
import copy, pathlib, pickle, sys, tessary
assert pathlib.Path(tessary.__file__).is_relative_to(sys.prefix), tessary.__file__
here = pathlib.Path(tessary.__file__).parent
assert (here / "py.typed").exists() and (here / "__init__.pyi").exists()
q = tessary.Statement("WITH q AS (SELECT 1) SELECT 'é' FROM q WHERE (x = 1")
q.nowait = True
again = pickle.loads(pickle.dumps(q))
assert (str(again), again.clauses(), again.findings) == (str(q), q.clauses(), q.findings)
assert tessary.split("select a from t", structured=False) == {"SQLSelect": "a", "SQLFrom": "t"}
print(tessary.__version__)
"""


def run(command, **options):
    result = subprocess.run(command, capture_output=True, text=True, timeout=600, check=False,
                            **options)
    assert result.returncode == 0, f"{command}:\n{result.stdout}\n{result.stderr}"
    return result.stdout


def clean_environment(**extra):
    environment = {k: v for k, v in os.environ.items() if not k.startswith("PYTHON")}
    environment.update(PIP_NO_INDEX="1", PIP_DISABLE_PIP_VERSION_CHECK="1", **extra)
    return environment


def fresh_venv(path, *options):
    run([sys.executable, "-m", "venv", *options, str(path)])
    return path / "bin" / "python"


def test_the_wheel_installs_offline_into_a_fresh_venv(tmp_path):
    wheel = pathlib.Path(os.environ["TESSARY_WHEEL"])
    version = re.match(r"tessary-([0-9.]+)-cp3\d+-cp3\d+-linux_x86_64\.whl", wheel.name).group(1)
    python = fresh_venv(tmp_path / "venv")
    environment = clean_environment()
    run([str(python), "-m", "pip", "install", "--no-index", str(wheel)], env=environment)
    assert run([str(python), "-c", CHECK], env=environment, cwd=tmp_path).strip() == version


def test_the_source_tree_installs_offline_without_build_isolation(tmp_path):
    source = os.environ["TESSARY_SOURCE_DIR"]
    # Debian's setuptools and wheel build it, so the environment sees the system's packages.
    python = fresh_venv(tmp_path / "venv", "--system-site-packages")
    environment = clean_environment(TESSARY_SETUP_BUILD=str(tmp_path / "build"))
    run([str(python), "-m", "pip", "install", "--no-index", "--no-build-isolation", source],
        env=environment)
    assert run([str(python), "-c", CHECK], env=environment, cwd=tmp_path).strip()
    # Where setuptools would leave its metadata in the source tree by default.
    assert not list(pathlib.Path(source).glob("*.egg-info"))
    assert not list(pathlib.Path(source, "python").glob("*.egg-info"))


@pytest.fixture(autouse=True)
def _named_inputs():
    for name in ("TESSARY_WHEEL", "TESSARY_SOURCE_DIR"):
        if not os.environ.get(name):
            pytest.fail(f"{name} is not set")
