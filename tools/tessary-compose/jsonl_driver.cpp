/*
 * Runs the line-by-line mode: a non-blank line is parsed into operations, a composer created for
 * that line runs them, and its state goes out as one JSON object. Composer state never passes
 * between lines; only the line count and the findings result carry over.
 */
#include "jsonl_driver.hpp"

#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "findings_output.hpp"
#include "printers.hpp"
#include "request.hpp"

namespace tessary::cli {

namespace {

bool isBlank(std::string_view line) {
    return line.find_first_not_of(" \t\r\n") == line.npos;
}

}  // namespace

ExitCode runJsonLines(std::istream& in, std::ostream& out, std::ostream& err,
                      const Options& options) {
    bool found = false;
    std::string line;
    for (std::size_t number = 1; std::getline(in, line); ++number) {
        // Blank lines get no answer but still count, so reported line numbers match the input.
        if (isBlank(line)) continue;
        auto request = parseRequest(line);
        if (const auto* error = std::get_if<LineError>(&request)) {
            out.flush();
            err << "tessary-compose: line " << number << ": " << error->message << '\n';
            return ExitCode::BadInput;
        }
        clsTessary composer;
        composer.SQLStructured(options.structured ? kTrue : kFalse);
        auto failure = applyOperations(composer, std::get<std::vector<Operation>>(request));
        auto answer = toJson(composer);
        if (options.check) {
            const std::vector<Finding> findings = composer.Findings();
            found = found || !findings.empty();
            answer["findings"] = findingsJson(composer, findings);
        }
        // A failed operation shows up only here; it neither stops the loop nor changes the exit
        // code.
        if (failure) answer["error"] = std::move(*failure);
        out << answer.dump() << '\n' << std::flush;
    }
    return found ? ExitCode::Findings : ExitCode::Ok;
}

}  // namespace tessary::cli
