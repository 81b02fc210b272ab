#pragma once

#include <array>
#include <string>
#include <tessary/properties.hpp>

namespace tessary::capi {

// For each property number (0 stands for none), the string a read of that text property hands
// out as it is stored, or null where the getter works its text out on each read (SQLSelect,
// SQLOutputString), for the flags and for none. The strings are members of the composer and do
// not move while it lives, so the table is worked out once, when the composer is made, and a
// read through it is two loads with no call.
using StoredTexts = std::array<const std::string*, kPropertyCount + 1>;

inline const std::string* storedText(const clsTessary& composer, Property p) {
    if (isFlagProperty(p)) return nullptr;
    const ClauseRow row = propertyInfo(p).row;
    if (row != ClauseRow::None) {
        if (!clsTessary::readsEntryAsIs(row)) return nullptr;
        return &composer.ClauseList()
                    .NewEnum()[static_cast<std::size_t>(rowIndex(row) - 1)]
                    .Value();
    }
    switch (p) {
        case Property::SQLInputString:
            return &composer.SQLInputString();
        case Property::SQLPrefix:
            return &composer.SQLPrefix();
        default:
            return nullptr;
    }
}

// The same for the flags: where the composer keeps each flag clause property's value, null for
// SQLStructured (read by its getter), for the texts and for none.
using StoredFlags = std::array<const Flag*, kPropertyCount + 1>;

inline const Flag* storedFlag(const clsTessary& composer, Property p) {
    const ClauseRow row = propertyInfo(p).row;
    if (!isFlagProperty(p) || row == ClauseRow::None) return nullptr;
    return &composer.ClauseFlag(row);
}

inline StoredFlags storedFlags(const clsTessary& composer) {
    StoredFlags flags{};
    for (int number = 1; number <= kPropertyCount; ++number) {
        flags[static_cast<std::size_t>(number)] =
            storedFlag(composer, static_cast<Property>(number));
    }
    return flags;
}

inline StoredTexts storedTexts(const clsTessary& composer) {
    StoredTexts texts{};
    for (int number = 1; number <= kPropertyCount; ++number) {
        texts[static_cast<std::size_t>(number)] =
            storedText(composer, static_cast<Property>(number));
    }
    return texts;
}

}  // namespace tessary::capi
