// A byte stream decoded as property assignments on one composer, checked after every step
// against the invariants and the plain reference driven alongside. SQLStructured is one of the
// properties assigned, so the stream switches between the two modes of splitting as it goes.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "check.hpp"
#include "findings_check.hpp"
#include "invariants.hpp"
#include "operation_stream.hpp"
#include "reads_back.hpp"
#include "reference/plain_tessary.hpp"
#include "reference_agreement.hpp"
#include "snapshot.hpp"

namespace {

using namespace tessary;
using namespace tessary::fuzz;

// A clause setter changes its own clause, its entry and the output, and nothing else; the
// prefix's setter the prefix and the output; SQLStructured only itself.
void requireOnlyClauseChanged(Snapshot<char> after, const Snapshot<char>& before, Property p) {
    const auto at = static_cast<std::size_t>(p) - 1;
    after.texts[at] = before.texts[at];
    after.flags[at] = before.flags[at];
    if (p == Property::SQLStructured) {
        requireSame(after, before, "SQLStructured is stored and changes nothing else");
        return;
    }
    if (const ClauseRow row = propertyInfo(p).row; row != ClauseRow::None) {
        const auto entry = static_cast<std::size_t>(rowIndex(row)) - 1;
        after.entries[entry] = before.entries[entry];
    }
    const auto output = static_cast<std::size_t>(Property::SQLOutputString) - 1;
    after.texts[output] = before.texts[output];
    requireSame(after, before, "a clause setter touches only its clause");
}

// Assigns a statement to both composers; whether it was taken.
bool applyStatement(clsTessary& c, reference::PlainTessary& plain, std::string_view statement) {
    const Snapshot<char> before = snapshotOf(c);
    bool taken = true;
    try {
        c.SQLInputString(statement);
    } catch (const std::invalid_argument& e) {
        require(*e.what() != '\0', "a refusal says what is missing");
        requireSame(snapshotOf(c), before, "a refused statement leaves every property as it was");
        taken = false;
    }
    try {
        plain.SQLInputString(statement);
        require(taken, "refused exactly when the reference refuses");
    } catch (const std::invalid_argument&) {
        require(!taken, "refused exactly when the reference refuses");
    }
    return taken;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    clsTessary c;
    reference::PlainTessary plain;
    // Half the streams start out structured.
    if (in.ConsumeBool()) {
        c.SQLStructured(kTrue);
        plain.SQLStructured(kTrue);
    }
    // The output is what the clauses compose until it is assigned directly.
    bool composedFromClauses = true;

    while (in.remaining_bytes() > 0) {
        const Operation op = nextOperation(in);
        const Property p = op.property;
        if (p == Property::SQLInputString) {
            if (applyStatement(c, plain, op.text)) composedFromClauses = true;
        } else if (p == Property::SQLOutputString) {
            c.SQLOutputString(op.text);
            plain.SQLOutputString(op.text);
            composedFromClauses = false;
        } else if (isFlagProperty(p)) {
            const Snapshot<char> before = snapshotOf(c);
            setFlag(c, p, op.flag);
            setFlag(plain, p, op.flag);
            require(getFlag(c, p) == op.flag, "a flag keeps the very value given");
            requireOnlyClauseChanged(snapshotOf(c), before, p);
            // Setting the mode composes nothing, so the output stays whatever it was.
            if (p != Property::SQLStructured) composedFromClauses = true;
        } else {
            const Snapshot<char> before = snapshotOf(c);
            setText(c, p, std::string_view(op.text));
            setText(plain, p, std::string_view(op.text));
            const std::string_view stored =
                p == Property::SQLPrefix
                    ? std::string_view(c.SQLPrefix())
                    : std::string_view(c.ClauseList().Item(rowIndex(propertyInfo(p).row)).Value());
            requireEqual(stored, std::string_view(op.text), "a clause setter stores its text");
            requireOnlyClauseChanged(snapshotOf(c), before, p);
            if (op.composable) require(isComposable(stored, true), "the composable step holds");
            composedFromClauses = true;
        }
        requireInvariants(c);
        requireFindings(c, false);
        requireAgreement(c, plain);
        if (composedFromClauses) requireReadsBack(c);
    }
    return 0;
}
