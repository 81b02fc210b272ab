/*
 * Builds the SQL texts that the benchmark splits, either from a seeded random source or by
 * repeating a fixed unit. The methods of Pieces build on one another, from names and literals
 * through conditions and clauses to whole statements, and draw from one shared generator. A draw
 * added or dropped in one fragment therefore changes the texts generated after it. The workload
 * functions at the end each create their own Pieces, so one workload never shifts another. Names,
 * aliases and clauses are drawn independently, so the statements have the look of SQL without
 * their columns having to match their tables.
 */
#include "workloads.hpp"

#include <array>
#include <random>
#include <string_view>

namespace tessary::bench {
namespace {

// A seeded source of SQL pieces; the same seed always builds the same texts.
class Pieces {
  public:
    explicit Pieces(unsigned seed) : rng_(seed) {}

    // Takes the raw draw modulo n, because the standard fixes the output of mt19937 but leaves the
    // algorithm of its distributions to each library. n must not be 0. The result lies in 0 to n -
    // 1.
    std::size_t below(std::size_t n) { return static_cast<std::size_t>(rng_() % n); }
    // below(100) gives 0 to 99, so 0 percent never succeeds and 100 percent always does. Either
    // way one draw is used up.
    bool chance(std::size_t percent) { return below(100) < percent; }

    // N comes from the array's type, so a table can grow without a change here; an empty one would
    // ask for below(0). The returned view points into a string literal and stays valid.
    template <std::size_t N>
    std::string_view pick(const std::array<std::string_view, N>& from) {
        return from[below(N)];
    }

    // Mixes plain, dotted and bracketed names. Two contain a space inside brackets, and
    // "lastupdate" ends in a keyword that must not count as one.
    std::string column() {
        static constexpr std::array<std::string_view, 12> kColumns{
            "CustomerID", "OrderDate", "o.Amount",   "[Unit Price]", "Quantity",  "c.Name",
            "lastupdate", "Region",    "[Ship Via]", "Discount",     "ProductID", "e.Title"};
        return std::string(pick(kColumns));
    }

    // Some entries bring their alias along, so a caller must not add an AS of its own.
    std::string table() {
        static constexpr std::array<std::string_view, 8> kTables{
            "Customers",      "Orders AS o", "[Order Details]", "Products",
            "Employees AS e", "Suppliers",   "Customers AS c",  "Shippers"};
        return std::string(pick(kTables));
    }

    // Several literals hold what a careless scan would trip over: a doubled quote, a semicolon,
    // whole keywords and a two-byte UTF-8 letter. The \xBC escape ends there only because the next
    // letter, r, is no hex digit; a letter from a to f would be read as part of it.
    std::string literal() {
        static constexpr std::array<std::string_view, 8> kLiterals{
            "'Berlin'",        "'O''Brien'", "\"Wien\"",
            "#2024-01-31#",    "'a; b'",     "'SELECT this FROM that'",
            "'Z\xC3\xBCrich'", "42.5"};
        return std::string(pick(kLiterals));
    }

    // The operators carry their own spaces. The right side is a literal or another column with
    // even odds.
    std::string condition() {
        static constexpr std::array<std::string_view, 6> kOps{" = ",  " <> ",   " > ",
                                                              " <= ", " LIKE ", " >= "};
        return column() + std::string(pick(kOps)) + (chance(50) ? literal() : column());
    }

    // The first condition is written before the loop, so separators fall only between conditions;
    // n = 0 still yields one.
    std::string conditions(std::size_t n) {
        std::string out = condition();
        for (std::size_t i = 1; i < n; ++i) out += (chance(70) ? " AND " : " OR ") + condition();
        return out;
    }

    std::string columns(std::size_t n) {
        std::string out = column();
        for (std::size_t i = 1; i < n; ++i) out += ", " + column();
        return out;
    }

