' Whole statements in, clauses and the rebuilt statement out, all through late binding. One
' composer takes every case in turn, so a clause left over from an earlier case shows up.

Dim cases
cases = Array( _
    Array("select * from t where x = 1", "SELECT * FROM t WHERE x = 1;", _
        Array("SQLSelect", "*", "SQLFrom", "t", "SQLWhere", "x = 1")), _
    Array("SELECT lastupdate FROM t", "SELECT lastupdate FROM t;", _
        Array("SQLSelect", "lastupdate", "SQLFrom", "t")), _
    Array("SELECT * FROM t WHERE t.preference = 1", "SELECT * FROM t WHERE t.preference = 1;", _
        Array("SQLSelect", "*", "SQLFrom", "t", "SQLWhere", "t.preference = 1")), _
    Array("SELECT a;b FROM t", "SELECT a;b FROM t;", _
        Array("SQLSelect", "a;b", "SQLFrom", "t")), _
    Array("SELECT * FROM t WHERE a = 'x;y'", "SELECT * FROM t WHERE a = 'x;y';", _
        Array("SQLSelect", "*", "SQLFrom", "t", "SQLWhere", "a = 'x;y'")), _
    Array("SELECT 'FROM x' FROM [order by] WHERE ""a;b"" = 1", _
        "SELECT 'FROM x' FROM [order by] WHERE ""a;b"" = 1;", _
        Array("SQLSelect", "'FROM x'", "SQLFrom", "[order by]", "SQLWhere", """a;b"" = 1")), _
    Array("SELECT DISTINCT a FROM t ORDER BY a;", "SELECT DISTINCT a FROM t ORDER BY a;", _
        Array("SQLSelect", "a", "SQLFrom", "t", "SQLOrderBy", "a")), _
    Array("INSERT  INTO t (a) VALUES (1)", "INSERT INTO t (a) VALUES (1);", _
        Array("SQLInsertInto", "t (a) VALUES (1)")), _
    Array("DELETE FROM T WHERE x", "DELETE FROM T WHERE x;", _
        Array("SQLDelete", "FROM T", "SQLWhere", "x")), _
    Array("SELECT" & vbCrLf & "* FROM t", "SELECT " & vbLf & "* FROM t;", _
        Array("SQLSelect", vbLf & "*", "SQLFrom", "t")), _
    Array("SELECT * FROM t NOWAIT", "SELECT * FROM t NOWAIT;", _
        Array("SQLSelect", "*", "SQLFrom", "t NOWAIT")), _
    Array("SELECT * FROM t NOCONSOLE WHERE x = 1", "SELECT * FROM t NOCONSOLE  WHERE x = 1;", _
        Array("SQLSelect", "*", "SQLFrom", "t", "SQLNoconsole", True, "SQLWhere", "x = 1")), _
    Array("SELECT a FROM t PLAIN NOWAIT  WHERE b", "SELECT a FROM t PLAIN  NOWAIT  WHERE b;", _
        Array("SQLSelect", "a", "SQLFrom", "t", "SQLPlain", True, "SQLNoWait", True, _
            "SQLWhere", "b")), _
    Array("PARAMETERS [p] Text; SELECT * FROM t WHERE a = [p];", _
        "PARAMETERS [p] Text; SELECT * FROM t WHERE a = [p];", _
        Array("SQLParameters", "[p] Text", "SQLSelect", "*", "SQLFrom", "t", "SQLWhere", "a = [p]")), _
    Array("TRANSFORM Sum(x) SELECT a FROM t GROUP BY a PIVOT b", _
        "TRANSFORM Sum(x) SELECT a FROM t GROUP BY a PIVOT b;", _
        Array("SQLTransform", "Sum(x)", "SQLSelect", "a", "SQLFrom", "t", "SQLGroupBy", "a", _
            "SQLPivot", "b")), _
    Array("SELECT a FROM t GROUP BY a HAVING count(*) > 1 UNION SELECT b FROM u", _
        "SELECT a FROM t GROUP BY a HAVING count(*) > 1 UNION SELECT b FROM u;", _
        Array("SQLSelect", "a", "SQLFrom", "t", "SQLGroupBy", "a", "SQLHaving", "count(*) > 1", _
            "SQLUnion", "SELECT b FROM u")), _
    Array("SELECT RESHAPE FROM t", "SELECT RESHAPE FROM t;", _
        Array("SQLSelect", "RESHAPE", "SQLFrom", "t")), _
    Array("SHAPE {SELECT * FROM Customers} APPEND ({SELECT * FROM Orders} RELATE id TO id)", _
        "SHAPE {SELECT * FROM Customers} APPEND ({SELECT * FROM Orders} RELATE id TO id);", _
        Array("SQLSelect", "*", "SQLFrom", "Customers")), _
    Array("shape  {select x from [a}b] where y = '}'} APPEND foo", _
        "SHAPE {SELECT x FROM [a}b] WHERE y = '}'} APPEND foo;", _
        Array("SQLSelect", "x", "SQLFrom", "[a}b]", "SQLWhere", "y = '}'")), _
    Array("", ";", Array()))

Sub Run()
    Dim o, c, label
    Set o = CreateObject("Tessary.clsTessary")
    For Each c In cases
        label = Shown(c(0))
        o.SQLInputString = c(0)
        Check label & " SQLOutputString", o.SQLOutputString, c(1)
        CheckClauses label, o, c(2)
    Next

    ' What the component writes, it reads back: each output fed to a fresh composer.
    Dim again
    For Each c In cases
        o.SQLInputString = c(0)
        Set again = CreateObject("Tessary.clsTessary")
        again.SQLInputString = o.SQLOutputString
        Check Shown(c(0)) & " read back", again.SQLOutputString, c(1)
        CheckClauses Shown(c(0)) & " read back", again, c(2)
    Next
End Sub

Run
Finish "statements"
