#pragma once

#include <istream>
#include <ostream>

#include "exit_codes.hpp"
#include "options.hpp"

namespace tessary::cli {

// Answers each line of `in` with one JSON object on `out`, flushed at once so that a host can
// drive the program line by line. Stops at the first invalid line, with its message on `err`.
// With `options.check`, each answer has the composer's findings, and any finding makes the run
// end with ExitCode::Findings; with `options.structured`, each line's composer starts out with
// SQLStructured set (a line may still set it itself).
ExitCode runJsonLines(std::istream& in, std::ostream& out, std::ostream& err,
                      const Options& options);

}  // namespace tessary::cli