    // Line breaks and the odd tab between clauses, as hand-written statements have them.
    std::string gap() {
        // The plain space is listed twice, which gives it two chances in five.
        static constexpr std::array<std::string_view, 5> kGaps{" ", " ", "\r\n", "\n  ", "\t"};
        return std::string(pick(kGaps));
    }

    // Optional clauses are appended in the order SQL requires, each on its own odds, so a HAVING
    // can appear without a GROUP BY.
    std::string select() {
        std::string out = (chance(20) ? "SELECT DISTINCT " : "SELECT ") + columns(1 + below(4)) +
                          gap() + "FROM " + table();
        if (chance(80)) out += gap() + "WHERE " + conditions(1 + below(3));
        if (chance(25)) out += gap() + "GROUP BY " + columns(1 + below(2));
        if (chance(10)) out += gap() + "HAVING Count(*) > " + std::to_string(below(10));
        if (chance(40)) out += gap() + "ORDER BY " + columns(1 + below(2));
        return out;
    }

    std::string statement() {
        // Cases 0 to 7 come up once in ten each; 8 and 9 fall to the default, so a plain SELECT
        // has two chances in ten.
        switch (below(10)) {
            case 0:
                return "UPDATE " + table() + " SET " + column() + " = " + literal() + ", " +
                       column() + " = " + column() + " + 1" + gap() + "WHERE " +
                       conditions(1 + below(3)) + ";";
            case 1:
                return "INSERT INTO " + table() + " (" + columns(3) + ") VALUES (" + literal() +
                       ", " + literal() + ", " + std::to_string(below(1000)) + ");";
            case 2:
                return "INSERT INTO " + table() + gap() + select() + ";";
            case 3:
                return "DELETE * FROM " + table() + " WHERE " + conditions(1 + below(3)) + ";";
            case 4:
                return "TRANSFORM Sum(" + column() + ") AS Total" + gap() + "SELECT " + column() +
                       gap() + "FROM " + table() + gap() + "GROUP BY " + column() + gap() +
                       "PIVOT Format(OrderDate, 'yyyy');";
            case 5:
                // The semicolon after the parameter list stands in the middle of the text, so the
                // first terminator does not end this statement.
                return "PARAMETERS [Start] DateTime, [Who] Text;" + gap() + "SELECT " + columns(2) +
                       " FROM " + table() + " WHERE OrderDate >= [Start] AND " + "c.Name = [Who];";
            case 6:
                return select() + gap() + "UNION " + select() + ";";
            case 7:
                // Both braces enclose a complete SELECT, which puts keywords inside a command
                // whose own clauses are SHAPE and APPEND.
                return "SHAPE {" + select() + "} APPEND ({SELECT * FROM Orders} RELATE " +
                       "CustomerID TO CustomerID) AS Orders";
            default:
                return select() + (chance(50) ? ";" : "");
        }
    }

    // Everyday statements: longer than the typical ones, with joins and more conditions.
    std::string qualified() {
        // Names are picked without regard to the aliases joins() declares. One entry is a function
        // call, so the result is not always a bare name.
        static constexpr std::array<std::string_view, 16> kNames{
            "o.OrderDate",   "p.ProductName",  "s.Status",      "o.OrderID",
            "c.CompanyName", "od.UnitPrice",   "od.Quantity",   "p.UnitsInStock",
            "e.LastName",    "o.ShipCity",     "[Order Total]", "s.ShipperID",
            "c.Country",     "p.Discontinued", "o.Freight",     "Upper(c.City)"};
        return std::string(pick(kNames));
    }

    std::string everydayCondition() {
        static constexpr std::array<std::string_view, 8> kOps{
            " = ", " <> ", " > ", " <= ", " LIKE ", " >= ", " IN ", " BETWEEN "};
        // The operator is kept because IN and BETWEEN need a right side of their own. The tests
        // below compare the exact text, spaces included, so an edited entry in kOps would fall
        // through to the plain comparison.
        const std::string_view op = pick(kOps);
        std::string out = qualified() + std::string(op);
        if (op == " IN ") return out + "(" + literal() + ", " + literal() + ")";
        // This AND belongs to BETWEEN and joins no conditions, as in "o.Freight BETWEEN 42 AND
        // 'Berlin'".
        if (op == " BETWEEN ") return out + std::to_string(below(100)) + " AND " + literal();
        return out + (chance(60) ? literal() : qualified());
    }

