#pragma once

namespace tessary::cli {

// The process exit status; the values are documented in --help, so they never change.
enum class ExitCode : int {
    Ok = 0,
    OperationFailed = 1,
    BadInput = 2,
    // --check found something the split loses or cuts.
    Findings = 3,
};

constexpr int toStatus(ExitCode code) {
    return static_cast<int>(code);
}

}  // namespace tessary::cli
