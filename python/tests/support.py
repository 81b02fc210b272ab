"""What the tests share: the C++ composer's answers, by way of tessary-compose, and a full reading
of a Statement to compare objects with."""

import json
import subprocess

import tessary

NAMES = [name for _, name, _ in tessary.PROPERTIES]


def snapshot(q):
    """Every property by its interface name, the findings and the pickled state: two objects
    with equal snapshots are the same composer."""
    return ({name: q[name] for name in NAMES}, q.findings, q.__reduce__())


def code_points(text, byte_offset):
    return len(text.encode("utf-8", "surrogatepass")[:byte_offset].decode("utf-8", "surrogatepass"))


class Composer:
    """The C++ composer, as tessary-compose --jsonl --check answers for a list of operations."""

    def __init__(self, program):
        self.program = program

    def answers(self, requests):
        """`requests`: lists of (PropertyName, value) pairs, each applied to a fresh composer."""
        lines = "".join(json.dumps(list(map(list, ops))) + "\n" for ops in requests)
        result = subprocess.run([self.program, "--jsonl", "--check"], input=lines.encode(),
                                capture_output=True, timeout=120, check=False)
        assert result.returncode in (0, 1, 3), result.stderr.decode()
        answers = [json.loads(line) for line in result.stdout.decode().splitlines()]
        assert len(answers) == len(requests)
        return answers
