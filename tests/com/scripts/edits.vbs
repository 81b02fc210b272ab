' Clause edits, flags, the output override and the shape form, through late binding.

Sub ClauseEdits()
    Dim o
    Set o = CreateObject("Tessary.clsTessary")
    o.SQLInputString = "select * from t where x = 1"
    o.SQLWhere = "x = 2"
    Check "edited where", o.SQLOutputString, "SELECT * FROM t WHERE x = 2;"
    Check "input kept", o.SQLInputString, "select * from t where x = 1;"
    o.SQLOrderBy = "a DESC"
    Check "added order by", o.SQLOutputString, "SELECT * FROM t WHERE x = 2 ORDER BY a DESC;"
    o.SQLWhere = ""
    Check "cleared where", o.SQLOutputString, "SELECT * FROM t ORDER BY a DESC;"
    CheckClauses "after edits", o, Array("SQLSelect", "*", "SQLFrom", "t", "SQLOrderBy", "a DESC")

    Set o = CreateObject("Tessary.clsTessary")
    Check "new composer", o.SQLOutputString, ";"
    o.SQLParameters = "[p] Text"
    o.SQLSelect = "*"
    o.SQLFrom = "t"
    Check "parameters separator", o.SQLOutputString, "PARAMETERS [p] Text; SELECT * FROM t;"

    Set o = CreateObject("Tessary.clsTessary")
    o.SQLSelect = "DISTINCT a"
    o.SQLFrom = "t"
    Check "distinct hidden", o.SQLSelect, "a"
    Check "distinct written", o.SQLOutputString, "SELECT DISTINCT a FROM t;"
End Sub

Sub OutputOverride()
    Dim o
    Set o = CreateObject("Tessary.clsTessary")
    o.SQLOutputString = "abc;def"
    Check "assigned output", o.SQLOutputString, "abc;def;"
    o.SQLWhere = "x"
    Check "recomposed after edit", o.SQLOutputString, "WHERE x;"
End Sub

Sub Flags()
    Dim o
    Set o = CreateObject("Tessary.clsTessary")
    o.SQLInputString = "SELECT a FROM t"
    o.SQLNoWait = True
    Check "NoWait on", o.SQLNoWait, True
    Check "NoWait is -1", CInt(o.SQLNoWait), -1
    Check "NoWait written", o.SQLOutputString, "SELECT a FROM t NOWAIT ;"
    o.SQLNoWait = False
    Check "NoWait off", o.SQLNoWait, False
    Check "NoWait removed", o.SQLOutputString, "SELECT a FROM t;"
    o.SQLNoconsole = True
    o.SQLPlain = True
    CheckClauses "two flags", o, Array("SQLSelect", "a", "SQLFrom", "t", "SQLNoconsole", True, _
        "SQLPlain", True)
    Dim again
    Set again = CreateObject("Tessary.clsTessary")
    again.SQLInputString = o.SQLOutputString
    CheckClauses "flags read back", again, Array("SQLSelect", "a", "SQLFrom", "t", _
        "SQLNoconsole", True, "SQLPlain", True)
End Sub

Sub ShapeForm()
    Dim o
    Set o = CreateObject("Tessary.clsTessary")
    o.SQLInputString = "SHAPE {SELECT * FROM Customers} APPEND ({SELECT * FROM Orders} RELATE id TO id)"
    o.SQLWhere = "id = 1"
    Check "edited inside shape", o.SQLOutputString, _
        "SHAPE {SELECT * FROM Customers WHERE id = 1} APPEND ({SELECT * FROM Orders} RELATE id TO id);"
    o.SQLInputString = "SELECT a FROM b"
    Check "plain statement drops the wrapper", o.SQLOutputString, "SELECT a FROM b;"
End Sub

Sub Independence()
    Dim a, b
    Set a = CreateObject("Tessary.clsTessary")
    Set b = CreateObject("Tessary.clsTessary")
    a.SQLInputString = "SELECT x FROM one"
    b.SQLInputString = "SELECT y FROM two"
    a.SQLWhere = "z = 1"
    Check "first instance", a.SQLOutputString, "SELECT x FROM one WHERE z = 1;"
    Check "second instance", b.SQLOutputString, "SELECT y FROM two;"
End Sub

Sub NamesIgnoreCase()
    Dim o
    Set o = CreateObject("Tessary.clsTessary")
    o.sqlinputstring = "SELECT a FROM t"
    Check "lower-case name", o.SQLFROM, "t"
End Sub

ClauseEdits
OutputOverride
Flags
ShapeForm
Independence
NamesIgnoreCase
Finish "edits"