    std::string everydayConditions(std::size_t n) {
        std::string out = everydayCondition();
        for (std::size_t i = 1; i < n; ++i) {
            out += (chance(60) ? " AND " : " OR ") + everydayCondition();
        }
        return out;
    }

    std::string qualifiedList(std::size_t n) {
        std::string out = qualified();
        for (std::size_t i = 1; i < n; ++i) out += ", " + qualified();
        return out;
    }

    // The two optional joins are drawn separately: 0.4 * 0.6 leaves about 24 texts in 100 with the
    // customer join alone.
    std::string joins() {
        std::string out = "Orders AS o INNER JOIN Customers AS c ON o.CustomerID = c.CustomerID";
        if (chance(60)) out += gap() + "LEFT JOIN [Order Details] AS od ON od.OrderID = o.OrderID";
        if (chance(40)) out += " INNER JOIN Products AS p ON p.ProductID = od.ProductID";
        return out;
    }

    // Lists two to six columns, since below(5) adds 0 to 4 to the base of two.
    std::string everydaySelect() {
        std::string out = (chance(15) ? "SELECT DISTINCT " : "SELECT ") +
                          qualifiedList(2 + below(5)) + gap() + "FROM " + joins();
        if (chance(85)) out += gap() + "WHERE " + everydayConditions(1 + below(4));
        if (chance(30)) out += gap() + "GROUP BY " + qualifiedList(1 + below(3));
        if (chance(12)) out += gap() + "HAVING Sum(od.Quantity) > " + std::to_string(below(100));
        if (chance(50)) out += gap() + "ORDER BY " + qualifiedList(1 + below(2));
        return out;
    }

    std::string everydayStatement() {
        // Values 6 to 9 reach the default, so four in ten are plain SELECTs and the other six
        // kinds get one chance each.
        switch (below(10)) {
            case 0:
                return "UPDATE Orders AS o SET o.Freight = o.Freight * 1.1, o.ShipCity = " +
                       literal() + gap() + "WHERE " + everydayConditions(1 + below(4)) + ";";
            case 1:
                return "INSERT INTO [Order Archive] (OrderID, OrderDate, Status)" + gap() +
                       everydaySelect() + ";";
            case 2:
                return "DELETE * FROM Orders WHERE " + everydayConditions(2 + below(3)) + ";";
            case 3:
                return "TRANSFORM Sum(od.Quantity) AS Total" + gap() + "SELECT p.ProductName" +
                       gap() + "FROM " + joins() + gap() + "WHERE " + everydayConditions(1) +
                       gap() + "GROUP BY p.ProductName" + gap() +
                       "PIVOT Format(o.OrderDate, 'yyyy');";
            case 4:
                return "PARAMETERS [Start Date] DateTime, [Ship Country] Text (255);" + gap() +
                       "SELECT " + qualifiedList(3) + " FROM " + joins() +
                       " WHERE o.OrderDate >= [Start Date] AND c.Country = [Ship Country];";
            case 5:
                return everydaySelect() + gap() + "UNION " + everydaySelect() + ";";
            default:
                return everydaySelect() + (chance(60) ? ";" : "");
        }
    }

