' The second interface as VBScript sees it: the split settings by name, and the findings of a
' split walked with For Each, read through Item and the default member, kept after the composer
' is gone, and a bad index refused.

' One line per finding: its six members, in order.
Function Described(finding)
    Described = finding.Kind & "|" & finding.Clause & "|" & finding.Offset & "|" & _
        finding.Length & "|" & finding.Text & "|" & finding.InInput
End Function

Dim cut
cut = Array("dropped text||0|11|WITH q AS (|True", _
    "keyword inside parentheses|SQLSelect|11|6|SELECT|True", _
    "unbalanced clause|SQLSelect|18|11|1) SELECT *|True")

Sub ForEachFinding()
    Dim o, finding, i
    Set o = CreateObject("Tessary.clsTessary")
    i = 0
    For Each finding In o.Findings
        i = i + 1
    Next
    Check "a fresh composer has no findings", i, 0
    o.SQLInputString = "WITH q AS (SELECT 1) SELECT * FROM q"
    Check "Count", o.Findings.Count, CLng(3)
    For Each finding In o.Findings
        If i < 3 Then Check "For Each finding " & i, Described(finding), cut(i)
        i = i + 1
    Next
    Check "For Each saw every finding", i, 3
    Check "TypeName of the collection", TypeName(o.Findings), "ITessaryFindings"
    Check "TypeName of a finding", TypeName(o.Findings(1)), "ITessaryFinding"
End Sub

Sub Indexing()
    Dim o, findings
    Set o = CreateObject("Tessary.clsTessary")
    o.SQLInputString = "WITH q AS (SELECT 1) SELECT * FROM q"
    Set findings = o.Findings
    Check "Item(1)", Described(findings.Item(1)), cut(0)
    Check "the default member", Described(findings(2)), cut(1)
    Check "Findings(3) of the composer", Described(o.Findings(3)), cut(2)
    Dim n
    n = 3
    Check "an index in a variable", findings(n).Text, "1) SELECT *"
    Check "an index as text", findings("1").Kind, "dropped text"
    ' A clause assigned since the split counts in its own text.
    o.SQLWhere = "(a"
    Check "assigned clause", Described(o.Findings(4)), "unbalanced clause|SQLWhere|0|2|(a|False"
    Check "the earlier collection is as it was", findings.Count, CLng(3)
    On Error Resume Next
    Dim f
    Set f = findings.Item(4)
    CheckError "Item(4)", 9, Empty
    Set f = findings.Item(0)
    CheckError "Item(0)", 9, Empty
    Set f = findings.Item("one")
    CheckError "Item(""one"")", 13, Empty
    ' Through the default member Wine's VBScript reports every failure as 0x80004005, where
    ' Item gives error 9: only the failure itself is checked.
    Set f = findings(4)
    Check "the default member fails for a bad index", Err.Number <> 0, True
    Err.Clear
    findings.Count = 1
    CheckError "Count is read-only", 438, Empty
    On Error GoTo 0
    Check "usable afterwards", findings(1).Kind, "dropped text"
End Sub

Sub Lifetimes()
    Dim o, findings, first
    Set o = CreateObject("Tessary.clsTessary")
    o.SQLInputString = "SELECT a FROM t; DROP TABLE x"
    Set findings = o.Findings
    Set o = Nothing
    Check "a collection outlives its composer", findings.Count, CLng(1)
    Set first = findings(1)
    Set findings = Nothing
    Check "a finding outlives its collection", Described(first), _
        "dropped text||17|12|DROP TABLE x|True"
End Sub

Sub SplitSettings()
    Dim o
    Set o = CreateObject("Tessary.clsTessary")
    Check "flat by default", o.SQLStructured, False
    o.SQLInputString = "WITH q AS (SELECT 1) SELECT * FROM q"
    Check "a flat split keeps no prefix", o.SQLPrefix, ""
    o.SQLStructured = True
    Check "SQLStructured set", o.SQLStructured, True
    o.SQLInputString = "WITH q AS (SELECT 1) SELECT * FROM q"
    Check "structured prefix", o.SQLPrefix, "WITH q AS (SELECT 1)"
    Check "structured select", o.SQLSelect, "*"
    Check "structured output", o.SQLOutputString, "WITH q AS (SELECT 1) SELECT * FROM q;"
    o.SQLInputString = "SELECT a FROM t WHERE y IN (SELECT b FROM u) ORDER BY a"
    Check "sub-query kept whole", o.SQLWhere, "y IN (SELECT b FROM u)"
    Check "nothing found", o.Findings.Count, CLng(0)
    o.SQLStructured = False
    o.SQLInputString = "SELECT a FROM t"
    o.SQLPrefix = "EXPLAIN"
    Check "a prefix set after a flat split", o.SQLOutputString, "EXPLAIN SELECT a FROM t;"
End Sub

' The findings a structured split adds: the prefix checked like a clause, in the input and as the
' caller sets it, the earlier statement dropped, and what is left open; the last also flat.
Sub StructuredFindings()
    Dim o, cases, i, finding, seen
    Set o = CreateObject("Tessary.clsTessary")
    o.SQLStructured = True
    cases = Array( _
        "WITH q AS ((SELECT 1) SELECT * FROM q", _
        "unbalanced clause|SQLPrefix|0|37|WITH q AS ((SELECT 1) SELECT * FROM q|True", _
        "DROP TABLE x; SELECT a FROM t", "dropped text||0|12|DROP TABLE x|True", _
        "SELECT a FROM t /* open", "unclosed quote or comment|SQLFrom|16|8|/* open;|True", _
        "SELECT a -- from here" & vbLf & "FROM t $$ open", _
        "unclosed quote or comment|SQLFrom|29|8|$$ open;|True")
    For i = 0 To UBound(cases) Step 2
        o.SQLInputString = cases(i)
        seen = ""
        For Each finding In o.Findings
            seen = seen & Described(finding)
        Next
        Check "structured: " & cases(i), seen, cases(i + 1)
    Next
    o.SQLInputString = "SELECT a FROM t"
    o.SQLPrefix = "(a"
    Check "an assigned prefix", Described(o.Findings(1)), "unbalanced clause|SQLPrefix|0|2|(a|False"
    o.SQLStructured = False
    o.SQLInputString = "SELECT a FROM t WHERE b = 'open"
    Check "flat: an unclosed quote", Described(o.Findings(1)), _
        "unclosed quote or comment|SQLWhere|26|6|'open;|True"
End Sub

ForEachFinding
StructuredFindings
Indexing
Lifetimes
SplitSettings
Finish "findings"
