' Non-ASCII texts, characters outside the Basic Multilingual Plane included, in and out unchanged.
' Wine's VBScript has no ChrW and its console output is code page 437, so the texts come from a
' UTF-16LE file (argument 1) and everything read back goes to another (argument 2), which the
' harness compares with the first. Each line: statement, then tab-separated name=value pairs.

Sub SetProp(o, name, value)
    Select Case name
        Case "SQLSelect": o.SQLSelect = value
        Case "SQLFrom": o.SQLFrom = value
        Case "SQLWhere": o.SQLWhere = value
        Case "SQLOrderBy": o.SQLOrderBy = value
        Case Else: Err.Raise 450, "suite", "no settable property named " & name
    End Select
End Sub

Sub Run()
    Dim fso, cases, results, fields, i, o, built, again, name, value, written, expected, label, number
    Set fso = CreateObject("Scripting.FileSystemObject")
    Set cases = fso.OpenTextFile(WScript.Arguments(0), 1, False, -1)
    Set results = fso.CreateTextFile(WScript.Arguments(1), True, True)
    Do Until cases.AtEndOfStream
        fields = Split(cases.ReadLine, vbTab)
        number = number + 1
        label = "line " & number
        Set o = CreateObject("Tessary.clsTessary")
        Set built = CreateObject("Tessary.clsTessary")
        o.SQLInputString = fields(0)
        written = fields(0)
        For i = 1 To UBound(fields)
            name = Left(fields(i), InStr(fields(i), "=") - 1)
            expected = Mid(fields(i), Len(name) + 2)
            value = Prop(o, name)
            Check label & " " & name, value, expected
            written = written & vbTab & name & "=" & value
            If name = "SQLOutputString" Then
                Set again = CreateObject("Tessary.clsTessary")
                again.SQLInputString = value
                Check label & " read back", again.SQLOutputString, expected
            ElseIf InStr(fields(0), "SHAPE") <> 1 Then
                SetProp built, name, value
            End If
        Next
        If InStr(fields(0), "SHAPE") <> 1 Then
            Check label & " composed", built.SQLOutputString, o.SQLOutputString
        End If
        results.WriteLine written
    Loop
    results.Close
    cases.Close
    Check "lines read", number > 0, True
End Sub

Run
Finish "unicode"
