/*
 * Turns one input line into a list of operations, checking in turn the encoding, the JSON syntax
 * and the shape of each pair. The first problem gives a LineError in place of the list, so a line
 * with one malformed pair runs none of its operations.
 */
#include "request.hpp"

#include <string>
#include <utility>

#include "utf8.hpp"

namespace tessary::cli {

namespace {

// nlohmann's message starts with an internal error id and a "line 1" of its own that would
// contradict the line number of the input; only the column and the reason are kept.
std::string describeParseError(const nlohmann::json::parse_error& error) {
    const std::string_view text(error.what());
    const auto reason = text.find(": ");
    return "not valid JSON at column " + std::to_string(error.byte) + ": " +
           std::string(reason == std::string_view::npos ? text : text.substr(reason + 2));
}

std::variant<Operation, LineError> parsePair(const nlohmann::json& item, std::size_t number) {
    const std::string where = "item " + std::to_string(number);
    // The order matters: item[0] may be read only once the item is known to be an array of two.
    if (!item.is_array() || item.size() != 2 || !item[0].is_string()) {
        return LineError{where + " is not a [PropertyName, value] pair"};
    }
    const auto& name = item[0].get_ref<const std::string&>();
    const auto property = propertyFromName(name);
    if (!property) return LineError{"unknown property \"" + name + "\" in " + where};
    return Operation{*property, item[1]};
}

}  // namespace

std::variant<std::vector<Operation>, LineError> parseRequest(std::string_view line) {
    if (const auto bad = firstInvalidUtf8(line)) {
        // The offset counts from 0 and the message from 1, so a bad first byte is reported as byte
        // 1.
        return LineError{"not valid UTF-8 (byte " + std::to_string(*bad + 1) + ")"};
    }
    nlohmann::json request;
    try {
        request = nlohmann::json::parse(line);
    } catch (const nlohmann::json::parse_error& error) {
        return LineError{describeParseError(error)};
    }

    if (request.is_string()) return std::vector<Operation>{{Property::SQLInputString, request}};
    if (!request.is_array()) {
        return LineError{"expected a JSON string or an array of [PropertyName, value] pairs, got " +
                         std::string(request.type_name())};
    }
    std::vector<Operation> operations;
    // An empty array is valid and gives no operations, so its answer shows the composer as it
    // started.
    operations.reserve(request.size());
    for (std::size_t i = 0; i < request.size(); ++i) {
        // Items are numbered from 1 in messages.
        auto pair = parsePair(request[i], i + 1);
        if (auto* error = std::get_if<LineError>(&pair)) return std::move(*error);
        operations.push_back(std::move(std::get<Operation>(pair)));
    }
    return operations;
}

}  // namespace tessary::cli
