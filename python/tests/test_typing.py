"""The type stubs: mypy --strict accepts a small user script and rejects its mistakes."""

import os
import pathlib
import re
import subprocess
import sys

HERE = pathlib.Path(__file__).parent / "typing"


def mypy(script, cache):
    environment = dict(os.environ, MYPYPATH=os.environ["PYTHONPATH"])
    return subprocess.run(
        [sys.executable, "-m", "mypy", "--strict", "--no-error-summary", "--cache-dir",
         str(cache), str(HERE / script)],
        capture_output=True, text=True, env=environment, timeout=300, check=False)


def test_stubs_type_check_a_user_script_that_runs(tmp_path):
    result = mypy("user_script.py", tmp_path)
    assert result.returncode == 0, result.stdout + result.stderr
    run = subprocess.run([sys.executable, str(HERE / "user_script.py")], capture_output=True,
                         text=True, timeout=60, check=False)
    assert run.returncode == 0, run.stderr


def test_stubs_reject_wrong_uses(tmp_path):
    result = mypy("wrong_script.py", tmp_path)
    assert result.returncode == 1, result.stdout + result.stderr
    lines = {int(m.group(1)) for m in re.finditer(r"wrong_script\.py:(\d+): error", result.stdout)}
    source = (HERE / "wrong_script.py").read_text(encoding="utf-8").splitlines()
    wrong = {number for number, line in enumerate(source, 1) if line.startswith(("q", "count",
                                                                               "kind", "tessary."))}
    assert lines == wrong, result.stdout
