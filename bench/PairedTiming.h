#pragma once
// Paired measurements: the same work done through our library and directly in
// SQLite, timed in alternating batches inside one benchmark, so that a busy
// machine slows both sides alike; the side that goes first turns with each
// batch. Each side's time per operation and the
// ratios are reported as counters:
//   lib_us    our library, microseconds per operation
//   wal_us    raw SQLite in WAL mode with synchronous=FULL (the baseline)
//   same_us   raw SQLite with the settings our library gives its files
//   ratio     lib_us / wal_us          ratio_same  lib_us / same_us

#include <benchmark/benchmark.h>

#include <chrono>

namespace bench {

class PairedTiming {
 public:
  // Times one batch of each side; each callable does `operations` operations.
  template <class Lib, class Wal, class Same>
  void Batch(long operations, Lib&& lib, Wal&& wal, Same&& same) {
    for (int i = 0; i < 3; ++i) {
      switch ((i + batches_) % 3) {
        case 0:
          lib_ += Seconds(lib);
          break;
        case 1:
          wal_ += Seconds(wal);
          break;
        default:
          same_ += Seconds(same);
      }
    }
    ++batches_;
    operations_ += operations;
  }

  void Report(benchmark::State& state) const {
    if (operations_ == 0) return;
    const double n = static_cast<double>(operations_);
    state.counters["lib_us"] = lib_ * 1e6 / n;
    state.counters["wal_us"] = wal_ * 1e6 / n;
    state.counters["same_us"] = same_ * 1e6 / n;
    state.counters["ratio"] = wal_ > 0 ? lib_ / wal_ : 0;
    state.counters["ratio_same"] = same_ > 0 ? lib_ / same_ : 0;
    state.SetItemsProcessed(operations_);
  }

 private:
  template <class F>
  static double Seconds(F& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }

  double lib_ = 0, wal_ = 0, same_ = 0;
  long operations_ = 0;
  int batches_ = 0;
};

}  // namespace bench
