/*
 * Parses the arguments in a single pass, left to right, into Options, or stops at the first error.
 * Whatever is not an option becomes the statement, and "--" turns option matching off for the
 * rest.
 */
#include "options.hpp"

#include <string_view>

namespace tessary::cli {

namespace {

// Remembers the first mode option so that a second, different one can be named in the error.
std::optional<UsageError> setMode(Options& options, Mode mode, std::string_view option) {
    // Plain doubles as "no mode chosen yet", so repeating --json is accepted while --json --jsonl
    // is an error.
    if (options.mode != Mode::Plain && options.mode != mode) {
        return UsageError{"--json and --jsonl cannot be combined (got " + std::string(option) +
                          ")"};
    }
    options.mode = mode;
    return std::nullopt;
}

}  // namespace

std::variant<Options, UsageError> parseOptions(std::span<const char* const> args) {
    Options options;
    bool optionsEnded = false;
    for (const char* raw : args) {
        const std::string_view arg(raw);
        if (!optionsEnded && (arg == "--help" || arg == "-h")) {
            // Returns at once, so later arguments go unchecked; an error before --help is still
            // reported first.
            options.mode = Mode::Help;
            return options;
        }
        if (!optionsEnded && arg == "--check") {
            options.check = true;
            continue;
        }
        if (!optionsEnded && arg == "--structured") {
            options.structured = true;
            continue;
        }
        // Only the first "--" is consumed; a second one is taken as the statement.
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (!optionsEnded && (arg == "--json" || arg == "--jsonl")) {
            if (auto error =
                    setMode(options, arg == "--json" ? Mode::Json : Mode::JsonLines, arg)) {
                return *error;
            }
            continue;
        }
        // The size test lets a lone "-" through as a statement.
        if (!optionsEnded && arg.size() > 1 && arg.front() == '-') {
            return UsageError{"unknown option " + std::string(arg) +
                              " (put -- before a statement that starts with -)"};
        }
        // An empty argument also counts as a statement, because the test is for presence, not for
        // text.
        if (options.statement) {
            return UsageError{"expected one STATEMENT; quote the statement as a single argument"};
        }
        options.statement = std::string(arg);
    }
    // Can only be checked after the loop, as --jsonl may follow the statement.
    if (options.mode == Mode::JsonLines && options.statement) {
        return UsageError{"--jsonl reads its statements from stdin and takes no STATEMENT"};
    }
    return options;
}

}  // namespace tessary::cli
