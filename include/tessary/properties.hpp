#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "cls_tessary.hpp"
#include "keyword_table.hpp"
#include "property_table.h"

namespace tessary {

// The properties in interface order; the number is the property's position (1-19).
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

}  // namespace detail

static_assert(detail::numberedInOrder(), "the property table lists the properties by number");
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

namespace detail {

constexpr char foldAscii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - ('a' - 'A')) : c;
}

constexpr bool sameIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (foldAscii(a[i]) != foldAscii(b[i])) return false;
    }
    return true;
}

constexpr bool isAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

constexpr bool namesAreLetters() {
    for (const PropertyInfo& info : kProperties) {
        for (const char c : info.name) {
            if (!isAsciiLetter(c)) return false;
        }
    }
    return true;
}
static_assert(namesAreLetters(), "sameLettersIgnoringCase compares names of letters only");

template <typename Word>
Word loadWord(const char* at) {
    Word w;
    std::memcpy(&w, at, sizeof w);
    return w;
}

// Whether `text` is `letters` (ASCII letters only, at least four) but for case. Setting bit 5
// folds a letter's case, and only a letter's two cases meet a letter that way, so the words
// compare at once: two overlapping loads from each end cover every length from 4 to 16.
constexpr bool sameLettersIgnoringCase(std::string_view letters, std::string_view text) {
    if (letters.size() != text.size()) return false;
    if (std::is_constant_evaluated() || letters.size() > 16) {
        return sameIgnoringAsciiCase(letters, text);
    }
    const std::size_t n = letters.size();
    const auto same = [&](auto word) {
        using Word = decltype(word);
        Word fold;
        std::memset(&fold, 0x20, sizeof fold);
        const std::size_t last = n - sizeof(Word);
        return ((loadWord<Word>(letters.data()) | fold) == (loadWord<Word>(text.data()) | fold)) &&
               ((loadWord<Word>(letters.data() + last) | fold) ==
                (loadWord<Word>(text.data() + last) | fold));
    };
    return n >= 8 ? same(std::uint64_t{}) : same(std::uint32_t{});
}

// A perfect hash of the names with ASCII case folded. Every name starts with "SQL"; its length,
// its fourth letter and its last letter tell the 19 apart, so a lookup reads three things, hashes
// them with multipliers found while compiling, and compares once. The letters are folded by
// setting bit 5, as the comparison does: any text may land in a slot, and the comparison decides.
inline constexpr std::uint32_t kNameSlots = 64;
inline constexpr std::size_t kShortestName = 4;

struct NameHashSeed {
    std::uint32_t length = 1;
    std::uint32_t fourth = 1;
};

constexpr std::uint32_t nameHash(std::string_view name, NameHashSeed seed) {
    const auto at = [&name](std::size_t i) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(name[i])) | 0x20u;
    };
    return (static_cast<std::uint32_t>(name.size()) * seed.length + at(3) * seed.fourth +
            at(name.size() - 1)) %
           kNameSlots;
}

constexpr bool separates(NameHashSeed seed) {
    std::array<bool, kNameSlots> taken{};
    for (const PropertyInfo& info : kProperties) {
        const std::uint32_t slot = nameHash(info.name, seed);
        if (taken[slot]) return false;
        taken[slot] = true;
    }
    return true;
}

constexpr NameHashSeed findSeed() {
    for (std::uint32_t length = 1; length < 256; ++length) {
        for (std::uint32_t fourth = 1; fourth < 256; ++fourth) {
            if (separates({length, fourth})) return {length, fourth};
        }
    }
    throw "no multipliers separate the property names";
}
inline constexpr NameHashSeed kNameSeed = findSeed();

constexpr bool namesAreLongEnough() {
    for (const PropertyInfo& info : kProperties) {
        if (info.name.size() < kShortestName) return false;
    }
    return true;
}
static_assert(namesAreLongEnough(), "the name hash reads a name's fourth letter");

constexpr std::size_t longestName() {
    std::size_t longest = 0;
    for (const PropertyInfo& info : kProperties) longest = std::max(longest, info.name.size());
    return longest;
}
inline constexpr std::size_t kLongestName = longestName();

// Slot to property number, 0 for an empty slot.
constexpr std::array<std::uint8_t, kNameSlots> makeNameSlots() {
    std::array<std::uint8_t, kNameSlots> slots{};
    for (const PropertyInfo& info : kProperties) {
        slots[nameHash(info.name, kNameSeed)] = static_cast<std::uint8_t>(info.property);
    }
    return slots;
}
inline constexpr std::array<std::uint8_t, kNameSlots> kNameSlotTable = makeNameSlots();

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
    if (name.size() < detail::kShortestName || name.size() > detail::kLongestName) {
        return std::nullopt;
    }
    const int number = detail::kNameSlotTable[detail::nameHash(name, detail::kNameSeed)];
    if (number == 0) return std::nullopt;
    const auto p = static_cast<Property>(number);
    if (!detail::sameLettersIgnoringCase(propertyName(p), name)) return std::nullopt;
    return p;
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
// property of the other kind (or a number outside 1-19) they throw std::invalid_argument and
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
