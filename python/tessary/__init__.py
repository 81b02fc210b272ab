"""Takes SQL statements apart into clauses and puts them back together.

    >>> import tessary
    >>> q = tessary.Statement("select a, b from t where x = 1")
    >>> q.where = "x = 2"
    >>> str(q)
    'SELECT a, b FROM t WHERE x = 2;'
"""

from ._tessary import PROPERTIES, Error, Finding, Statement, __version__, split

__all__ = ["Error", "Finding", "PROPERTIES", "Statement", "__version__", "split"]
