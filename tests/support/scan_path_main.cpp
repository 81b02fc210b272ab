// The main of the test programs that run once per scan path. TESSARY_SCAN_PATH chooses the path.
// A name that is no path stops the run before any test, so that a misspelt sweep cannot pass on
// the default path; a path the CPU cannot take ends the run as skipped (status
// TESSARY_SKIPPED_STATUS), since passing its tests would claim a path that never ran.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>

#include "isa/scan_path.hpp"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (const char* asked = std::getenv("TESSARY_SCAN_PATH")) {
        const std::optional<tessary::ScanPath> path = tessary::scanPathNamed(asked);
        if (!path) {
            std::string valid;
            for (const tessary::ScanPath each : tessary::kScanPaths) {
                valid += (valid.empty() ? "" : ", ") + std::string(tessary::scanPathName(each));
            }
            std::cerr << "TESSARY_SCAN_PATH=\"" << asked
                      << "\" names no scan path; the valid values are " << valid << "\n";
            return EXIT_FAILURE;
        }
        if (!tessary::cpuRuns(*path)) {
            std::cout << "skipped: TESSARY_SCAN_PATH=" << asked
                      << " is a path this build or CPU cannot take\n";
            return TESSARY_SKIPPED_STATUS;
        }
    }
    return RUN_ALL_TESTS();
}
