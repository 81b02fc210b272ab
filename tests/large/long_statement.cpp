/*
 * Writes the statement clause by clause into one string and notes where each clause text lies, so
 * a test can compare a parsed clause with the exact text that went in.
 */
#include "long_statement.hpp"

namespace tessary::testing {
namespace {

// Appends copies of `piece` while `out` stays within `limit`.
void repeatUpTo(std::string& out, std::string_view piece, std::size_t limit) {
    while (out.size() + piece.size() <= limit) out += piece;
}

void numbersUpTo(std::string& out, std::size_t limit) {
    // The 24 bytes cover a number of up to 20 digits, its ", " and the closing "0", so the list
    // stays within the limit.
    for (unsigned long n = 1; out.size() + 24 <= limit; ++n) {
        out += std::to_string(n);
        out += ", ";
    }
    out += "0";
}

}  // namespace

LongStatement::LongStatement(std::size_t length, bool terminated) {
    text_.reserve(length + 64);

    std::string body = "DISTINCT c.id, c.name, '";
    repeatUpTo(body, "it''s WHERE x; FROM {y} ORDER BY z \xC3\xA9 [", length / 5);
    body += "' AS note";
    select_ = clause("SELECT ", body);

    from_ = clause(" FROM ", "customers AS c");

    body.clear();
    body += "c.id IN (";
    numbersUpTo(body, length / 2);
    body += ")";
    // The 80 bytes hold the " WHERE " keyword, the three short clauses and the ";", 69 in all, so
    // the text ends slightly under `length`.
    repeatUpTo(body, " OR c.name = 'n;12'", length - text_.size() - 80);
    where_ = clause(" WHERE ", body);

    groupBy_ = clause(" GROUP BY ", "c.name, c.id");
    having_ = clause(" HAVING ", "COUNT(*) > 1");
    orderBy_ = clause(" ORDER BY ", "c.id DESC");
    if (terminated) text_ += ';';
}

LongStatement::Span LongStatement::clause(std::string_view keyword, std::string_view body) {
    text_ += keyword;
    // An offset, not a view, because text_ still grows.
    const Span span{text_.size(), body.size()};
    text_ += body;
    return span;
}

}  // namespace tessary::testing
