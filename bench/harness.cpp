/*
 * Fills one Row per workload. It first checks that the composer and the plain reference read the
 * texts alike, then times all contenders in rotation, then runs untimed passes for allocations and
 * peak heap. Each pass is a lambda over the whole text set, so its seconds and counts are divided
 * by the number of texts. The order matters: the reused composer and the C handle are warmed by
 * the timed samples before their allocations are counted.
 */
#include "harness.hpp"

#include <sqlite3.h>
#include <tessary/tessary.h>

#include <algorithm>
#include <cstring>
#include <tessary/properties.hpp>
#include <tessary/tessary.hpp>
#include <vector>

#include "reference/plain_tessary.hpp"
#include "support/counting_allocator.hpp"

namespace tessary::bench {

using support::HeapCounters;
using support::heapCounters;
using support::resetHeapPeak;

namespace {

constexpr Property property(int number) {
    return static_cast<Property>(number);
}

// The properties an op that reads them all reads: those of the first interface, so that the
// flat rows measure the same work as they always have, and in a structured split all of them.
int propertiesRead(bool structured) {
    return structured ? kPropertyCount : static_cast<int>(kInterface10PropertyCount);
}

// Property numbers start at 1, so the loop includes count itself. Adding up flag bits and text
// lengths yields one value that depends on each read, which the caller passes to keep().
template <typename Composer>
std::size_t readAll(const Composer& c, int count) {
    std::size_t seen = 0;
    for (int number = 1; number <= count; ++number) {
        const Property p = property(number);
        if (isFlagProperty(p)) {
            seen += static_cast<std::size_t>(getFlag(c, p) & 1);
        } else {
            seen += getText(c, p).size();
        }
    }
    return seen;
}

// The C++ side of an op: a statement in, then the reads the op names.
template <typename Composer>
std::size_t assignAndRead(Composer& c, const std::string& text, Op op, int count) {
    // Ops other than the two tested below fall through to reading everything, which is why measure
    // maps the C and fresh ops to AllProperties before it calls this.
    c.SQLInputString(text);
    if (op == Op::Output) return c.SQLOutputString().size();
    if (op == Op::SomeClauses) {
        return c.SQLOutputString().size() + c.SQLSelect().size() + c.SQLWhere().size();
    }
    return readAll(c, count);
}

// Sums the same kind of figure as readAll, but through the C functions, addressing properties by
// name or by number. It reads the flat property count whatever the workload.
std::size_t readAllThroughC(tessary_composer* c, const std::string& text, bool byName) {
    std::size_t seen = 0;
    const char* read = nullptr;
    std::size_t length = 0;
    std::int16_t flag = 0;
    if (byName) {
        tessary_set_text(c, "SQLInputString", text.data(), text.size());
        // The names are string literals, so each is NUL-terminated as the C interface needs.
        for (int number = 1; number <= propertiesRead(false); ++number) {
            // Numbers start at 1 and the table at 0, so property 1 is entry 0.
            const char* name = kProperties[static_cast<std::size_t>(number - 1)].name.data();
            if (isFlagProperty(property(number))) {
                tessary_get_flag(c, name, &flag);
                // The flag is a signed 16-bit value; taking its low bit keeps each one's share of
                // the sum at 0 or 1.
                seen += static_cast<std::size_t>(flag & 1);
            } else {
                tessary_get_text(c, name, &read, &length);
                seen += length;
            }
        }
    } else {
        tessary_set_text_by_number(c, 1, text.data(), text.size());
        for (int number = 1; number <= propertiesRead(false); ++number) {
            if (isFlagProperty(property(number))) {
                tessary_get_flag_by_number(c, number, &flag);
                seen += static_cast<std::size_t>(flag & 1);
            } else {
                tessary_get_text_by_number(c, number, &read, &length);
                seen += length;
            }
        }
    }
    return seen;
}

// Builds both objects anew for each text, so nothing carries over from an earlier one. It compares
// all kPropertyCount properties even for a flat split, where the timed ops read fewer, and stops
// at the first difference.
bool sameReading(const std::string& text, Flag structured) {
    clsTessary ours;
    reference::PlainTessary plain;
    ours.SQLStructured(structured);
    plain.SQLStructured(structured);
    ours.SQLInputString(text);
    plain.SQLInputString(text);
    for (int number = 1; number <= kPropertyCount; ++number) {
        const Property p = property(number);
        const bool same = isFlagProperty(p) ? getFlag(ours, p) == getFlag(plain, p)
                                            : getText(ours, p) == getText(plain, p);
        if (!same) return false;
    }
    return true;
}

}  // namespace

Row measure(const Workload& workload, const Timing& timing) {
    const std::vector<std::string>& texts = workload.texts;
    const Op op = workload.op;
    const bool throughC = op == Op::CByName || op == Op::CByNumber;
    const bool freshOnly = op == Op::FreshAllProperties;
    // The C++ op that stands beside a C or fresh row: both of those read all properties, so the
    // C++ side has to do so too for the ratio to compare equal work.
    const Op cxxOp = throughC || freshOnly ? Op::AllProperties : op;
    const double ops = static_cast<double>(texts.size());
    Row row{workload.name, workload.kind, op, workload.bytesPerText()};
    row.structured = workload.structured;
    const Flag structured = workload.structured ? kTrue : kFalse;
    const int count = propertiesRead(workload.structured);

    for (const std::string& t : texts) {
        // Once one text differs, the short circuit skips the remaining comparisons and agree stays
        // false.
        row.agree = row.agree && sameReading(t, structured);
    }

    clsTessary reused;
    // SQLStructured is not called on this one, so flatPass times the default split even when the
    // workload is structured.
    clsTessary flat;
    reference::PlainTessary plain;
    reused.SQLStructured(structured);
    plain.SQLStructured(structured);
    tessary_composer* handle = tessary_create();
    std::size_t longest = 0;
    for (const std::string& t : texts) longest = std::max(longest, t.size());
    // Sized to the longest text before any timing starts, so the copy passes neither allocate nor
    // write past a buffer.
    std::vector<char> copy(longest), copy2(longest), copy3(longest);

    auto reusedPass = [&] {
        for (const std::string& t : texts) keep(assignAndRead(reused, t, cxxOp, count));
    };
    auto flatPass = [&] {
        for (const std::string& t : texts) keep(assignAndRead(flat, t, cxxOp, count));
    };
    auto freshPass = [&] {
        for (const std::string& t : texts) {
            // Constructed inside the loop, so that setup and teardown are part of each op's time
            // and allocation count.
            clsTessary fresh;
            fresh.SQLStructured(structured);
            keep(assignAndRead(fresh, t, cxxOp, count));
        }
    };
    auto cPass = [&] {
        for (const std::string& t : texts) keep(readAllThroughC(handle, t, op == Op::CByName));
    };
    auto referencePass = [&] {
        for (const std::string& t : texts) keep(assignAndRead(plain, t, cxxOp, count));
    };
    auto memcpyPass = [&] {
        for (const std::string& t : texts) {
            std::memcpy(copy.data(), t.data(), t.size());
            // The memory clobber in keep makes the compiler treat the buffer as read, so the copy
            // is not dropped.
            keep(copy.data());
        }
    };
    auto memcpy3Pass = [&] {
        for (const std::string& t : texts) {
            std::memcpy(copy.data(), t.data(), t.size());
            std::memcpy(copy2.data(), copy.data(), t.size());
            std::memcpy(copy3.data(), copy2.data(), t.size());
            keep(copy3.data());
        }
    };
    auto sqlitePass = [&] {
        for (const std::string& t : texts) keep(sqlite3_complete(t.c_str()));
    };

    Contender ours, fresh, cxx, flatSplit, reference, copying, copying3, sqlite;
    {
        // Timed without counting: the counts come from the untimed passes below.
        const support::HeapCountingPaused paused;
        // Each round takes one sample per contender, which spreads slow spells of the machine over
        // all of them. The workload's own op goes to ours; C and fresh rows add the reused C++ op
        // as cxx, the others add the fresh pass.
        for (int s = 0; s < timing.samples; ++s) {
            if (workload.structured) flatSplit.sample(timing, flatPass);
            copying.sample(timing, memcpyPass);
            copying3.sample(timing, memcpy3Pass);
            if (throughC) {
                ours.sample(timing, cPass);
            } else if (freshOnly) {
                ours.sample(timing, freshPass);
            } else {
                ours.sample(timing, reusedPass);
            }
            if (throughC || freshOnly) {
                cxx.sample(timing, reusedPass);
            } else {
                fresh.sample(timing, freshPass);
            }
            reference.sample(timing, referencePass);
            sqlite.sample(timing, sqlitePass);
        }
    }
    row.ours = ours.seconds() / ops;
    // In a fresh-only row the fresh pass was already sampled as ours, so that figure fills both
    // fields.
    row.oursFresh = (freshOnly ? ours : fresh).seconds() / ops;
    // For rows where cxx took no sample, seconds() returns 0.0. The report relies on this:
    // cxxReused above 0 marks a C or fresh row.
    row.cxxReused = cxx.seconds() / ops;
    if (workload.structured) row.flat = flatSplit.seconds() / ops;
    row.reference = reference.seconds() / ops;
    row.memcpy = copying.seconds() / ops;
    row.memcpy3 = copying3.seconds() / ops;
    row.sqlite = sqlite.seconds() / ops;

    // The reused composer and handle have seen every text many times by now: they are warm.
    const auto beforeReused = heapCounters().allocations;
    // Runs the pass that ours timed, except in a fresh-only row, where the reused C++ pass is
    // counted here and freshPass further down.
    if (throughC) {
        cPass();
    } else {
        reusedPass();
    }
    row.allocationsReused = static_cast<double>(heapCounters().allocations - beforeReused) / ops;
    tessary_destroy(handle);

    const auto beforeFresh = heapCounters().allocations;
    freshPass();
    row.allocationsFresh = static_cast<double>(heapCounters().allocations - beforeFresh) / ops;

    for (const std::string& t : texts) {
        // The composer's own fixed storage is not the statement's: it is counted from after
        // the construction, which the allocation columns measure.
        clsTessary c;
        c.SQLStructured(structured);
        resetHeapPeak();
        const HeapCounters base = heapCounters();
        keep(assignAndRead(c, t, cxxOp, count));
        // The reset made the peak equal to the live bytes, so the difference is the growth during
        // this op alone. If 1,000 bytes were live, the peak reached 3,000 and the text has 1,000
        // bytes, the multiple is 2.0; the largest over all texts is kept.
        const double grown = static_cast<double>(heapCounters().peakBytes - base.liveBytes);
        row.peakPerByte = std::max(row.peakPerByte, grown / static_cast<double>(t.size()));
    }
    return row;
}

}  // namespace tessary::bench
