' Failed calls as script hosts see them: the component's own error 5 with its description, and
' automation's conversions and refusals. The object stays usable after each.

Sub CheckUnchanged(label, o)
    Check label & " input", o.SQLInputString, "SELECT a FROM t WHERE b = 1;"
    Check label & " output", o.SQLOutputString, "SELECT a FROM t WHERE b = 1;"
    CheckClauses label, o, Array("SQLSelect", "a", "SQLFrom", "t", "SQLWhere", "b = 1")
End Sub

Sub ShapeErrors()
    Dim o
    Set o = CreateObject("Tessary.clsTessary")
    o.SQLInputString = "SELECT a FROM t WHERE b = 1"
    On Error Resume Next
    o.SQLInputString = "SHAPE SELECT * FROM t"
    Check "no brace source", Err.Source, "Tessary.clsTessary"
    CheckError "no brace", 5, "the SHAPE command has no ""{"""
    CheckUnchanged "after no brace", o
    o.SQLInputString = "SHAPE {SELECT * FROM t"
    CheckError "no closing brace", 5, "the SHAPE command has no ""}"" matching its ""{"""
    CheckUnchanged "after no closing brace", o
    On Error GoTo 0
    o.SQLInputString = "SELECT c FROM d"
    Check "usable afterwards", o.SQLOutputString, "SELECT c FROM d;"
End Sub

Sub Conversions()
    Dim o
    Set o = CreateObject("Tessary.clsTessary")
    o.SQLSelect = "a"
    o.SQLWhere = 123
    Check "number to text", o.SQLWhere, "123"
    o.SQLNoWait = "True"
    Check "string to flag", o.SQLNoWait, True
    o.SQLNoWait = 0
    Check "zero to flag", o.SQLNoWait, False
End Sub

Sub Refusals()
    Dim o
    Set o = CreateObject("Tessary.clsTessary")
    o.SQLInputString = "SELECT a FROM t WHERE b = 1"
    On Error Resume Next
    o.SQLNoWait = "maybe"
    CheckError "unconvertible flag", 13, Empty
    o.SQLWhere = Array(1, 2)
    CheckError "array to text", 13, Empty
    o.SQLWhereNot = "x"
    CheckError "unknown property", 438, Empty
    Dim v
    v = o.SQLNothing
    CheckError "unknown property read", 438, Empty
    CheckUnchanged "after refusals", o
End Sub

ShapeErrors
Conversions
Refusals
Finish "errors"
