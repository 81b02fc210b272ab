"""Mistakes the stubs must catch: one per line that mypy reports."""

import tessary

q = tessary.Statement(b"select a from t")
q.where = 2
count: int = q.select
q.not_a_property = "x"
kind: int = q.findings[0].kind
tessary.split("select a", structured="yes")
