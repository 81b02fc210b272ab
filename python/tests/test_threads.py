"""Eight threads, each on objects of its own, get exactly what one thread gets; the long texts
are split and composed with the GIL released, so the threads really run at once."""

import threading

import tessary
from cases import EDITS, STATEMENTS
from support import snapshot

LONG = [
    "SELECT a, b FROM t WHERE " + " OR ".join(f"c{i} = 'é{i}'" for i in range(20_000)),
    "SHAPE {SELECT * FROM t WHERE x IN (" + ", ".join(map(str, range(30_000))) + ")} APPEND y",
    "WITH q AS (SELECT 1) SELECT " + "(" * 5_000 + "x" + ")" * 5_000 + " FROM q -- 😀" * 6_000,
]


def work(structured):
    results = []
    for statement in STATEMENTS + LONG:
        for edits in EDITS:
            q = tessary.Statement(structured=structured)
            for name, value in [("SQLInputString", statement), *edits]:
                try:
                    q[name] = value
                except tessary.Error as error:
                    results.append(str(error))
            q.where = q.where + " AND 𠜎 = 1"
            results.append(snapshot(q))
    return results


def test_eight_threads_agree_with_one():
    assert all(len(text) >= 64 * 1024 for text in LONG)
    expected = {structured: work(structured) for structured in (False, True)}
    start = threading.Barrier(8)
    results = [None] * 8

    def run(index):
        start.wait()
        results[index] = work(index % 2 == 1)

    threads = [threading.Thread(target=run, args=(i,)) for i in range(8)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    for index, result in enumerate(results):
        assert result == expected[index % 2 == 1]
