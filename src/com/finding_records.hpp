#pragma once

#include <memory>
#include <string>
#include <tessary/cls_tessary.hpp>
#include <vector>

namespace tessary::com {

// One finding as automation hands it out: names instead of numbers, positions in UTF-16 units
// (the composer's own code units), and the text the finding covers.
struct FindingRecord {
    std::wstring kind;
    // The property the finding is about (a clause's, or SQLPrefix); empty for none.
    std::wstring clause;
    long offset = 0;
    long length = 0;
    std::wstring text;
    // Whether offset and length count in SQLInputString; otherwise in the clause's text.
    bool inInput = true;
};

// The findings of one moment, shared by the collection, its enumerators and the finding objects
// made from it, none of which needs the composer any more: they never change.
using FindingRecords = std::shared_ptr<const std::vector<FindingRecord>>;

// The composer's findings as they stand now. Throws std::bad_alloc.
FindingRecords RecordFindings(const BasicTessary<wchar_t>& composer);

}  // namespace tessary::com
