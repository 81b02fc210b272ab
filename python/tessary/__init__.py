"""Takes SQL statements apart into clauses and puts them back together.

    >>> import tessary
    >>> q = tessary.Statement("select a, b from t where x = 1")
    >>> q.where = "x = 2"
    >>> str(q)
    'SELECT a, b FROM t WHERE x = 2;'
"""

from ._tessary import PROPERTIES, Error, Finding, Statement, __version__

__all__ = ["Error", "Finding", "PROPERTIES", "Statement", "__version__", "split"]


# Written in Python so that it pickles by name: engines that ship functions to other processes
# (dask, multiprocessing) can send tessary.split itself.
def split(text, *, structured=True):
    """The non-empty clauses of one statement, as Statement(text).clauses() gives them."""
    if not isinstance(text, str):
        raise TypeError(f"split takes a str, not {type(text).__name__}")
    return Statement(text, structured=structured).clauses()
