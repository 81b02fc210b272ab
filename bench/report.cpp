#include "report.hpp"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

namespace tessary::bench {
namespace {

const Row* find(const std::vector<Row>& rows, const std::string& name) {
    const auto it =
        std::find_if(rows.begin(), rows.end(), [&](const Row& r) { return r.name == name; });
    return it == rows.end() ? nullptr : &*it;
}

double perByte(const Row& r) {
    return r.ours / r.bytesPerOp;
}

void goal(const char* text, const std::optional<bool>& pass, const std::string& figure) {
    std::printf("  %-5s %-62s %s\n", !pass ? "n/a" : *pass ? "PASS" : "MISS", text, figure.c_str());
}

std::string format(const char* pattern, double a, double b = 0, double c = 0) {
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, pattern, a, b, c);
    return buffer;
}

}  // namespace

void printTable(const std::vector<Row>& rows) {
    std::printf("%-22s %10s %12s %9s %12s %8s %9s %8s %7s %7s %7s %5s\n", "workload", "bytes/op",
                "ours ns/op", "MB/s", "fresh ns/op", "/memcpy", "ref/ours", "/sqlite", "alloc-f",
                "alloc-r", "peak/N", "same");
    for (const Row& r : rows) {
        std::printf("%-22s %10.0f %12.0f %9.1f %12.0f %8.2f %9.1f %8.2f %7.1f %7.1f %7.2f %5s\n",
                    r.name.c_str(), r.bytesPerOp, r.ours * 1e9, r.bytesPerOp / r.ours / 1e6,
                    r.oursFresh * 1e9, r.ours / r.memcpy, r.reference / r.ours, r.ours / r.sqlite,
                    r.allocationsFresh, r.allocationsReused, r.peakPerByte, r.agree ? "yes" : "NO");
    }
    std::printf(
        "\nours: reused composer, SQLInputString then SQLOutputString (typical: also SQLSelect and "
        "SQLWhere); fresh: a new composer per op.\n/memcpy = ours / memcpy of the same bytes; "
        "ref/ours = speed-up over the plain reference; /sqlite = ours / sqlite3_complete().\n"
        "alloc-f, alloc-r: heap allocations per op, fresh and reused (warm) composer; peak/N: "
        "peak heap growth of a fresh op / statement bytes.\n");
}

void printGoals(const std::vector<Row>& rows) {
    const Row* typical = find(rows, "typical corpus");
    const Row* k64 = find(rows, "long 64 KiB");
    const Row* m1 = find(rows, "long 1 MiB");
    const Row* m16 = find(rows, "long 16 MiB");
    std::printf("\nGoals\n");

    if (m1 && m16) {
        const double a = m1->ours / m1->memcpy;
        const double b = m16->ours / m16->memcpy;
        goal("long statements: assign + output <= 6x memcpy", a <= 6 && b <= 6,
             format("1 MiB %.2fx, 16 MiB %.2fx", a, b));
        const double scaling = m16->ours / m1->ours;
        // memcpy's own ratio shows how much of the growth is the caches, not the scan.
        goal("linear scaling: time(16 MiB) / time(1 MiB) <= 18", scaling <= 18,
             format("%.1f (memcpy itself %.1f)", scaling, m16->memcpy / m1->memcpy));
    } else {
        goal("long statements: assign + output <= 6x memcpy", std::nullopt, "");
        goal("linear scaling: time(16 MiB) / time(1 MiB) <= 18", std::nullopt, "");
    }
    // Both statements are far beyond the caches, so this ratio is the scan's own growth; linear
    // is 6.25, and the allowance is the one of the goal above (18 for 16).
    if (const Row* m100 = find(rows, "long 100 MiB"); m100 && m16) {
        const double scaling = m100->ours / m16->ours;
        goal("linear scaling: time(100 MiB) / time(16 MiB) <= 7.0", scaling <= 7.0,
             format("%.2f (memcpy itself %.2f)", scaling, m100->memcpy / m16->memcpy));
    }

    const Row* slowest = nullptr;
    for (const Row& r : rows) {
        if (!slowest || r.ours / r.sqlite > slowest->ours / slowest->sqlite) slowest = &r;
    }
    if (slowest) {
        const double worst = slowest->ours / slowest->sqlite;
        goal("faster than sqlite3_complete() on every workload (ratio < 1.0)", worst < 1.0,
             format("worst %.2f", worst) + " (" + slowest->name + ")");
    }

    if (m1) {
        const double speedUp = m1->reference / m1->ours;
        goal(">= 50x faster than the plain reference at 1 MiB", speedUp >= 50,
             format("%.1fx", speedUp));
    } else {
        goal(">= 50x faster than the plain reference at 1 MiB", std::nullopt, "");
    }
    if (typical) {
        const double speedUp = typical->reference / typical->ours;
        goal(">= 3x faster than the plain reference on the typical corpus", speedUp >= 3,
             format("%.1fx", speedUp));
    } else {
        goal(">= 3x faster than the plain reference on the typical corpus", std::nullopt, "");
    }

    const Row* hardest = nullptr;
    for (const Row& r : rows) {
        if (r.kind == WorkloadKind::Adversarial && (!hardest || perByte(r) > perByte(*hardest))) {
            hardest = &r;
        }
    }
    if (hardest && m1) {
        const double ratio = perByte(*hardest) / perByte(*m1);
        goal("no adversarial text > 3x the long 1 MiB time (per byte)", ratio <= 3,
             format("worst %.2fx", ratio) + " (" + hardest->name + ")");
    } else {
        goal("no adversarial text > 3x the long 1 MiB time (per byte)", std::nullopt, "");
    }

    double reusedMax = 0;
    double freshMax = 0;
    for (const Row& r : rows) {
        reusedMax = std::max(reusedMax, r.allocationsReused);
        freshMax = std::max(freshMax, r.allocationsFresh);
    }
    if (!rows.empty()) {
        goal("reused composer: no heap allocation per op once warm", reusedMax == 0,
             format("max %.1f per op", reusedMax));
    }
    if (k64 && m1 && m16) {
        const bool fixed = k64->allocationsFresh == m1->allocationsFresh &&
                           m1->allocationsFresh == m16->allocationsFresh;
        goal("fresh composer: allocation count independent of length", fixed,
             format("64 KiB %.0f, 1 MiB %.0f, 16 MiB %.0f", k64->allocationsFresh,
                    m1->allocationsFresh, m16->allocationsFresh) +
                 format("; max over all workloads %.1f", freshMax));
    } else {
        goal("fresh composer: allocation count independent of length", std::nullopt, "");
    }

    const Row* hungriest = nullptr;
    for (const Row& r : rows) {
        if (r.kind != WorkloadKind::Typical &&
            (!hungriest || r.peakPerByte > hungriest->peakPerByte)) {
            hungriest = &r;
        }
    }
    if (hungriest) {
        goal("peak extra memory < 6 N (64 KiB and larger)", hungriest->peakPerByte < 6,
             format("worst %.2f N", hungriest->peakPerByte) + " (" + hungriest->name + ")");
    }
}

}  // namespace tessary::bench
