#pragma once

#include <optional>
#include <span>
#include <string>
#include <variant>

namespace tessary::cli {

enum class Mode { Plain, Json, JsonLines, Help };

struct Options {
    Mode mode = Mode::Plain;
    // --check: report what the split loses or cuts.
    bool check = false;
    // --structured: SQLStructured set before each statement.
    bool structured = false;
    // Absent when the statement comes from stdin or the built-in sample.
    std::optional<std::string> statement;
};

struct UsageError {
    std::string message;
};

// `args` are the arguments after the program name.
std::variant<Options, UsageError> parseOptions(std::span<const char* const> args);

}  // namespace tessary::cli
