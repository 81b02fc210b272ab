// Measures the composer against memcpy, the plain reference and sqlite3_complete() on the same
// texts, side by side in one process, and states each speed goal with its figure.
//
//   tessary_bench [--quick] [--filter=TEXT]
//
// --quick takes one short sample per contender and leaves out the 100 MiB statement (a smoke
// run); --filter keeps the workloads whose
// name contains TEXT. The exit status is 1 when the composer and the reference read a text
// differently, since the figures then compare different work.

#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "findings_cost.hpp"
#include "getter_texts.hpp"
#include "harness.hpp"
#include "isa/scan_path.hpp"
#include "report.hpp"
#include "workloads.hpp"

int main(int argc, char** argv) {
    using namespace tessary::bench;

    Timing timing{0.08, 7};
    std::string filter;
    bool quick = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--quick") {
            timing = {0.002, 1};
            quick = true;
        } else if (arg.starts_with("--filter=")) {
            filter = arg.substr(9);
        } else {
            std::fprintf(stderr, "usage: %s [--quick] [--filter=TEXT]\n", argv[0]);
            return 2;
        }
    }

    std::vector<Workload> workloads;
    workloads.push_back(typicalCorpus(7));
    const Workload everyday = everydayCorpus(5);
    workloads.push_back(everyday);
    for (const auto& [name, op] : {std::pair{"everyday, C by name", Op::CByName},
                                   std::pair{"everyday, C by number", Op::CByNumber},
                                   std::pair{"everyday, fresh composer", Op::FreshAllProperties}}) {
        Workload w = everyday;
        w.name = name;
        w.op = op;
        workloads.push_back(std::move(w));
    }
    for (const std::size_t size : {64 * kKiB, kMiB, 16 * kMiB}) {
        workloads.push_back(longStatement(size, 11));
    }
    // A statement far beyond every cache shows whether the time keeps growing linearly.
    if (!quick) workloads.push_back(longStatement(100 * kMiB, 11));
    for (const std::size_t size : {kMiB, 16 * kMiB}) {
        workloads.push_back(realisticStatement(size, 13));
    }
    if (!quick) workloads.push_back(realisticStatement(100 * kMiB, 13));
    for (Workload& w : adversarialTexts(kMiB)) workloads.push_back(std::move(w));
    for (Workload& w : getterTexts(kMiB)) workloads.push_back(std::move(w));

    // The structured split beside the flat one on the same texts, then its own hard cases.
    Workload everydayStructured = structuredVersion(everyday);
    everydayStructured.name = "everyday, all 21 read, structured";
    workloads.push_back(std::move(everydayStructured));
    workloads.push_back(structuredVersion(typicalCorpus(7)));
    workloads.push_back(structuredVersion(longStatement(kMiB, 11)));
    workloads.push_back(structuredVersion(realisticStatement(kMiB, 13)));
    for (Workload& w : structuredAdversarialTexts(kMiB)) workloads.push_back(std::move(w));

    const std::string_view path = tessary::scanPathName(tessary::scanPath());
    std::string paths;
    for (const tessary::ScanPath each : tessary::kScanPaths) {
        if (!paths.empty()) paths += '|';
        paths += tessary::scanPathName(each);
    }
    std::printf(
        "tessary benchmark: %d sample(s) of >= %.0f ms per contender, median kept; scan path %.*s "
        "(TESSARY_SCAN_PATH=%s forces one)\n\n",
        timing.samples, timing.minSampleSeconds * 1e3, static_cast<int>(path.size()), path.data(),
        paths.c_str());
    std::vector<Row> rows;
    bool agree = true;
    for (const Workload& w : workloads) {
        if (w.name.find(filter) == std::string::npos) continue;
        rows.push_back(measure(w, timing));
        agree = agree && rows.back().agree;
    }
    printTable(rows);
    printGoals(rows);
    printFindingsCost(workloads, filter, timing);
    if (!agree) std::printf("\nThe composer and the reference disagree on a workload.\n");
    return agree ? 0 : 1;
}
