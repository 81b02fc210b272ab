#include "finding_records.hpp"

#include <algorithm>
#include <optional>
#include <string_view>
#include <tessary/properties.hpp>

namespace tessary::com {

namespace {

std::wstring Wide(std::string_view ascii) {
    return std::wstring(ascii.begin(), ascii.end());
}

// The text the finding's offset and length count in: the input, or the text the caller assigned
// since the split (the prefix or a clause's entry).
std::wstring_view Source(const BasicTessary<wchar_t>& composer, const Finding& f) {
    if (f.inInput) return composer.SQLInputString();
    if (f.inPrefix) return composer.SQLPrefix();
    return composer.ClauseList().Item(rowIndex(f.clause)).Value();
}

// BSTR lengths are 32-bit, so every position within a text that came in as one fits.
long Position(std::size_t value) {
    return static_cast<long>(value);
}

}  // namespace

FindingRecords RecordFindings(const BasicTessary<wchar_t>& composer) {
    auto records = std::make_shared<std::vector<FindingRecord>>();
    for (const Finding& f : composer.Findings()) {
        const std::wstring_view source = Source(composer, f);
        const std::size_t offset = std::min(f.offset, source.size());
        const std::optional<Property> property = findingProperty(f);
        records->push_back({
            .kind = Wide(findingKindName(f.kind)),
            .clause = property ? Wide(propertyName(*property)) : std::wstring(),
            .offset = Position(f.offset),
            .length = Position(f.length),
            .text = std::wstring(source.substr(offset, f.length)),
            .inInput = f.inInput,
        });
    }
    return records;
}

}  // namespace tessary::com