  private:
    std::mt19937 rng_;
};

// The same shape at every size: a first part with a long IN list, an OR chain and big literals,
// then many UNION parts of the same kind.
std::string longText(std::size_t size, Pieces& pieces) {
    // The text begins with an IN list left open, which the first part closes.
    std::string out = "SELECT CustomerID, Name, Region FROM Customers\r\nWHERE CustomerID IN (";
    // Counts the parts written. Whenever it is a multiple of four, the text ends inside an open
    // "IN (": at the start, and after each UNION part.
    std::size_t part = 0;
    // The size is tested only between parts, so the text can overshoot by one part, at most the
    // literal of a little over 8 KiB.
    while (out.size() < size) {
        switch (part++ % 4) {
            case 0:
                for (int i = 0; i < 400; ++i) out += std::to_string(pieces.below(100000)) + ", ";
                // Each number above leaves a comma behind it; the final 0 gives the last comma a
                // value to precede.
                out += "0)";
                break;
            case 1:
                for (int i = 0; i < 100; ++i) out += " OR " + pieces.condition();
                break;
            case 2:
                out += " OR Notes = '";
                // The end is fixed once, counted from the opening quote. Neither filler contains a
                // quote, so all of it stays one literal, keywords and semicolons included.
                for (const std::size_t end = out.size() + 8 * kKiB; out.size() < end;) {
                    out += pieces.chance(5) ? "SELECT * FROM it; " : "lorem ipsum dolor ";
                }
                out += "'";
                break;
            default:
                // Opens the next IN list, which case 0 closes on the following turn. Reordering
                // the cases would break that pairing.
                out += "\r\nUNION SELECT CustomerID, Name, Region FROM " + pieces.table() +
                       " WHERE " + pieces.conditions(3) + " AND CustomerID IN (";
        }
    }
    // Closes the list if the loop stopped right after a UNION part, or never ran because the size
    // was smaller than the opening text.
    if (part % 4 == 0) out += "0)";
    return out + "\r\nORDER BY Name;";
}

// Appends whole units, so the result may pass size by less than one unit: "a;" with size 5 gives 6
// bytes. The unit must not be empty, or the loop would not end for a size above 0.
std::string repeated(std::string_view unit, std::size_t size) {
    std::string out;
    while (out.size() < size) out += unit;
    return out;
}

// One condition of a long WHERE: names that start with keyword initials (o.OrderDate,
// p.ProductName, s.Status, Upper, Sum), mixed case, function calls, short quoted strings.
std::string realisticCondition(Pieces& pieces) {
    static constexpr std::array<std::string_view, 12> kConditions{
        "o.OrderDate >= #2024-01-01#",
        "p.ProductName LIKE 'Chai%'",
        "s.Status = 'Shipped'",
        "Upper(c.CompanyName) = 'FRANKENVERSAND'",
        "o.Freight > 12.5",
        "od.UnitPrice * od.Quantity >= 100",
        "p.UnitsInStock < p.ReorderLevel",
        "Format(o.ShippedDate, 'yyyy-mm') = '2024-03'",
        "s.ShipperName <> \"Speedy Express\"",
        "[Order Details].Discount = 0.05",
        "Nz(o.ShipRegion, '') = 'WA'",
        "e.LastName In ('Davolio', 'Fuller')"};
    std::string out(pieces.pick(kConditions));
    // About 30 conditions in 100 get mixed case: each ASCII capital is lowered with even odds, 'A'
    // (65) + 32 being 'a' (97). Letters inside quoted strings change too. Draws are made only for
    // capitals, so their number depends on the condition picked.
    if (pieces.chance(30)) {
        for (char& c : out) {
            if (c >= 'A' && c <= 'Z' && pieces.chance(50)) c = static_cast<char>(c + 32);
        }
    }
    return out;
}

std::string realisticText(std::size_t size, Pieces& pieces) {
    std::string out =
        "SELECT o.OrderID, o.OrderDate, p.ProductName, s.Status, Sum(od.Quantity) AS Units\r\n"
        "FROM ((Orders AS o INNER JOIN [Order Details] AS od ON od.OrderID = o.OrderID)\r\n"
        "  INNER JOIN Products AS p ON p.ProductID = od.ProductID)\r\n"
        "  INNER JOIN Shippers AS s ON s.ShipperID = o.ShipVia\r\nWHERE ";
    out += realisticCondition(pieces);
    while (out.size() < size) {
        // The second draw happens only if the first fails, so the line break gets 15 percent and
        // each of the other two 42.5.
        out += pieces.chance(15) ? "\r\n   OR " : pieces.chance(50) ? " OR " : " or ";
        if (pieces.chance(20)) {
            // The parentheses keep each AND pair together, so the top level of the WHERE is joined
            // by OR alone.
            out += "(" + realisticCondition(pieces) + " AND " + realisticCondition(pieces) + ")";
        } else {
            out += realisticCondition(pieces);
        }
    }
    // These clauses come after the size test, so the text always ends up longer than size.
    return out +
           "\r\nGROUP BY o.OrderID, o.OrderDate, p.ProductName, s.Status\r\n"
           "ORDER BY o.OrderDate DESC, p.ProductName;";
}

}  // namespace

// Adds up the bytes of the texts on each call, so the total follows later changes to texts.
std::size_t Workload::bytes() const {
    std::size_t total = 0;
    for (const std::string& t : texts) total += t.size();
    return total;
}

Workload typicalCorpus(unsigned seed) {
    Pieces pieces(seed);
    Workload w{"typical corpus", WorkloadKind::Typical, {}, Op::SomeClauses};
    while (w.texts.size() < 100) {
        std::string s = pieces.statement();
        // Statements outside the range are dropped and drawn again, so the corpus always holds
        // exactly 100. "SELECT Region FROM Products", 27 bytes, is too short, for example.
        // Dropping shifts the mix of kinds away from the odds in statement().
        if (s.size() >= 60 && s.size() <= 400) w.texts.push_back(std::move(s));
    }
    return w;
}

Workload longStatement(std::size_t size, unsigned seed) {
    Pieces pieces(seed);
    // Integer division cuts the label down to whole units: 64 * kKiB becomes "64 KiB", while one
    // and a half MiB reads "1 MiB".
    const std::string name =
        size >= kMiB ? std::to_string(size / kMiB) + " MiB" : std::to_string(size / kKiB) + " KiB";
    // No op is given, so the workload keeps the default, Op::Output.
    return {"long " + name, WorkloadKind::Long, {longText(size, pieces)}};
}

Workload everydayCorpus(unsigned seed) {
    Pieces pieces(seed);
    // The 19 in the name is fixed text and has to be kept in step with what Op::AllProperties
    // reads.
    Workload w{"everyday, all 19 read", WorkloadKind::Typical, {}, Op::AllProperties};
    while (w.texts.size() < 200) {
        std::string s = pieces.everydayStatement();
        if (s.size() >= 60 && s.size() <= 500) w.texts.push_back(std::move(s));
    }
    return w;
}

Workload realisticStatement(std::size_t size, unsigned seed) {
    Pieces pieces(seed);
    // The label counts whole MiB only, so sizes should be multiples of kMiB to be told apart.
    return {"realistic " + std::to_string(size / kMiB) + " MiB",
            WorkloadKind::Realistic,
            {realisticText(size, pieces)}};
}

std::vector<Workload> adversarialTexts(std::size_t size) {
    // Texts with two repeated runs give each run half the size, so that they total about as much
    // as the others.
    const std::size_t half = size / 2;
    auto text = [](std::string name, std::string t) {
        return Workload{std::move(name), WorkloadKind::Adversarial, {std::move(t)}};
    };
    // Each text strains one habit of a scan such as forEachCandidate. Near-miss words pass the
    // test for a word's first letter and must be rejected by reading on, while x_from and $where
    // fail it because a name character comes before. The unclosed quote has no partner, so
    // everything after it is literal. The braces are balanced, with the SELECT at the deepest
    // level.
    return {
        text("near-misses",
             "SELECT " +
                 repeated("lastupdate SELECTS x_from $where t.preference !union ORDERBY GROUP\tB "
                          "unionized fromage\xC3\xA9WHERE PIVOTS, ",
                          size) +
                 " FROM t WHERE a = 1;"),
        text("one keyword repeated", repeated("SELECT ", size) + "* FROM t;"),
        text("two-word keyword repeated", "SELECT a FROM t " + repeated("ORDER BY ", size) + "a;"),
        text("full of ;", "SELECT " + repeated("a;", size) + " FROM t WHERE b = 1;"),
        text("nested braces", "SHAPE {" + std::string(half, '{') + "SELECT * FROM t" +
                                  std::string(half, '}') + "} APPEND x"),
        text("unclosed quote",
             "SELECT 'x FROM t WHERE " +
                 repeated("a = 1 ORDER BY b UNION SELECT c FROM u WHERE d; ", size)),
        text("whitespace runs", "SELECT" + repeated(" \t\r\n\v\f  ", half) + "* FROM t GROUP" +
                                    repeated("  \t\n", half) + "BY a;"),
        text("many quotes", "SELECT " +
                                repeated("'a', \"b\", [c], 'it''s', [FROM], 'WHERE ', ", size) +
                                "d FROM t;"),
        text("shallow braces in SHAPE",
             "SHAPE {SELECT " + repeated("{fn UCase(o.Name)}, {d '2024-01-31'}, x{y}z, ", size) +
                 "o.ID FROM Orders AS o} APPEND ({SELECT * FROM Items} RELATE ID TO OrderID)"),
        text("quotes inside SHAPE",
             "SHAPE {SELECT " + repeated("'a{', \"}b\", [c}], 'it''s', o.Name, ", size) +
                 "o.ID FROM Orders AS o} APPEND ({SELECT * FROM Items} RELATE ID TO OrderID)"),
        text("near-miss words",
             "SELECT " +
                 repeated("WHEREVER SELECTION FROMAGE, Updated, Ordering, Groups, Havings, "
                          "Unionist, Pivoting, Deleted, Inserting, Plainly, Preferences, ",
                          size) +
                 "x FROM t WHERE a = 1;"),
    };
}

// Takes the workload by value, so the caller keeps its flat one unchanged. Texts, kind and op stay
// the same, which makes the two timings comparable.
Workload structuredVersion(Workload flat) {
    flat.name += ", structured";
    flat.structured = true;
    return flat;
}

std::vector<Workload> structuredAdversarialTexts(std::size_t size) {
    const std::size_t half = size / 2;
    // Sets the flag itself, unlike the helper in adversarialTexts, and adds no suffix to the name.
    auto text = [](std::string name, std::string t) {
        Workload w{std::move(name), WorkloadKind::Adversarial, {std::move(t)}};
        w.structured = true;
        return w;
    };
    // These texts hide keywords in comments, parentheses and dollar quotes. In the deep nesting
    // the first FROM and WHERE lie inside all the parentheses, and only "FROM u WHERE c = 1" is at
    // the top level. In the unclosed comment each unit opens and closes an inner one, so the outer
    // comment stays open only where comments nest. x$y$ and $1 contain dollars that resemble a
    // quote's opening.
    return {
        text("many short comments",
             "SELECT " + repeated("a /* x */ -- y\n, b /**/ /* FROM */ c --\n, ", size) +
                 "d FROM t WHERE e = 1;"),
        text("deep nesting", "SELECT " + std::string(half, '(') + "a FROM t WHERE b" +
                                 std::string(half, ')') + " FROM u WHERE c = 1;"),
        text("unclosed comment at start",
             "/* SELECT " + repeated("a FROM t WHERE b = 1 /* c */ ORDER BY d; ", size)),
        text("many dollar quotes", "SELECT " +
                                       repeated("$$ FROM $$, $q$ WHERE ; $q$, x$y$, $1, ", size) +
                                       "d FROM t WHERE e = 1;"),
        text("parentheses everywhere", "SELECT " +
                                           repeated("f(a, (b + c) * (d - e)), g((h)), ", size) +
                                           "x FROM t WHERE (a = 1);"),
    };
}

}  // namespace tessary::bench
