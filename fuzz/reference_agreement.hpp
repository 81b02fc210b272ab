/*
 * Compares two composers reading by reading, after the caller has put both through the same
 * assignments: first the numbered properties, then the shape state, which has no property number.
 */
#pragma once

#include <string_view>
#include <tessary/properties.hpp>

#include "check.hpp"
#include "reference/plain_tessary.hpp"

namespace tessary::fuzz {

// The optimised composer and the plain reference, given the same operations, read the same.
inline void requireAgreement(const clsTessary& c, const reference::PlainTessary& plain) {
    for (int n = 1; n <= kPropertyCount; ++n) {
        const Property p = static_cast<Property>(n);
        if (isFlagProperty(p)) {
            // Flags must match to the number: 7 and -1 both count as true but do not agree here.
            require(getFlag(c, p) == getFlag(plain, p), "agrees with the reference",
                    propertyName(p));
        } else {
            requireEqual(std::string_view(getText(c, p)), std::string_view(getText(plain, p)),
                         "agrees with the reference", propertyName(p));
        }
    }
    require(c.ShapeWrapped() == plain.ShapeWrapped(), "agrees with the reference", "ShapeWrapped");
    requireEqual(std::string_view(c.ShapeTail()), std::string_view(plain.ShapeTail()),
                 "agrees with the reference", "ShapeTail");
}

}  // namespace tessary::fuzz
