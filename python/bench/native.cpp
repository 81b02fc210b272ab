// The native side of the Python benchmark: the benchmark's own texts, and the C++ API's time for
// the op that the Python side measures, taken in the same process.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <string>
#include <tessary/tessary.hpp>
#include <vector>

#include "workloads.hpp"

namespace py = pybind11;

namespace {

// A fresh composer per statement, the split setting, the statement, then every property read:
// what `Statement(text)` and reading each attribute do.
std::size_t freshAllProperties(const std::string& text, bool structured) {
    tessary::clsTessary c;
    c.SQLStructured(structured ? tessary::kTrue : tessary::kFalse);
    c.SQLInputString(text);
    std::size_t sum = 0;
    for (const tessary::PropertyInfo& info : tessary::kProperties) {
        if (info.kind == tessary::PropertyKind::Flag) {
            sum += static_cast<std::size_t>(tessary::getFlag(c, info.property) != 0);
        } else {
            sum += tessary::getText(c, info.property).size();
        }
    }
    return sum;
}

// The median over `samples` of the time per statement of one pass over `texts`.
double nanosecondsPerOp(const std::vector<std::string>& texts, bool structured, int samples) {
    std::vector<double> times;
    std::size_t sink = 0;
    for (int i = 0; i < samples; ++i) {
        const auto start = std::chrono::steady_clock::now();
        for (const std::string& text : texts) sink += freshAllProperties(text, structured);
        const std::chrono::duration<double, std::nano> took =
            std::chrono::steady_clock::now() - start;
        times.push_back(took.count() / static_cast<double>(texts.size()));
    }
    if (sink == 0) throw std::logic_error("the op read nothing");
    std::nth_element(times.begin(), times.begin() + samples / 2, times.end());
    return times[static_cast<std::size_t>(samples / 2)];
}

}  // namespace

PYBIND11_MODULE(tessary_bench_native, m) {
    m.def(
        "everyday_corpus", [](unsigned seed) { return tessary::bench::everydayCorpus(seed).texts; },
        py::arg("seed") = 5);
    m.def(
        "realistic_statement",
        [](std::size_t size, unsigned seed) {
            return tessary::bench::realisticStatement(size, seed).texts.front();
        },
        py::arg("size"), py::arg("seed"));
    m.def("cpp_fresh_all_properties_ns", &nanosecondsPerOp, py::arg("texts"), py::arg("structured"),
          py::arg("samples"), py::call_guard<py::gil_scoped_release>());
}
