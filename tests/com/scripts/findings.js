// The second interface as JScript sees it: the findings of a split walked with an Enumerator,
// read through Item, a bad index refused with DISP_E_BADINDEX, and the split settings by name.
// Wine's cscript exits 0 without a word on a script error, so the harness accepts a run only
// when its last line is the marker printed after the last check.
var checks = 0;
var failures = 0;

function check(label, actual, expected) {
    checks++;
    if (typeof actual !== typeof expected || actual !== expected) {
        failures++;
        WScript.Echo("FAIL " + label + ": got " + typeof actual + " [" + actual + "], expected " +
                     typeof expected + " [" + expected + "]");
    }
}

function hex(number) {
    return "0x" + (number >>> 0).toString(16).toUpperCase();
}

function checkFails(label, action, code) {
    try {
        action();
        check(label + " fails", "no error", hex(code));
    } catch (e) {
        check(label + " number", hex(e.number), hex(code));
    }
}

function described(f) {
    return [f.Kind, f.Clause, f.Offset, f.Length, f.Text, f.InInput].join("|");
}

var cut = ["dropped text||0|11|WITH q AS (|true",
           "keyword inside parentheses|SQLSelect|11|6|SELECT|true",
           "unbalanced clause|SQLSelect|18|11|1) SELECT *|true"];

function enumerated() {
    var o = new ActiveXObject("Tessary.clsTessary");
    o.SQLInputString = "WITH q AS (SELECT 1) SELECT * FROM q";
    var seen = [];
    for (var e = new Enumerator(o.Findings); !e.atEnd(); e.moveNext()) {
        seen.push(described(e.item()));
    }
    check("Enumerator saw every finding", seen.length, 3);
    for (var i = 0; i < cut.length; i++) check("finding " + i, seen[i], cut[i]);
    check("Count", o.Findings.Count, 3);
    check("types of the members", [typeof o.Findings.Item(1).Offset,
                                   typeof o.Findings.Item(1).InInput].join(), "number,boolean");
    o.SQLInputString = "SELECT a FROM t";
    check("no findings", new Enumerator(o.Findings).atEnd(), true);
}

function indexing() {
    var o = new ActiveXObject("Tessary.clsTessary");
    o.SQLInputString = "WITH q AS (SELECT 1) SELECT * FROM q";
    var findings = o.Findings;
    check("Item(2)", described(findings.Item(2)), cut[1]);
    check("Findings(3) of the composer", described(o.Findings(3)), cut[2]);
    checkFails("Item(0)", function () { findings.Item(0); }, 0x8002000B);
    checkFails("Item(4)", function () { findings.Item(4); }, 0x8002000B);
    checkFails("Findings(9)", function () { o.Findings(9); }, 0x8002000B);
    o = null;
    CollectGarbage();
    check("a collection outlives its composer", described(findings.Item(1)), cut[0]);
}

function splitSettings() {
    var o = new ActiveXObject("Tessary.clsTessary");
    check("flat by default", o.SQLStructured, false);
    o.SQLStructured = true;
    o.SQLInputString = "UPDATE t SET a = (SELECT b FROM u) WHERE c = 1";
    check("structured update", o.SQLUpdate, "t SET a = (SELECT b FROM u)");
    check("structured where", o.SQLWhere, "c = 1");
    o.SQLInputString = "DROP TABLE x";
    check("a statement the table does not know", o.SQLPrefix, "DROP TABLE x");
    check("composed from its prefix", o.SQLOutputString, "DROP TABLE x;");
}

enumerated();
indexing();
splitSettings();
WScript.Echo("findings: " + checks + " checks, " + failures + " failed");
if (failures > 0 || checks === 0) WScript.Quit(1);
WScript.Echo("END findings");
WScript.Quit(0);
