#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <vector>

namespace tessary::bench {

// Keeps the compiler from dropping work whose result nobody reads.
template <typename T>
inline void keep(const T& value) {
    asm volatile("" : : "r,m"(value) : "memory");
}

struct Timing {
    // How long one sample runs at least, and how many samples each contender takes.
    double minSampleSeconds;
    int samples;
};

// Times `op` side by side with other contenders: each call takes one sample of a few
// repetitions, and the caller keeps the samples of every contender to take the median.
class Contender {
  public:
    template <typename Op>
    void sample(const Timing& timing, Op&& op) {
        using Clock = std::chrono::steady_clock;
        if (repetitions_ == 0) {
            const auto start = Clock::now();
            op();
            const double once = std::chrono::duration<double>(Clock::now() - start).count();
            repetitions_ = std::max<std::size_t>(
                1, static_cast<std::size_t>(timing.minSampleSeconds / std::max(once, 1e-9)));
        }
        const auto start = Clock::now();
        for (std::size_t i = 0; i < repetitions_; ++i) op();
        const double total = std::chrono::duration<double>(Clock::now() - start).count();
        seconds_.push_back(total / static_cast<double>(repetitions_));
    }

    // Median seconds per call of `op`.
    double seconds() const {
        std::vector<double> sorted = seconds_;
        std::sort(sorted.begin(), sorted.end());
        return sorted.empty() ? 0.0 : sorted[sorted.size() / 2];
    }

  private:
    std::size_t repetitions_ = 0;
    std::vector<double> seconds_;
};

}  // namespace tessary::bench
