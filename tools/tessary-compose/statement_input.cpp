#include "statement_input.hpp"

#include <iterator>
#include <string_view>

#include "utf8.hpp"

namespace tessary::cli {

namespace {

// Touches most clause kinds at once: a parameter declaration with its separator, lower-case
// keywords that come back upper case, grouping, a filter on the groups and an ordering.
constexpr std::string_view kSampleStatement =
    "parameters [since] DateTime; select c.name, sum(o.total) as spent from customers c "
    "inner join orders o on o.customer_id = c.id where o.placed >= [since] group by c.name "
    "having sum(o.total) > 100 order by spent desc";

// `echo STATEMENT | tessary-compose` must mean the same as the argument form, and the
// composer keeps line breaks in clause texts, so the ones the shell adds are dropped here.
std::string withoutTrailingLineBreaks(std::string text) {
    const auto end = text.find_last_not_of("\r\n");
    text.erase(end == std::string::npos ? 0 : end + 1);
    return text;
}

}  // namespace

std::variant<std::string, InputError> readStatement(const std::optional<std::string>& argument,
                                                    std::istream& in, bool inIsTerminal) {
    if (!argument && inIsTerminal) return std::string(kSampleStatement);

    std::string statement =
        argument ? *argument
                 : withoutTrailingLineBreaks(std::string(std::istreambuf_iterator<char>(in), {}));
    if (const auto bad = firstInvalidUtf8(statement)) {
        return InputError{std::string("the statement ") + (argument ? "argument" : "on stdin") +
                          " is not valid UTF-8 (byte " + std::to_string(*bad + 1) + ")"};
    }
    return statement;
}

}  // namespace tessary::cli
