#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "cls_tessary.hpp"
#include "detail/name_lookup.hpp"
#include "keyword_table.hpp"
#include "property_table.h"

namespace tessary {

// The properties in interface order; the number is the property's position (1-21).
enum class Property : int {
#define TESSARY_ENUMERATOR(name, number, kind, row, dispid) name = number,
    TESSARY_PROPERTIES(TESSARY_ENUMERATOR)
#undef TESSARY_ENUMERATOR
};

enum class PropertyKind { Text, Flag };

struct PropertyInfo {
    Property property;
    std::string_view name;
    PropertyKind kind;
    ClauseRow row;
    std::int32_t dispid;
};

inline constexpr std::array kProperties{
#define TESSARY_INFO(name, number, kind, row, dispid) \
    PropertyInfo{Property::name, #name, PropertyKind::kind, ClauseRow::row, dispid},
    TESSARY_PROPERTIES(TESSARY_INFO)
#undef TESSARY_INFO
};

inline constexpr int kPropertyCount = static_cast<int>(kProperties.size());

// The 19 of the first automation interface, which lead the table: the published interface is
// generated from these alone, so the properties added since never move its slots.
#define TESSARY_COUNT_ONE(name, number, kind, row, dispid) +1
inline constexpr std::size_t kInterface10PropertyCount =
    0 TESSARY_INTERFACE_1_0_PROPERTIES(TESSARY_COUNT_ONE);
#undef TESSARY_COUNT_ONE
inline constexpr std::span<const PropertyInfo, kInterface10PropertyCount> kInterface10Properties{
    kProperties.data(), kInterface10PropertyCount};

namespace detail {

constexpr bool numberedInOrder() {
    for (std::size_t i = 0; i < kProperties.size(); ++i) {
        if (static_cast<std::size_t>(kProperties[i].property) != i + 1) return false;
    }
    return true;
}

// A clause property is of its keyword row's kind; the terminator row has no property.
constexpr bool kindsMatchTheirRows() {
    for (const PropertyInfo& info : kProperties) {
        if (info.row == ClauseRow::None) continue;
        const ClauseKind kind = keywordRow(info.row).kind;
        if (kind == ClauseKind::Terminator) return false;
        if ((kind == ClauseKind::Flag) != (info.kind == PropertyKind::Flag)) return false;
    }
    return true;
}

// The type library gives each property its number as DISPID; the table says so in two columns,
// which must agree.
constexpr bool dispidsAreNumbers() {
    for (const PropertyInfo& info : kProperties) {
        if (info.dispid != static_cast<std::int32_t>(info.property)) return false;
    }
    return true;
}

}  // namespace detail

static_assert(detail::numberedInOrder(), "the property table lists the properties by number");
static_assert(detail::dispidsAreNumbers(), "each property's DISPID is its number");
static_assert(detail::kindsMatchTheirRows(), "each clause property is of its keyword row's kind");

// `p` must be one of the enumerators; propertyFromNumber checks a number first.
constexpr const PropertyInfo& propertyInfo(Property p) {
    return kProperties[static_cast<std::size_t>(p) - 1];
}

// The exact, documented spelling.
constexpr std::string_view propertyName(Property p) {
    return propertyInfo(p).name;
}

constexpr bool isFlagProperty(Property p) {
    return propertyInfo(p).kind == PropertyKind::Flag;
}

constexpr std::optional<Property> propertyFromNumber(int number) {
    if (number < 1 || number > kPropertyCount) return std::nullopt;
    return static_cast<Property>(number);
}

constexpr std::optional<Property> propertyFromDispid(std::int32_t dispid) {
    for (const PropertyInfo& info : kProperties) {
        if (info.dispid == dispid) return info.property;
    }
    return std::nullopt;
}

// The clause property that reads and writes keyword row `row`; none for the terminator.
constexpr std::optional<Property> propertyOfRow(ClauseRow row) {
    for (const PropertyInfo& info : kProperties) {
        if (info.row == row && row != ClauseRow::None) return info.property;
    }
    return std::nullopt;
}

// The property a finding is about: its clause's, SQLPrefix for the prefix, or none.
constexpr std::optional<Property> findingProperty(const Finding& finding) {
    if (finding.inPrefix) return Property::SQLPrefix;
    return propertyOfRow(finding.clause);
}

namespace detail {

constexpr std::size_t longestName() {
    std::size_t longest = 0;
    for (const PropertyInfo& info : kProperties) longest = std::max(longest, info.name.size());
    return longest;
}
inline constexpr std::size_t kLongestName = longestName();

constexpr std::size_t shortestName() {
    std::size_t shortest = kLongestName;
    for (const PropertyInfo& info : kProperties) shortest = std::min(shortest, info.name.size());
    return shortest;
}
inline constexpr std::size_t kShortestPropertyName = shortestName();
static_assert(kShortestPropertyName >= kShortestName, "the name comparison reads words of four");

constexpr bool namesAreLetters() {
    for (const PropertyInfo& info : kProperties) {
        for (const char c : info.name) {
            if (!isAsciiLetter(c)) return false;
        }
    }
    return true;
}
static_assert(namesAreLetters(), "sameLettersIgnoringCase compares names of letters only");

static_assert(kLongestName <= kSlotLetters, "a name slot holds the longest name");

// The names by number, for the comparison; slot 0, for none, is empty.
constexpr std::array<NameSlot, kProperties.size() + 1> makeNameSlots() {
    std::array<NameSlot, kProperties.size() + 1> slots{};
    for (const PropertyInfo& info : kProperties) {
        NameSlot& slot = slots[static_cast<std::size_t>(info.property)];
        for (std::size_t i = 0; i < info.name.size(); ++i) {
            slot.letters[i] = static_cast<char>(info.name[i] | 0x20);
        }
        slot.length = static_cast<std::uint8_t>(info.name.size());
    }
    return slots;
}
inline constexpr std::array<NameSlot, kProperties.size() + 1> kNameSlots = makeNameSlots();
inline constexpr NameIndex<kLongestName> kNameIndex = makeNameIndex<kLongestName>(kProperties);

// The number of the property named `name` (ASCII case ignored), or 0 for none: what
// propertyFromName finds, as a plain number for the C interface's tables. Always inlined, so that
// where the length is a constant the letter, the table and the comparison are at fixed places.
[[gnu::always_inline]] constexpr int numberFromName(std::string_view name) {
    const std::size_t length = name.size();
    if (length < kShortestPropertyName || length > kLongestName) return 0;
    const std::uint8_t number =
        kNameIndex.numbers[length][letterKey(name[kNameIndex.letterAt[length]])];
    return sameLettersIgnoringCase(kNameSlots[number].name(), name) ? number : 0;
}

[[noreturn]] inline void wrongKind(Property p, PropertyKind wanted) {
    const std::string name(propertyName(p));
    if (wanted == PropertyKind::Text) {
        throw std::invalid_argument(name +
                                    " is a flag: read and write it with getFlag and setFlag");
    }
    throw std::invalid_argument(name + " is a text: read and write it with getText and setText");
}

[[noreturn]] inline void noSuchProperty(Property p) {
    throw std::invalid_argument("no property has number " + std::to_string(static_cast<int>(p)));
}

}  // namespace detail

// Names match without regard to ASCII case, as automation matches them: "SQLWhere", "sqlwhere"
// and "SQLWHERE" are the same property. The documented spelling is propertyName's.
constexpr std::optional<Property> propertyFromName(std::string_view name) {
    const int number = detail::numberFromName(name);
    if (number == 0) return std::nullopt;
    return static_cast<Property>(number);
}

namespace detail {

// Calls the member of `c` named like property `p`, with `args`, when `p` is of kind `wanted`.
template <PropertyKind wanted, typename Composer, typename... Args>
decltype(auto) callAccessor(Composer& c, Property p, Args&&... args) {
    switch (p) {
#define TESSARY_CALL(name, number, kind, row, dispid)                                           \
    case Property::name:                                                                        \
        if constexpr (PropertyKind::kind == wanted) return c.name(std::forward<Args>(args)...); \
        break;
        TESSARY_PROPERTIES(TESSARY_CALL)
#undef TESSARY_CALL
    }
    if (!propertyFromNumber(static_cast<int>(p))) noSuchProperty(p);
    wrongKind(p, wanted);
}

}  // namespace detail

// The accessors below work on any composer with the properties' member functions. Given a
// property of the other kind (or a number outside 1-21) they throw std::invalid_argument and
// touch nothing.

template <typename Composer>
decltype(auto) getText(const Composer& c, Property p) {
    return detail::callAccessor<PropertyKind::Text>(c, p);
}

template <typename Composer, typename Text>
void setText(Composer& c, Property p, Text v) {
    detail::callAccessor<PropertyKind::Text>(c, p, v);
}

template <typename Composer>
Flag getFlag(const Composer& c, Property p) {
    return detail::callAccessor<PropertyKind::Flag>(c, p);
}

template <typename Composer>
void setFlag(Composer& c, Property p, Flag v) {
    detail::callAccessor<PropertyKind::Flag>(c, p, v);
}

}  // namespace tessary
