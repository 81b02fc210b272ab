#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tessary::bench {

enum class WorkloadKind { Typical, Long, Adversarial };

// Texts that are measured together: one op is one statement of `texts`.
struct Workload {
    std::string name;
    WorkloadKind kind;
    std::vector<std::string> texts;

    std::size_t bytes() const;
    double bytesPerText() const { return static_cast<double>(bytes()) / texts.size(); }
};

inline constexpr std::size_t kKiB = 1024;
inline constexpr std::size_t kMiB = 1024 * kKiB;

// About a hundred everyday statements of 60 to 400 bytes, every clause kind among them.
Workload typicalCorpus(unsigned seed);

// One statement of at least `size` bytes: long IN lists, long OR chains, many UNION parts and big
// string literals, in the same proportions at every size.
Workload longStatement(std::size_t size, unsigned seed);

// Texts of about `size` bytes that are cheap to read but hard to scan.
std::vector<Workload> adversarialTexts(std::size_t size);

}  // namespace tessary::bench
