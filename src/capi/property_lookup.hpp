#pragma once

#include <optional>
#include <string_view>

#include <tessary/properties.hpp>

namespace tessary::capi {

constexpr char foldAscii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

// Automation hosts look names up without regard to case; C callers get the same leniency, so a
// name that works from a script works here too. Only ASCII folds: the names are ASCII.
constexpr std::optional<Property> propertyFromAnyCase(std::string_view name) {
    for (int number = 1; number <= kPropertyCount; ++number) {
        const std::string_view candidate = kPropertyNames[static_cast<std::size_t>(number - 1)];
        if (candidate.size() != name.size()) continue;
        bool same = true;
        for (std::size_t i = 0; same && i < name.size(); ++i) {
            same = foldAscii(candidate[i]) == foldAscii(name[i]);
        }
        if (same) return static_cast<Property>(number);
    }
    return std::nullopt;
}

}  // namespace tessary::capi
