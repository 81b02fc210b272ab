// The C interface driven by the operation stream, properties addressed by number, by name in
// any case, by unknown names and numbers and as the wrong kind, checked after every step
// against the C++ composer driven alongside.

#include <tessary/tessary.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tessary/properties.hpp>
#include <vector>

#include "check.hpp"
#include "operation_stream.hpp"
#include "reads_back.hpp"

namespace {

using namespace tessary;
using namespace tessary::fuzz;

struct Destroy {
    void operator()(tessary_composer* c) const { tessary_destroy(c); }
};
using Handle = std::unique_ptr<tessary_composer, Destroy>;

Handle created() {
    Handle h(tessary_create());
    require(h != nullptr, "tessary_create gives a composer");
    return h;
}

enum class Address { Number, Name, AnyCase, Unknown, WrongKind };

// Most steps address a property properly; one in four is a call that must be refused.
Address nextAddress(FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange(0, 7)) {
        case 0:
        case 1:
            return Address::Number;
        case 2:
        case 3:
            return Address::Name;
        case 4:
        case 5:
            return Address::AnyCase;
        case 6:
            return Address::Unknown;
        default:
            return Address::WrongKind;
    }
}

// A property name with the case of each letter flipped where `bits` has a one.
std::string inAnyCase(std::string_view name, std::uint32_t bits) {
    std::string out(name);
    for (std::size_t i = 0; i < out.size(); ++i, bits = bits >> 1 | bits << 31) {
        const char c = out[i];
        if ((bits & 1u) == 0) continue;
        if (c >= 'a' && c <= 'z') out[i] = static_cast<char>(c - 'a' + 'A');
        if (c >= 'A' && c <= 'Z') out[i] = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

void requireStatus(tessary_status got, tessary_status expected, tessary_composer* h,
                   std::string_view what) {
    if (got != expected) {
        violated(what, tessary_status_text(got),
                 std::string("  message: ") + tessary_last_error(h));
    }
    const std::string_view message = tessary_last_error(h);
    require(message.empty() == (expected == TESSARY_OK), what,
            "the message is empty exactly after a success");
}

// Every property read through the C interface, alternately by number and by name, equals the
// C++ composer's.
void requireSameAs(tessary_composer* h, const clsTessary& mirror, std::string_view what) {
    for (int n = 1; n <= kPropertyCount; ++n) {
        const Property p = static_cast<Property>(n);
        const std::string name(propertyName(p));
        const bool byNumber = n % 2 == 0;
        if (isFlagProperty(p)) {
            std::int16_t v = 1;
            requireStatus(byNumber ? tessary_get_flag_by_number(h, n, &v)
                                   : tessary_get_flag(h, name.c_str(), &v),
                          TESSARY_OK, h, "a flag is read");
            require(v == getFlag(mirror, p), what, name);
        } else {
            const char* text = nullptr;
            std::size_t length = 0;
            requireStatus(byNumber ? tessary_get_text_by_number(h, n, &text, &length)
                                   : tessary_get_text(h, name.c_str(), &text, &length),
                          TESSARY_OK, h, "a text is read");
            require(text[length] == '\0', "a text read is NUL-terminated", name);
            requireEqual(std::string_view(text, length), std::string_view(getText(mirror, p)), what,
                         name);
        }
    }
}

// The number of the property whose name equals `name` but for ASCII case, or 0: the lookup
// written plainly, one comparison per property.
int numberByComparison(std::string_view name) {
    const auto fold = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
    for (const PropertyInfo& info : kProperties) {
        if (std::ranges::equal(info.name, name, {}, fold, fold)) {
            return static_cast<int>(info.property);
        }
    }
    return 0;
}

// The findings counted and read through the C interface are the C++ composer's, with property
// numbers for clause rows; one past the count is refused and reads as zero.
void requireSameFindings(tessary_composer* h, const clsTessary& mirror) {
    const std::vector<Finding> expected = mirror.Findings();
    std::size_t count = 0;
    requireStatus(tessary_count_findings(h, &count), TESSARY_OK, h, "findings are counted");
    require(count == expected.size(), "as many findings as the C++ composer has");
    for (std::size_t i = 0; i <= count; ++i) {
        tessary_finding f{};
        if (i == count) {
            requireStatus(tessary_get_finding(h, i, &f), TESSARY_INVALID_ARGUMENT, h,
                          "no finding past the count");
            require(f.kind == 0 && f.length == 0, "a refused finding reads as zero");
            break;
        }
        requireStatus(tessary_get_finding(h, i, &f), TESSARY_OK, h, "a finding is read");
        const Finding& e = expected[i];
        require(static_cast<int>(f.kind) == static_cast<int>(e.kind) &&
                    f.property == (e.inPrefix ? static_cast<int>(Property::SQLPrefix)
                                   : e.clause == ClauseRow::None ? 0
                                                                 : rowIndex(e.clause) + 1) &&
                    (f.in_input != 0) == e.inInput && f.offset == e.offset && f.length == e.length,
                "a finding reads as the C++ composer's");
    }
}

// A refused call changes nothing, and text out-parameters read as empty.
void refusedCall(tessary_composer* h, const clsTessary& mirror, Property p, Address address,
                 FuzzedDataProvider& in) {
    static constexpr std::array<std::string_view, 5> kUnknownNames{"", "SQL", "SQLWhereX",
                                                                   "InputString", "SQLWher"};
    static constexpr std::array<int, 5> kUnknownNumbers{0, kPropertyCount + 1, -1, INT_MIN,
                                                        INT_MAX};
    const char* text = "x";
    std::size_t length = 1;
    std::int16_t flag = 1;
    bool readText = true;
    if (address == Address::WrongKind) {
        const int n = static_cast<int>(p);
        if (isFlagProperty(p)) {
            requireStatus(tessary_set_text_by_number(h, n, "a", 1), TESSARY_WRONG_KIND, h,
                          "a flag refuses a text");
            requireStatus(tessary_get_text_by_number(h, n, &text, &length), TESSARY_WRONG_KIND, h,
                          "a flag cannot be read as a text");
        } else {
            requireStatus(tessary_set_flag_by_number(h, n, -1), TESSARY_WRONG_KIND, h,
                          "a text refuses a flag");
            requireStatus(tessary_get_flag_by_number(h, n, &flag), TESSARY_WRONG_KIND, h,
                          "a text cannot be read as a flag");
            readText = false;
        }
    } else if (in.ConsumeBool()) {
        const int n = kUnknownNumbers[in.ConsumeIntegralInRange<std::size_t>(0, 4)];
        require(tessary_property_kind_of(n) == TESSARY_KIND_NONE, "an unknown number has no kind");
        require(tessary_property_name(n) == nullptr, "an unknown number has no name");
        requireStatus(tessary_set_text_by_number(h, n, "a", 1), TESSARY_UNKNOWN_PROPERTY, h,
                      "an unknown number is refused");
        requireStatus(tessary_get_text_by_number(h, n, &text, &length), TESSARY_UNKNOWN_PROPERTY, h,
                      "an unknown number is refused");
    } else {
        // A listed unknown name or any bytes at all: the hashed lookup must find exactly what a
        // comparison with every name finds. Bytes that happen to spell a name are no refusal.
        const std::string name =
            in.ConsumeBool()
                ? std::string(kUnknownNames[in.ConsumeIntegralInRange<std::size_t>(0, 4)])
                : in.ConsumeRandomLengthString(24);
        const int spelled = numberByComparison(name.c_str());
        require(tessary_property_number(name.c_str()) == spelled,
                "a name finds the property it spells, and nothing else");
        if (spelled == 0) {
            requireStatus(tessary_set_flag(h, name.c_str(), -1), TESSARY_UNKNOWN_PROPERTY, h,
                          "an unknown name is refused");
            requireStatus(tessary_get_flag(h, name.c_str(), &flag), TESSARY_UNKNOWN_PROPERTY, h,
                          "an unknown name is refused");
        } else {
            flag = 0;
        }
        readText = false;
    }
    require(readText ? length == 0 && *text == '\0' : flag == 0,
            "a refused read gives an empty value");
    requireSameAs(h, mirror, "a refused call changes nothing");
}

// Applies `op` through the C interface, addressed as `address` says.
tessary_status assign(tessary_composer* h, const Operation& op, Address address,
                      std::uint32_t caseBits) {
    const int n = static_cast<int>(op.property);
    const std::string name = address == Address::Number ? std::string()
                             : address == Address::Name
                                 ? std::string(propertyName(op.property))
                                 : inAnyCase(propertyName(op.property), caseBits);
    if (address != Address::Number) {
        require(tessary_property_number(name.c_str()) == n, "a name in any case finds its number");
    }
    if (isFlagProperty(op.property)) {
        return address == Address::Number ? tessary_set_flag_by_number(h, n, op.flag)
                                          : tessary_set_flag(h, name.c_str(), op.flag);
    }
    // An empty text may come without a buffer.
    const char* text = op.text.empty() ? nullptr : op.text.data();
    return address == Address::Number ? tessary_set_text_by_number(h, n, text, op.text.size())
                                      : tessary_set_text(h, name.c_str(), text, op.text.size());
}

// Applies `op` to the C++ composer; whether it was taken.
bool assign(clsTessary& mirror, const Operation& op) {
    if (isFlagProperty(op.property)) {
        setFlag(mirror, op.property, op.flag);
        return true;
    }
    try {
        setText(mirror, op.property, std::string_view(op.text));
        return true;
    } catch (const std::invalid_argument&) {
        return false;
    }
}

// What the composer composes it reads back, here through the C interface alone, in the mode the
// composer is in; a flat split has no prefix to read back.
void requireReadsBackThroughC(const clsTessary& mirror) {
    if (!holdsComposableClauses(mirror)) return;
    if (mirror.SQLStructured() == kFalse && !mirror.SQLPrefix().empty()) return;
    const std::string& output = mirror.SQLOutputString();
    const Handle fresh = created();
    requireStatus(tessary_set_flag(fresh.get(), "SQLStructured", mirror.SQLStructured()),
                  TESSARY_OK, fresh.get(), "the mode is set");
    requireStatus(tessary_set_text(fresh.get(), "SQLInputString", output.data(), output.size()),
                  TESSARY_OK, fresh.get(), "the composed statement is taken back");
    clsTessary expected;
    expected.SQLStructured(mirror.SQLStructured());
    expected.SQLInputString(output);
    requireEqual(std::string_view(expected.SQLPrefix()), std::string_view(mirror.SQLPrefix()),
                 "the prefix reads back");
    requireSameAs(fresh.get(), expected, "reads back through the C interface");
    for (const PropertyInfo& info : kProperties) {
        if (info.row == ClauseRow::None) continue;
        const Property p = info.property;
        if (isFlagProperty(p)) {
            require((getFlag(expected, p) != kFalse) == (getFlag(mirror, p) != kFalse),
                    "a flag reads back", propertyName(p));
        } else {
            requireEqual(std::string_view(getText(expected, p)),
                         std::string_view(getText(mirror, p)), "a clause reads back",
                         propertyName(p));
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const Handle h = created();
    clsTessary mirror;
    bool composedFromClauses = true;

    while (in.remaining_bytes() > 0) {
        const Address address = nextAddress(in);
        const auto caseBits = in.ConsumeIntegral<std::uint32_t>();
        const Operation op = nextOperation(in);
        if (address == Address::Unknown || address == Address::WrongKind) {
            refusedCall(h.get(), mirror, op.property, address, in);
            continue;
        }
        const bool taken = assign(mirror, op);
        requireStatus(assign(h.get(), op, address, caseBits),
                      taken ? TESSARY_OK : TESSARY_INVALID_ARGUMENT, h.get(),
                      "set as the C++ composer is");
        // Setting the mode composes nothing, so the output stays whatever it was.
        if (taken && op.property != Property::SQLStructured) {
            composedFromClauses = op.property != Property::SQLOutputString;
        }
        requireSameAs(h.get(), mirror, "reads as the C++ composer");
        requireSameFindings(h.get(), mirror);
        if (composedFromClauses) requireReadsBackThroughC(mirror);
    }
    return 0;
}
