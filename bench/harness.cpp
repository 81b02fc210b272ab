#include "harness.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "reference/plain_tessary.hpp"
#include <tessary/tessary.hpp>
#include "support/counting_allocator.hpp"

namespace tessary::bench {

using support::HeapCounters;
using support::heapCounters;
using support::resetHeapPeak;

namespace {

// The measured op: a statement in, the statement out and, for everyday statements, the clause
// reads a host would make.
template <typename Composer>
std::size_t assignAndRead(Composer& c, const std::string& text, bool readClauses) {
    c.SQLInputString(text);
    std::size_t seen = c.SQLOutputString().size();
    if (readClauses) seen += c.SQLSelect().size() + c.SQLWhere().size();
    return seen;
}

bool sameReading(const std::string& text) {
    clsTessary ours;
    reference::PlainTessary plain;
    ours.SQLInputString(text);
    plain.SQLInputString(text);
    return ours.SQLOutputString() == plain.SQLOutputString() &&
           ours.SQLInputString() == plain.SQLInputString() &&
           ours.SQLSelect() == plain.SQLSelect() && ours.SQLFrom() == plain.SQLFrom() &&
           ours.SQLWhere() == plain.SQLWhere() && ours.SQLUnion() == plain.SQLUnion() &&
           ours.SQLGroupBy() == plain.SQLGroupBy();
}

}  // namespace

Row measure(const Workload& workload, const Timing& timing) {
    const std::vector<std::string>& texts = workload.texts;
    const bool readClauses = workload.kind == WorkloadKind::Typical;
    const double count = static_cast<double>(texts.size());
    Row row{workload.name, workload.kind, workload.bytesPerText()};

    for (const std::string& t : texts) {
        row.agree = row.agree && sameReading(t);
    }

    clsTessary reused;
    reference::PlainTessary plain;
    std::size_t longest = 0;
    for (const std::string& t : texts) longest = std::max(longest, t.size());
    std::vector<char> copy(longest);

    auto oursPass = [&] {
        for (const std::string& t : texts) keep(assignAndRead(reused, t, readClauses));
    };
    auto freshPass = [&] {
        for (const std::string& t : texts) {
            clsTessary fresh;
            keep(assignAndRead(fresh, t, readClauses));
        }
    };
    auto referencePass = [&] {
        for (const std::string& t : texts) keep(assignAndRead(plain, t, readClauses));
    };
    auto memcpyPass = [&] {
        for (const std::string& t : texts) {
            std::memcpy(copy.data(), t.data(), t.size());
            keep(copy.data());
        }
    };
    auto sqlitePass = [&] {
        for (const std::string& t : texts) keep(sqlite3_complete(t.c_str()));
    };

    Contender ours, fresh, reference, copying, sqlite;
    for (int s = 0; s < timing.samples; ++s) {
        copying.sample(timing, memcpyPass);
        ours.sample(timing, oursPass);
        fresh.sample(timing, freshPass);
        reference.sample(timing, referencePass);
        sqlite.sample(timing, sqlitePass);
    }
    row.ours = ours.seconds() / count;
    row.oursFresh = fresh.seconds() / count;
    row.reference = reference.seconds() / count;
    row.memcpy = copying.seconds() / count;
    row.sqlite = sqlite.seconds() / count;

    // The reused composer has seen every text many times by now: it is warm.
    const auto beforeReused = heapCounters().allocations;
    oursPass();
    row.allocationsReused = static_cast<double>(heapCounters().allocations - beforeReused) / count;

    const auto beforeFresh = heapCounters().allocations;
    freshPass();
    row.allocationsFresh = static_cast<double>(heapCounters().allocations - beforeFresh) / count;

    for (const std::string& t : texts) {
        resetHeapPeak();
        const HeapCounters base = heapCounters();
        {
            clsTessary c;
            keep(assignAndRead(c, t, readClauses));
        }
        const double grown = static_cast<double>(heapCounters().peakBytes - base.liveBytes);
        row.peakPerByte = std::max(row.peakPerByte, grown / static_cast<double>(t.size()));
    }
    return row;
}

}  // namespace tessary::bench
