/*
 * Prints a composer's properties as plain lines or as a JSON object. Both forms walk the property
 * numbers from 1 to kPropertyCount, which relies on every number in that range naming a property,
 * since the lookup is dereferenced unchecked.
 */
#include "printers.hpp"

namespace tessary::cli {

void printPlain(std::ostream& out, const clsTessary& composer) {
    for (int number = 1; number <= kPropertyCount; ++number) {
        const Property property = *propertyFromNumber(number);
        if (property == Property::SQLInputString || property == Property::SQLOutputString) {
            continue;
        }
        if (isFlagProperty(property)) {
            if (getFlag(composer, property) != kFalse) out << propertyName(property) << ": true\n";
        } else if (const std::string& text = getText(composer, property); !text.empty()) {
            out << propertyName(property) << ": " << text << '\n';
        }
    }
    // Printed even when empty, unlike the clause lines above.
    out << "SQLOutputString: " << composer.SQLOutputString() << '\n';
}

nlohmann::ordered_json toJson(const clsTessary& composer) {
    // The ordered variant keeps insertion order; plain nlohmann::json would sort the keys by name.
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (int number = 1; number <= kPropertyCount; ++number) {
        const Property property = *propertyFromNumber(number);
        const std::string name(propertyName(property));
        if (isFlagProperty(property)) {
            // A flag set to 5 also comes out as true; the number itself is not shown.
            object[name] = getFlag(composer, property) != kFalse;
        } else {
            object[name] = getText(composer, property);
        }
    }
    return object;
}

}  // namespace tessary::cli
