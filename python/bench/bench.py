#!/usr/bin/python3
"""The Python package's benchmark: side by side in one process, on the benchmark's everyday corpus,
`Statement(text)` with every property read, against python3-sqlparse's `sqlparse.parse`,
python3-sqlglot's `sqlglot.parse_one` (on the statements it parses) and the C++ API's time for the
same op; then four threads against one on sixteen statements of 1 MiB.

    cmake --workflow --preset bench && /usr/bin/python3 python/bench/bench.py

Figures are medians of several samples; --quick makes a smoke run whose figures mean nothing.
"""

import argparse
import concurrent.futures
import operator
import pathlib
import platform
import statistics
import sys
import threading
import time

ROOT = pathlib.Path(__file__).resolve().parents[2]


def parse_arguments():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n", 1)[0])
    parser.add_argument("--build", type=pathlib.Path, default=ROOT / "build" / "bench",
                        help="the build directory of the bench preset (default: %(default)s)")
    parser.add_argument("--quick", action="store_true", help="a smoke run")
    return parser.parse_args()


def seconds(work, samples):
    """The median time of `work()` over `samples` runs, after one run to warm up."""
    work()
    times = []
    for _ in range(samples):
        start = time.perf_counter()
        work()
        times.append(time.perf_counter() - start)
    return statistics.median(times)


def main():
    arguments = parse_arguments()
    sys.path.insert(0, str(arguments.build / "python"))
    import sqlglot  # pylint: disable=import-outside-toplevel
    import sqlparse  # pylint: disable=import-outside-toplevel
    import tessary  # pylint: disable=import-outside-toplevel
    import tessary_bench_native as native  # pylint: disable=import-outside-toplevel

    samples = 3 if arguments.quick else 9
    read_all = operator.attrgetter(*(attribute for attribute, _, _ in tessary.PROPERTIES))
    statement = tessary.Statement

    def ours(texts, structured):
        def run():
            for text in texts:
                read_all(statement(text, structured=structured))
        return run

    def per_op(work, texts, rounds=1):
        return seconds(lambda: [work() for _ in range(rounds)], samples) / rounds / len(texts) * 1e9

    def parses(text):
        try:
            sqlglot.parse_one(text)
        except Exception:  # pylint: disable=broad-except
            return False
        return True

    corpus = native.everyday_corpus(5)
    glot = [text for text in corpus if parses(text)]
    rounds = 2 if arguments.quick else 50
    # Python and C++ alternate, three times, and each keeps its median, so that a change in
    # the machine's load between them does not become a ratio.
    runs = {}
    for _ in range(3):
        for structured in (True, False):
            mode = "structured" if structured else "flat"
            runs.setdefault(f"ours {mode}", []).append(
                per_op(ours(corpus, structured), corpus, rounds))
            runs.setdefault(f"c++ {mode}", []).append(
                native.cpp_fresh_all_properties_ns(corpus, structured, samples * rounds))
        runs.setdefault("ours on sqlglot's", []).append(per_op(ours(glot, True), glot, rounds))
    rows = {name: statistics.median(times) for name, times in runs.items()}
    rows["sqlparse"] = per_op(lambda: [sqlparse.parse(text) for text in corpus], corpus)
    rows["sqlglot"] = per_op(lambda: [sqlglot.parse_one(text) for text in glot], glot)

    size = (64 if arguments.quick else 1024) * 1024
    long_texts = [native.realistic_statement(size, 13 + i) for i in range(16)]
    own = threading.local()

    def reused(text):
        if not hasattr(own, "statement"):
            own.statement = statement()
        own.statement.input = text
        return str(own.statement)

    threads = {}
    for label, op in [("all", lambda text: read_all(statement(text))),
                      ("output", lambda text: str(statement(text))),
                      ("reused", reused)]:
        one = seconds(lambda: [op(text) for text in long_texts], samples)
        with concurrent.futures.ThreadPoolExecutor(4) as pool:
            four = seconds(lambda: list(pool.map(op, long_texts)), samples)
        threads[label] = (one, four)

    average = sum(map(len, corpus)) / len(corpus)
    print(f"Python {platform.python_version()}, tessary {tessary.__version__}, "
          f"sqlparse {sqlparse.__version__}, sqlglot {sqlglot.__version__}")
    print(f"everyday corpus: {len(corpus)} statements, {average:.0f} bytes on average; "
          f"sqlglot parses {len(glot)} of them")
    print("op: Statement(text) and every property read (C++: a fresh composer, the same reads)\n")
    print(f"{'':44}{'ns/op':>12}")
    for name, label in [("ours structured", "tessary (Python), structured"),
                        ("ours flat", "tessary (Python), flat"),
                        ("c++ structured", "tessary (C++ API), structured"),
                        ("c++ flat", "tessary (C++ API), flat"),
                        ("sqlparse", "sqlparse.parse"),
                        ("ours on sqlglot's", "tessary (Python) on sqlglot's statements"),
                        ("sqlglot", "sqlglot.parse_one")]:
        print(f"{label:44}{rows[name]:12.0f}")
    mib = size * len(long_texts) / 2**20
    print(f"\n16 statements of {size // 1024} KiB (the benchmark's realistic text), "
          "one thread against four:")
    for label, text in [("all", "Statement(text), every property read"),
                        ("output", "Statement(text), str() read"),
                        ("reused", "one Statement per thread, str() read")]:
        one, four = threads[label]
        print(f"  {text:40} one {one * 1e3:7.1f} ms ({mib / one:5.0f} MiB/s), "
              f"four {four * 1e3:7.1f} ms ({mib / four:5.0f} MiB/s)")
    print()

    goals = [
        ("sqlparse.parse / tessary >= 500", rows["sqlparse"] / rows["ours structured"], 500, True),
        ("sqlglot.parse_one / tessary >= 100", rows["sqlglot"] / rows["ours on sqlglot's"], 100,
         True),
        ("tessary (Python) / C++ API <= 4, structured",
         rows["ours structured"] / rows["c++ structured"], 4, False),
        ("tessary (Python) / C++ API <= 4, flat", rows["ours flat"] / rows["c++ flat"], 4, False),
        ("4 threads / 1 thread throughput >= 2.5, all read",
         threads["all"][0] / threads["all"][1], 2.5, True),
        ("4 threads / 1 thread throughput >= 2.5, str() read",
         threads["output"][0] / threads["output"][1], 2.5, True),
        ("4 threads / 1 thread throughput >= 2.5, reused, str() read",
         threads["reused"][0] / threads["reused"][1], 2.5, True),
    ]
    print("Goals")
    for name, ratio, bound, at_least in goals:
        met = ratio >= bound if at_least else ratio <= bound
        print(f"  {'PASS' if met else 'MISS'}  {name:62}{ratio:8.2f}")


if __name__ == "__main__":
    main()
