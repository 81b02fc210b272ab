/*
 * Entry point of the command line program: arguments become options, the mode selects help, the
 * line-by-line driver or a single statement, and the resulting ExitCode becomes the process
 * status. A single statement is read, assigned to a composer and printed, together with the
 * composer's findings when asked for. Results go to stdout, messages to stderr.
 */
#include <unistd.h>

#include <exception>
#include <iostream>
#include <span>

#include "exit_codes.hpp"
#include "findings_output.hpp"
#include "help.hpp"
#include "jsonl_driver.hpp"
#include "operations.hpp"
#include "options.hpp"
#include "printers.hpp"
#include "statement_input.hpp"

namespace tessary::cli {

namespace {

ExitCode composeOne(const Options& options) {
    auto statement = readStatement(options.statement, std::cin, isatty(STDIN_FILENO) == 1);
    if (const auto* error = std::get_if<InputError>(&statement)) {
        std::cerr << "tessary-compose: " << error->message << '\n';
        return ExitCode::BadInput;
    }

    clsTessary composer;
    composer.SQLStructured(options.structured ? kTrue : kFalse);
    const auto failure = assignStatement(composer, std::get<std::string>(statement));
    // Without --check the list stays empty, so the final return can only give Ok.
    const std::vector<Finding> findings =
        options.check ? composer.Findings() : std::vector<Finding>();
    // JSON is written even after a failure, with the message inside the object as well as on
    // stderr. Plain output is left out in that case.
    if (options.mode == Mode::Json) {
        auto object = toJson(composer);
        if (options.check) object["findings"] = findingsJson(composer, findings);
        if (failure) object["error"] = *failure;
        std::cout << object.dump(2) << '\n';
    } else if (!failure) {
        printPlain(std::cout, composer);
        printFindings(std::cout, composer, findings);
    }
    if (failure) {
        std::cout.flush();
        std::cerr << "tessary-compose: " << *failure << '\n';
        // Returning here lets a failure outrank findings when a run has both.
        return ExitCode::OperationFailed;
    }
    return findings.empty() ? ExitCode::Ok : ExitCode::Findings;
}

ExitCode run(std::span<const char* const> args) {
    const auto parsed = parseOptions(args);
    if (const auto* usage = std::get_if<UsageError>(&parsed)) {
        std::cerr << "tessary-compose: " << usage->message << "\nTry tessary-compose --help.\n";
        return ExitCode::BadInput;
    }
    const auto& options = std::get<Options>(parsed);
    switch (options.mode) {
        case Mode::Help:
            std::cout << helpText();
            return ExitCode::Ok;
        case Mode::JsonLines:
            return runJsonLines(std::cin, std::cout, std::cerr, options);
        // Plain and Json both land here and differ only in how the result is printed.
        default:
            return composeOne(options);
    }
}

}  // namespace

}  // namespace tessary::cli

int main(int argc, char** argv) {
    // Has to come before any stream I/O; later on, its effect is implementation-defined.
    std::ios::sync_with_stdio(false);
    // Nothing may leave main as an exception: that would abort without a word to the user.
    try {
        return tessary::cli::toStatus(tessary::cli::run(
            std::span<const char* const>(argv + 1, static_cast<std::size_t>(argc - 1))));
    } catch (const std::exception& error) {
        std::cerr << "tessary-compose: " << error.what() << '\n';
        return tessary::cli::toStatus(tessary::cli::ExitCode::OperationFailed);
    }
}
