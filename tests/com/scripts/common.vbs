' Helpers of every VBScript suite. The harness puts this file in front of the suite's own text,
' because Wine's VBScript has neither Execute nor ExecuteGlobal to load it.
'
' A suite ends by calling Finish: Wine's cscript exits 0 without a word on a script error, so the
' harness accepts a run only when its last line is the marker Finish prints.
Option Explicit

Dim checks, failures
checks = 0
failures = 0

Dim TextProperties, FlagProperties
TextProperties = Array("SQLInputString", "SQLParameters", "SQLTransform", "SQLUpdate", _
    "SQLInsertInto", "SQLDelete", "SQLSelect", "SQLFrom", "SQLPreference", "SQLWhere", _
    "SQLGroupBy", "SQLHaving", "SQLUnion", "SQLOrderBy", "SQLPivot", "SQLOutputString")
FlagProperties = Array("SQLNoconsole", "SQLPlain", "SQLNoWait")

' Control characters made visible, so that a failure message shows where texts differ.
Function Shown(value)
    Dim s
    s = CStr(value)
    s = Replace(s, vbCr, "\r")
    s = Replace(s, vbLf, "\n")
    s = Replace(s, vbTab, "\t")
    Shown = "[" & s & "]"
End Function

Sub Check(label, actual, expected)
    checks = checks + 1
    If VarType(actual) <> VarType(expected) Then
        failures = failures + 1
        WScript.Echo "FAIL " & label & ": type " & VarType(actual) & ", expected type " & VarType(expected)
    ElseIf actual <> expected Then
        failures = failures + 1
        WScript.Echo "FAIL " & label & ": got " & Shown(actual) & ", expected " & Shown(expected)
    End If
End Sub

' Checks the error a statement left behind and clears it.
Sub CheckError(label, number, description)
    Check label & " Err.Number", Err.Number, CLng(number)
    If Not IsEmpty(description) Then Check label & " Err.Description", Err.Description, description
    Err.Clear
End Sub

' Late-bound read of a property given by name; VBScript has no CallByName.
Function Prop(o, name)
    Select Case name
        Case "SQLInputString": Prop = o.SQLInputString
        Case "SQLParameters": Prop = o.SQLParameters
        Case "SQLTransform": Prop = o.SQLTransform
        Case "SQLUpdate": Prop = o.SQLUpdate
        Case "SQLInsertInto": Prop = o.SQLInsertInto
        Case "SQLDelete": Prop = o.SQLDelete
        Case "SQLSelect": Prop = o.SQLSelect
        Case "SQLFrom": Prop = o.SQLFrom
        Case "SQLPreference": Prop = o.SQLPreference
        Case "SQLNoconsole": Prop = o.SQLNoconsole
        Case "SQLPlain": Prop = o.SQLPlain
        Case "SQLNoWait": Prop = o.SQLNoWait
        Case "SQLWhere": Prop = o.SQLWhere
        Case "SQLGroupBy": Prop = o.SQLGroupBy
        Case "SQLHaving": Prop = o.SQLHaving
        Case "SQLUnion": Prop = o.SQLUnion
        Case "SQLOrderBy": Prop = o.SQLOrderBy
        Case "SQLPivot": Prop = o.SQLPivot
        Case "SQLOutputString": Prop = o.SQLOutputString
        Case Else: Err.Raise 450, "suite", "no property named " & name
    End Select
End Function

' Every clause text and flag of `o` (the input and output texts aside) is as `expected` lists it:
' an array of name, value pairs; properties not named must be empty or False.
Sub CheckClauses(label, o, expected)
    Dim name, i, value, found
    For Each name In TextProperties
        If name <> "SQLInputString" And name <> "SQLOutputString" Then
            value = ""
            For i = 0 To UBound(expected) Step 2
                If expected(i) = name Then value = expected(i + 1)
            Next
            Check label & " " & name, Prop(o, name), value
        End If
    Next
    For Each name In FlagProperties
        found = False
        For i = 0 To UBound(expected) Step 2
            If expected(i) = name Then found = expected(i + 1)
        Next
        Check label & " " & name, Prop(o, name), found
    Next
End Sub

Sub Finish(suite)
    WScript.Echo suite & ": " & checks & " checks, " & failures & " failed"
    If failures > 0 Or checks = 0 Then WScript.Quit 1
    WScript.Echo "END " & suite
    WScript.Quit 0
End Sub
