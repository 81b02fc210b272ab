// The composer as JScript sees it through cscript: statements, edits, flags, the component's
// error with its number and description, automation's refusals as raw codes, and the object
// usable after each failure. Wine's cscript exits 0 without a word on a script error, so the
// harness accepts a run only when its last line is the marker printed after the last check.
var checks = 0;
var failures = 0;

function shown(value) {
    return "[" + String(value).replace(/\r/g, "\\r").replace(/\n/g, "\\n") + "]";
}

function check(label, actual, expected) {
    checks++;
    if (typeof actual !== typeof expected || actual !== expected) {
        failures++;
        WScript.Echo("FAIL " + label + ": got " + typeof actual + " " + shown(actual) +
                     ", expected " + typeof expected + " " + shown(expected));
    }
}

function hex(number) {
    return "0x" + (number >>> 0).toString(16).toUpperCase();
}

// Runs `action`, which must fail with `code` (and, when given, `description`).
function checkFails(label, action, code, description) {
    try {
        action();
        check(label + " fails", "no error", hex(code));
    } catch (e) {
        check(label + " number", hex(e.number), hex(code));
        if (description !== undefined) check(label + " description", e.description, description);
    }
}

function statements() {
    var o = new ActiveXObject("Tessary.clsTessary");
    var cases = [
        ["select * from t where x = 1", "SELECT * FROM t WHERE x = 1;",
         {SQLSelect: "*", SQLFrom: "t", SQLWhere: "x = 1"}],
        ["SELECT a;b FROM t", "SELECT a;b FROM t;", {SQLSelect: "a;b", SQLFrom: "t"}],
        ["SELECT * FROM t WHERE a = 'x;y'", "SELECT * FROM t WHERE a = 'x;y';",
         {SQLSelect: "*", SQLFrom: "t", SQLWhere: "a = 'x;y'"}],
        ["SELECT DISTINCT a FROM t ORDER BY a;", "SELECT DISTINCT a FROM t ORDER BY a;",
         {SQLSelect: "a", SQLFrom: "t", SQLOrderBy: "a"}],
        ["INSERT  INTO t (a) VALUES (1)", "INSERT INTO t (a) VALUES (1);",
         {SQLInsertInto: "t (a) VALUES (1)", SQLSelect: ""}],
        ["SHAPE {SELECT * FROM Customers} APPEND ({SELECT * FROM Orders} AS o RELATE id TO cid)",
         "SHAPE {SELECT * FROM Customers} APPEND ({SELECT * FROM Orders} AS o RELATE id TO cid);",
         {SQLSelect: "*", SQLFrom: "Customers"}]
    ];
    for (var i = 0; i < cases.length; i++) {
        o.SQLInputString = cases[i][0];
        check("statement " + i + " output", o.SQLOutputString, cases[i][1]);
        var clauses = cases[i][2];
        for (var name in clauses) {
            var value;
            switch (name) {
                case "SQLSelect": value = o.SQLSelect; break;
                case "SQLFrom": value = o.SQLFrom; break;
                case "SQLWhere": value = o.SQLWhere; break;
                case "SQLOrderBy": value = o.SQLOrderBy; break;
                case "SQLInsertInto": value = o.SQLInsertInto; break;
            }
            check("statement " + i + " " + name, value, clauses[name]);
        }
    }
}

function editsAndFlags() {
    var o = new ActiveXObject("Tessary.clsTessary");
    o.SQLInputString = "select * from t where x = 1";
    o.SQLWhere = "x = 2";
    check("edited where", o.SQLOutputString, "SELECT * FROM t WHERE x = 2;");
    o.SQLOrderBy = "a";
    check("added order by", o.SQLOutputString, "SELECT * FROM t WHERE x = 2 ORDER BY a;");
    o.SQLWhere = "";
    check("removed where", o.SQLOutputString, "SELECT * FROM t ORDER BY a;");
    check("flag starts false", o.SQLNoWait, false);
    o.SQLNoWait = true;
    check("flag set", o.SQLNoWait, true);
    check("flag in output", o.SQLOutputString, "SELECT * FROM t NOWAIT  ORDER BY a;");
    o.SQLNoWait = false;
    o.SQLWhere = 123;
    check("number to text", o.SQLWhere, "123");
    o.SQLOutputString = "abc;def";
    check("output overwritten", o.SQLOutputString, "abc;def;");
}

function errors() {
    var o = new ActiveXObject("Tessary.clsTessary");
    o.SQLInputString = "SELECT a FROM t WHERE b = 1";
    checkFails("SHAPE without a brace", function () { o.SQLInputString = "SHAPE SELECT * FROM t"; },
               0x800A0005, "the SHAPE command has no \"{\"");
    check("unchanged after the error", o.SQLOutputString, "SELECT a FROM t WHERE b = 1;");
    checkFails("SHAPE without its closing brace",
               function () { o.SQLInputString = "SHAPE {SELECT * FROM t"; }, 0x800A0005,
               "the SHAPE command has no \"}\" matching its \"{\"");
    // Automation's own refusals reach JScript as raw codes.
    checkFails("unknown property written", function () { o.SQLWhereNot = "x"; }, 0x80020006);
    checkFails("unconvertible flag", function () { o.SQLNoWait = "maybe"; }, 0x80020005);
    check("unknown property read", typeof o.SQLNothing, "undefined");
    check("unchanged after the refusals", o.SQLOutputString, "SELECT a FROM t WHERE b = 1;");
    o.SQLInputString = "SELECT c FROM d";
    check("usable afterwards", o.SQLOutputString, "SELECT c FROM d;");
}

statements();
editsAndFlags();
errors();
WScript.Echo("composer: " + checks + " checks, " + failures + " failed");
if (failures > 0 || checks === 0) WScript.Quit(1);
WScript.Echo("END composer");
WScript.Quit(0);
