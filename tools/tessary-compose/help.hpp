/*
 * Declares the usage text that the program prints in help mode.
 */
#pragma once

#include <string_view>

namespace tessary::cli {

std::string_view helpText();

}  // namespace tessary::cli
