/*
 * Prints, for each workload kept, what Findings() adds to assigning a text and reading its output.
 * Two lambdas drive the same composer over the whole text set, one without and one with the
 * findings, and are sampled in turn. Untimed passes then total the findings and count heap
 * allocations; they come last because the composer has to be warm by then.
 */
#include "findings_cost.hpp"

#include <cstdio>
#include <string>
#include <tessary/tessary.hpp>

#include "support/counting_allocator.hpp"

namespace tessary::bench {

using support::heapCounters;

void printFindingsCost(const std::vector<Workload>& workloads, std::string_view filter,
                       const Timing& timing) {
    std::printf(
        "\nFindings on request (reused composer; off: SQLInputString then SQLOutputString, "
        "on: then also Findings())\n");
    std::printf("%-22s %10s %12s %12s %7s %9s %9s\n", "workload", "bytes/op", "off ns/op",
                "on ns/op", "on/off", "findings", "alloc-on");
    for (const Workload& w : workloads) {
        // The filter matches as a substring, so an empty one keeps every name. The limit sits
        // above 1 MiB because texts built to that size can run slightly over it.
        if (w.name.find(filter) == std::string::npos || w.bytesPerText() > 1.5 * kMiB) continue;
        // The C and fresh-composer rows hold the everyday texts again; their findings are the
        // same work, so each text set is measured once.
        if (w.op == Op::CByName || w.op == Op::CByNumber || w.op == Op::FreshAllProperties) {
            continue;
        }
        const double count = static_cast<double>(w.texts.size());
        clsTessary c;
        c.SQLStructured(w.structured ? kTrue : kFalse);
        std::size_t found = 0;
        auto off = [&] {
            for (const std::string& t : w.texts) {
                c.SQLInputString(t);
                keep(c.SQLOutputString().size());
            }
        };
        auto on = [&] {
            for (const std::string& t : w.texts) {
                c.SQLInputString(t);
                keep(c.SQLOutputString().size());
                keep(c.Findings().size());
            }
        };
        Contender without, with;
        // Alternating the two lets a slow spell of the machine fall on both rather than on one
        // side of the ratio.
        for (int s = 0; s < timing.samples; ++s) {
            without.sample(timing, off);
            with.sample(timing, on);
        }
        for (const std::string& t : w.texts) {
            c.SQLInputString(t);
            found += c.Findings().size();
        }
        // The allocation counter only rises, so the difference around one run of the lambda,
        // divided by the number of texts, is the figure per op.
        const auto before = heapCounters().allocations;
        on();
        const double allocations = static_cast<double>(heapCounters().allocations - before) / count;
        std::printf("%-22s %10.0f %12.0f %12.0f %7.2f %9.2f %9.1f\n", w.name.c_str(),
                    w.bytesPerText(), without.seconds() / count * 1e9, with.seconds() / count * 1e9,
                    with.seconds() / without.seconds(), static_cast<double>(found) / count,
                    allocations);
    }
    std::printf(
        "findings: per op; alloc-on: heap allocations per op with findings (the split "
        "alone makes none once warm).\n");
}

}  // namespace tessary::bench
