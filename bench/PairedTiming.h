#pragma once
// Paired measurements: the same work done through our library and directly in
// SQLite, timed in alternating batches inside one benchmark, so that a busy
// machine slows both sides alike; the side that goes first turns with each
// batch. Each side's time per operation and the
// ratios are reported as counters:
//   lib_us    our library, microseconds per operation
//   wal_us    raw SQLite in WAL mode with synchronous=FULL (the baseline)
//   same_us   raw SQLite with the settings our library gives its files
//   ratio     our time / the baseline's, the median over the batches
//   ratio_same  the same against the same-settings side
// The medians keep a burst of load on a shared machine, which slows one
// side's batch, from deciding the figure.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace bench {

class PairedTiming {
 public:
  // Times one batch of each side; each callable does `operations` operations.
  template <class Lib, class Wal, class Same>
  void Batch(long operations, Lib&& lib, Wal&& wal, Same&& same) {
    double t[3] = {};
    for (int i = 0; i < 3; ++i) {
      const int side = (i + batches_) % 3;
      t[side] = side == 0 ? Seconds(lib) : (side == 1 ? Seconds(wal) : Seconds(same));
    }
    lib_ += t[0];
    wal_ += t[1];
    same_ += t[2];
    if (t[1] > 0) ratios_.push_back(t[0] / t[1]);
    if (t[2] > 0) sameRatios_.push_back(t[0] / t[2]);
    ++batches_;
    operations_ += operations;
  }

  void Report(benchmark::State& state) const {
    if (operations_ == 0) return;
    const double n = static_cast<double>(operations_);
    state.counters["lib_us"] = lib_ * 1e6 / n;
    state.counters["wal_us"] = wal_ * 1e6 / n;
    state.counters["same_us"] = same_ * 1e6 / n;
    state.counters["ratio"] = Median(ratios_);
    state.counters["ratio_same"] = Median(sameRatios_);
    state.SetItemsProcessed(operations_);
  }

 private:
  static double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::nth_element(values.begin(), values.begin() + static_cast<long>(values.size() / 2), values.end());
    return values[values.size() / 2];
  }

  template <class F>
  static double Seconds(F& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }

  double lib_ = 0, wal_ = 0, same_ = 0;
  std::vector<double> ratios_, sameRatios_;
  long operations_ = 0;
  int batches_ = 0;
};

}  // namespace bench
