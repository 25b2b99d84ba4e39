// Timing for the benchmark programs: the median of repeated runs, which a
// single slow run (another process, a cold cache) does not move.
#pragma once

#include <algorithm>
#include <chrono>
#include <utility>
#include <vector>

namespace mw::bench {

inline double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

template <class F>
double MedianMs(int repetitions, F&& run) {
  std::vector<double> ms;
  for (int r = 0; r < repetitions; ++r) {
    const auto start = std::chrono::steady_clock::now();
    run();
    const auto end = std::chrono::steady_clock::now();
    ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
  }
  return Median(std::move(ms));
}

}  // namespace mw::bench
