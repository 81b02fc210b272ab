/*
 * Applies property assignments to a composer and turns bad values into messages instead of
 * exceptions. Each operation is checked against the kind of its property, flag or text, just
 * before it is set, so operations ahead of a bad one have already taken effect. Statements take a
 * path of their own, because the composer may reject them by throwing.
 */
#include "operations.hpp"

#include <cstdint>
#include <limits>
#include <stdexcept>

namespace tessary::cli {

namespace {

// An integer is quoted by value, since it may only be out of range: 40000 gives "got 40000", while
// 1.5 gives "got number".
std::string wrongType(Property property, std::string_view expected, const nlohmann::json& value) {
    return std::string(propertyName(property)) + " takes " + std::string(expected) + ", got " +
           (value.is_number_integer() ? value.dump() : std::string(value.type_name()));
}

std::optional<Flag> flagValue(const nlohmann::json& value) {
    if (value.is_boolean()) return value.get<bool>() ? kTrue : kFalse;
    // This test has to precede the signed one, because is_number_integer() is also true for
    // unsigned values. 32767 passes and 32768 gives nothing.
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<Flag>::max())) {
            return std::nullopt;
        }
        return static_cast<Flag>(number);
    }
    if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        // The JSON parser stores non-negative integers as unsigned, so a parsed number that gets
        // here is negative and needs only the lower limit.
        if (number < std::numeric_limits<Flag>::min()) return std::nullopt;
        return static_cast<Flag>(number);
    }
    return std::nullopt;
}

std::optional<std::string> applyOperation(clsTessary& composer, const Operation& operation) {
    if (isFlagProperty(operation.property)) {
        const auto flag = flagValue(operation.value);
        if (!flag) {
            return wrongType(operation.property, "true, false or an integer from -32768 to 32767",
                             operation.value);
        }
        setFlag(composer, operation.property, *flag);
        return std::nullopt;
    }
    if (!operation.value.is_string())
        return wrongType(operation.property, "a string", operation.value);
    const auto& text = operation.value.get_ref<const std::string&>();
    if (operation.property == Property::SQLInputString) return assignStatement(composer, text);
    setText(composer, operation.property, std::string_view(text));
    return std::nullopt;
}

}  // namespace

std::optional<std::string> assignStatement(clsTessary& composer, std::string_view statement) {
    try {
        composer.SQLInputString(statement);
    } catch (const std::invalid_argument& error) {
        return std::string(error.what());
    }
    return std::nullopt;
}

std::optional<std::string> applyOperations(clsTessary& composer,
                                           const std::vector<Operation>& operations) {
    std::optional<std::string> firstError;
    for (const Operation& operation : operations) {
        auto error = applyOperation(composer, operation);
        if (error && !firstError) firstError = std::move(error);
    }
    return firstError;
}

}  // namespace tessary::cli
