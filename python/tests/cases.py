"""The table of cases that the tests run through the Python API in both modes: statements for
each rule of the flat and the structured split, and edits applied after the split."""

STATEMENTS = [
    # Keywords, word starts, whitespace, case.
    "select a, b from t where x = 1 order by a",
    "select lastupdate from t where t.preference = 1",
    "SELECT a\tFROM t\r\nWHERE b = 1",
    "SELECT ÀFROM t FROM u",
    "ſelect a from t",
    "abc",
    "",
    # Quotes, terminators, flags, unclosed text.
    "SELECT 'x FROM y', \"a;b\", [c WHERE] FROM t WHERE d = 'it''s'",
    "SELECT a;b FROM t",
    "SELECT * FROM t NOCONSOLE WHERE x = 1 ORDER BY a",
    "SELECT a FROM t NOWAIT",
    "SELECT a FROM t PLAIN x WHERE b = 1",
    "SELECT a FROM t WHERE b = 'unclosed",
    "SELECT a FROM t; DROP TABLE x",
    # Every clause keyword.
    "PARAMETERS [p] Text; SELECT * FROM t WHERE a = [p]",
    "TRANSFORM Sum(x) SELECT a FROM t GROUP BY a PIVOT b",
    "INSERT INTO t (a) SELECT a FROM u",
    "DELETE FROM t WHERE a = 1",
    "SELECT DISTINCT a FROM t UNION SELECT DISTINCT b FROM u ORDER BY 1",
    "SELECT a FROM t GROUP  BY a HAVING count(*) > 1",
    "SELECT a FROM t PREFERENCE fast WHERE b = (SELECT c FROM u) ;",
    # Parentheses, prefixes, comments and dollar quotes: where the two modes part.
    "UPDATE t SET a = (SELECT b FROM u) WHERE c = 1",
    "SELECT a FROM t WHERE y IN (SELECT b FROM u) ORDER BY a",
    "SELECT * FROM t WHERE y IN (SELECT 1 UNION SELECT 2)",
    "SELECT LAG(x) OVER (ORDER BY y) FROM t",
    "WITH q AS (SELECT 1) SELECT * FROM q",
    "DROP TABLE x",
    "DROP TABLE x; SELECT a FROM t",
    "SELECT a -- from here\nFROM t",
    "SELECT a FROM t -- last",
    "SELECT /* FROM /* nested */ WHERE */ a FROM t",
    "SELECT $$ FROM $$, $tag$ WHERE ; $tag$, x$y$ FROM t",
    "SELECT a FROM t /* unclosed",
    "SELECT a FROM t WHERE (b = 1",
    "SELECT a FROM t WHERE b = 1)",
    # SHAPE commands.
    "SHAPE {SELECT * FROM Customers} APPEND ({SELECT * FROM Orders} RELATE id TO id)",
    "shape {select a from t where b = '}'} append x",
    "SHAPE {SELECT a /* } */ FROM t}",
    "SHAPE {SELECT a FROM t",
    "SHAPE SELECT a FROM t",
    # Text beyond ASCII: two-byte, three-byte and astral characters, and a lone surrogate.
    "SELECT 名前, 'Grüße' FROM 表 WHERE x = 'é'",
    "SELECT '😀' AS e, [𝔘𝔫𝔦] FROM t WHERE n = '𠜎'",
    "WITH 😀 AS (SELECT 'é') SELECT * FROM 😀 WHERE (a = '𠜎'",
    "SHAPE {SELECT * FROM Kunden WHERE Straße = 'Größe'} APPEND ({SELECT * FROM Aufträge} RELATE id TO id)",
]

# Applied, in order, after the statement has been assigned.
EDITS = [
    [],
    [("SQLWhere", "x = 2"), ("SQLNoWait", True)],
    [("SQLSelect", "DISTINCT é, 😀"), ("SQLFrom", "(t 𠜎")],
    [("SQLPrefix", "WITH q AS (SELECT 1)"), ("SQLOrderBy", "a -- note")],
    [("SQLOutputString", "abc;def")],
    [("SQLOutputString", "x"), ("SQLStructured", False), ("SQLStructured", True)],
    [("SQLNoconsole", 7), ("SQLPlain", 0), ("SQLGroupBy", ""), ("SQLHaving", "((")],
    [("SQLInputString", "SHAPE {"), ("SQLUnion", "SELECT 1")],
]
