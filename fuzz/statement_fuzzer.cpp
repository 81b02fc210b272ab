// A whole statement assigned to SQLInputString, then every property read and checked. The
// lowest bit of the first byte chooses the split: flat, or by structure.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "check.hpp"
#include "findings_check.hpp"
#include "invariants.hpp"
#include "reads_back.hpp"
#include "reference/plain_tessary.hpp"
#include "reference_agreement.hpp"
#include "snapshot.hpp"

namespace {

using namespace tessary;
using namespace tessary::fuzz;

// A composer with every kind of state in use, so that an assignment has something to replace
// or, when it fails, to keep.
clsTessary busyComposer(Flag structured) {
    clsTessary c;
    // The mode comes first, since it governs only later splits. The other setters follow the
    // statement, because a split that is taken replaces what was set before; a flat one, for
    // instance, leaves the prefix empty.
    c.SQLStructured(structured);
    c.SQLInputString("SHAPE {SELECT DISTINCT a FROM t NOWAIT  WHERE x = 1} APPEND ({b} AS c)");
    c.SQLPlain(7);
    c.SQLOrderBy("a DESC");
    c.SQLPrefix("WITH q AS (SELECT 1)");
    return c;
}

template <typename Composer>
Composer composerSplitting(Flag structured) {
    Composer c;
    c.SQLStructured(structured);
    return c;
}

std::u16string widenedUnits(std::string_view bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    // Going through unsigned char keeps the byte's value: 0xE9 becomes 0x00E9, where a signed char
    // would be extended to 0xFFE9.
    for (const char b : bytes) out.push_back(static_cast<char16_t>(static_cast<unsigned char>(b)));
    return out;
}

Snapshot<char16_t> widenedSnapshot(const Snapshot<char>& s) {
    Snapshot<char16_t> w;
    for (std::size_t i = 0; i < s.texts.size(); ++i) w.texts[i] = widenedUnits(s.texts[i]);
    for (std::size_t i = 0; i < s.entries.size(); ++i) w.entries[i] = widenedUnits(s.entries[i]);
    w.flags = s.flags;
    w.shapeWrapped = s.shapeWrapped;
    w.shapeTail = widenedUnits(s.shapeTail);
    return w;
}

// Assigns `statement`; whether it was taken.
template <typename Composer, typename View>
bool assign(Composer& c, View statement) {
    // Only std::invalid_argument counts as a refusal; another exception passes through to the
    // caller.
    try {
        c.SQLInputString(statement);
        return true;
    } catch (const std::invalid_argument&) {
        return false;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view statement(reinterpret_cast<const char*>(data), size);
    // The byte that picks the mode stays part of the statement: "SELECT" starts with 0x53 and is
    // split by structure, " SELECT" with 0x20 and is split flat. Empty input is split flat, and
    // the size test keeps data[0] from being read then.
    const Flag structured = size > 0 && (data[0] & 1u) != 0 ? kTrue : kFalse;

    clsTessary fresh = composerSplitting<clsTessary>(structured);
    const bool taken = assign(fresh, statement);
    requireInvariants(fresh);
    const Snapshot<char> result = snapshotOf(fresh);
    // The mode is itself a property in the snapshot, so the untouched composer must be given the
    // same one.
    if (!taken)
        requireSame(result, snapshotOf(composerSplitting<clsTessary>(structured)),
                    "a refused statement changes nothing");

    clsTessary busy = busyComposer(structured);
    const Snapshot<char> before = snapshotOf(busy);
    require(assign(busy, statement) == taken, "a statement is refused whatever came before");
    requireInvariants(busy);
    requireSame(snapshotOf(busy), taken ? result : before,
                taken ? "an assignment replaces all earlier state"
                      : "a refused statement leaves every property as it was");

    auto plain = composerSplitting<reference::PlainTessary>(structured);
    require(assign(plain, statement) == taken, "refused exactly when the reference refuses");
    requireAgreement(fresh, plain);

    clsTessaryUtf16 wide = composerSplitting<clsTessaryUtf16>(structured);
    const std::u16string units = widenedUnits(statement);
    require(assign(wide, std::u16string_view(units)) == taken, "UTF-16 refuses alike");
    requireInvariants(wide);
    requireSame(snapshotOf(wide), widenedSnapshot(result), "UTF-16 splits alike");
    // One unit per byte keeps offsets and lengths equal, so the findings compare directly. After a
    // refusal nothing was split, so passing `taken` leaves out the rule that holds only right
    // after a split.
    require(requireFindings(wide, taken) == requireFindings(fresh, taken),
            "UTF-16 finds alike, unit for byte");

    // Reading back needs an output composed from the clauses; it is one here, as nothing was
    // assigned to SQLOutputString directly.
    if (taken) requireReadsBack(fresh);
    return 0;
}
