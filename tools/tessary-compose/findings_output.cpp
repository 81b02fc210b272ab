#include "findings_output.hpp"

#include <string>
#include <string_view>

namespace tessary::cli {

namespace {

// The property of the finding's clause or prefix; the finding must name one.
std::string_view clauseName(const Finding& f) {
    return propertyName(*findingProperty(f));
}

// The text a finding's offset and length count in: the input, or the clause the caller set.
std::string_view source(const Finding& f) {
    return f.inInput ? "SQLInputString" : clauseName(f);
}

std::string_view covered(const clsTessary& composer, const Finding& f) {
    const std::string_view text = f.inInput ? composer.SQLInputString()
                                  : f.inPrefix
                                      ? composer.SQLPrefix()
                                      : composer.ClauseList().Item(rowIndex(f.clause)).Value();
    return text.substr(f.offset, f.length);
}

// A finding starts and ends next to an ASCII character or at an end of its text, so in valid
// UTF-8 it never cuts a character.
std::string quoted(std::string_view text) {
    return nlohmann::json(std::string(text)).dump();
}

}  // namespace

void printFindings(std::ostream& out, const clsTessary& composer,
                   const std::vector<Finding>& findings) {
    for (const Finding& f : findings) {
        out << "Finding: " << findingKindName(f.kind);
        if (findingProperty(f)) out << " (" << clauseName(f) << ")";
        if (!f.inInput) out << " in its assigned text";
        out << " at " << f.offset << ", length " << f.length << ": " << quoted(covered(composer, f))
            << '\n';
    }
}

nlohmann::ordered_json findingsJson(const clsTessary& composer,
                                    const std::vector<Finding>& findings) {
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const Finding& f : findings) {
        nlohmann::ordered_json item;
        item["kind"] = findingKindName(f.kind);
        item["clause"] = findingProperty(f) ? nlohmann::ordered_json(clauseName(f))
                                            : nlohmann::ordered_json(nullptr);
        item["in"] = source(f);
        item["offset"] = f.offset;
        item["length"] = f.length;
        item["text"] = std::string(covered(composer, f));
        array.push_back(std::move(item));
    }
    return array;
}

}  // namespace tessary::cli
