#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace tessary::cli {

// Byte offset of the first byte that does not start a well-formed UTF-8 sequence (overlong
// forms, surrogates and values above U+10FFFF are ill-formed), or nothing when all is well.
std::optional<std::size_t> firstInvalidUtf8(std::string_view text);

}  // namespace tessary::cli
