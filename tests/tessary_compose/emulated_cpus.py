"""Runs tessary-compose on emulated x86-64 CPUs that lack some of the vector kernels'
instruction sets, and expects the same answers as on this machine.

Virtual machines hide CPU features; a kernel compiled for a feature the CPU lacks dies with an
illegal instruction or silently misreads. Each CPU model below lacks one thing a kernel could
need; each run also forces each scan path in turn, which the library narrows to what the
emulated CPU runs. Exits with the status given for skipped without qemu-x86_64 or off x86-64.
"""

import json
import os
import platform
import shutil
import subprocess
import sys
from pathlib import Path

CPU_MODELS = [
    # AVX2 without the bit manipulation sets, or one of them: the SSE2 kernel, not AVX2 code
    # that holds their instructions.
    "Haswell,-bmi1,-bmi2",
    "Haswell,-bmi2",
    # AVX2 without LZCNT, whose encoding a CPU without it runs as BSR, with other answers: the
    # AVX2 kernel, which must hold none.
    "Haswell,-abm",
    # No AVX2, or no carry-less multiplication: the SSE2 kernel.
    "Haswell,-avx2",
    "Haswell,-pclmulqdq",
    # Nothing past SSE2.
    "qemu64,-pni,-ssse3,-sse4.1,-sse4.2,-popcnt",
]
# The emulator has no AVX-512: asked for, it falls back to the widest path each model runs.
SCAN_PATHS = [None, "plain", "sse2", "avx2", "avx512"]


def statements(corpus):
    """Statements that put quotes, brackets, braces and keywords across the 64-byte blocks."""
    found = [path.read_text(encoding="utf-8") for path in sorted(Path(corpus).iterdir())]
    padding = ["", " " * 29, "x" * 61, "é" * 40]
    shapes = [
        "SELECT a, 'it''s; {' FROM t WHERE [b;c] = \"d\"\"e\" ORDER BY a;",
        "SELECT " + ", ".join(f"'{i};'" for i in range(40)) + " FROM t GROUP BY a",
        "SHAPE {SELECT a FROM t WHERE b = '}'} APPEND ({SELECT * FROM u} AS x) WHERE c = 1",
        "SHAPE " + "{" * 70 + "SELECT a FROM t" + "}" * 70,
        "SELECT a FROM t WHERE b = 'never closed FROM u WHERE",
        "SELECT a FROM [t WHERE] WHERE (b = 1 ORDER BY c",
        "UPDATE t SET a = 1 WHERE b IN (SELECT c FROM u WHERE d = ';') ;; SELECT",
        "SELECT a FROM t" + " ;x" * 12 + " WHERE b = 1 ORDER BY c",
        "SELECT a FROM t WHERE b = 1" + ";" * 50 + " ORDER BY c",
    ]
    return found + [pad + shape + pad for shape in shapes for pad in padding]


def answers(command, lines, scan_path):
    environment = dict(os.environ)
    environment.pop("TESSARY_SCAN_PATH", None)
    if scan_path is not None:
        environment["TESSARY_SCAN_PATH"] = scan_path
    result = subprocess.run(command + ["--check", "--jsonl"], input=lines, env=environment,
                            capture_output=True, timeout=300)
    return result.returncode, result.stdout


def main(program, corpus, skipped):
    if platform.machine() != "x86_64":
        print(f"emulated x86-64 CPUs are tested on x86-64 hosts only, not {platform.machine()}")
        return skipped
    qemu = shutil.which("qemu-x86_64")
    if qemu is None:
        print("qemu-x86_64 not found (Debian package qemu-user): emulated CPUs not tested")
        return skipped
    lines = b"".join(json.dumps(s).encode() + b"\n" for s in statements(corpus))
    native = answers([program], lines, None)
    if native[0] not in (0, 3) or not native[1]:
        print(f"native run failed with status {native[0]}")
        return 1
    failures = 0
    for model in CPU_MODELS:
        for scan_path in SCAN_PATHS:
            got = answers([qemu, "-cpu", model, program], lines, scan_path)
            same = got == native
            failures += not same
            print(f"{'same' if same else 'DIFFERENT'}: -cpu {model}, "
                  f"TESSARY_SCAN_PATH={scan_path or '(unset)'}, status {got[0]}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2], int(sys.argv[3])))
