#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tessary::testing {

// A generated statement of a given length whose clauses are known: a select list with a big
// literal full of keywords, ";", braces and doubled quotes, a long IN list and a long OR chain
// in the WHERE clause, and short GROUP BY, HAVING and ORDER BY clauses, one space apart.
class LongStatement {
  public:
    LongStatement(std::size_t length, bool terminated);

    const std::string& text() const { return text_; }
    std::string_view select() const { return part(select_); }
    std::string_view from() const { return part(from_); }
    std::string_view where() const { return part(where_); }
    std::string_view groupBy() const { return part(groupBy_); }
    std::string_view having() const { return part(having_); }
    std::string_view orderBy() const { return part(orderBy_); }

  private:
    struct Span {
        std::size_t begin = 0;
        std::size_t size = 0;
    };

    std::string_view part(Span s) const { return std::string_view(text_).substr(s.begin, s.size); }
    Span clause(std::string_view keyword, std::string_view body);

    std::string text_;
    Span select_, from_, where_, groupBy_, having_, orderBy_;
};

}  // namespace tessary::testing
