#include "finding_records.hpp"

#include <algorithm>
#include <string_view>
#include <tessary/properties.hpp>

namespace tessary::com {

namespace {

std::wstring Wide(std::string_view ascii) {
    return std::wstring(ascii.begin(), ascii.end());
}

std::wstring_view Source(const BasicTessary<wchar_t>& composer, const Finding& f) {
    if (f.inInput) return composer.SQLInputString();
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
        records->push_back({
            .kind = Wide(findingKindName(f.kind)),
            .clause = f.clause == ClauseRow::None ? std::wstring()
                                                  : Wide(propertyName(*propertyOfRow(f.clause))),
            .offset = Position(f.offset),
            .length = Position(f.length),
            .text = std::wstring(source.substr(offset, f.length)),
            .inInput = f.inInput,
        });
    }
    return records;
}

}  // namespace tessary::com
