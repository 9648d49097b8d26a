#include "mill/BallPasses.h"

#include <algorithm>
#include <cstddef>
#include <thread>
#include <vector>

#include "mill/BallGrid.h"
#include "mill/BallPassesPlain.h"

namespace ballpass {
namespace {

// A kernel entry that can change the result: column offset b and depth k.
struct Entry {
  int b;
  short k;
};

enum class Mode { kEnvelope, kActualValue };

// One output row of the shifted result, computed from the untouched source.
// 16-bit lanes: the caller has made sure no sum or difference overflows.
#if defined(__x86_64__) && !defined(__SANITIZE_ADDRESS__)
__attribute__((target_clones("avx2", "default")))
#endif
void Row(Mode mode, const short* source, int columns, int width, int n, const std::vector<std::vector<Entry>>& entries,
         int i, int r, short* out) {
  if (mode == Mode::kEnvelope) {
    std::fill(out, out + width, static_cast<short>(0));
  } else {
    std::copy(source + (i + r) * columns + r, source + (i + r) * columns + r + width, out);
  }
  for (int a = 0; a < n; ++a) {
    const short* line = source + (i + a) * columns;
    for (const Entry& e : entries[static_cast<std::size_t>(a)]) {
      const short* p = line + e.b;
      const short k = e.k;
      if (mode == Mode::kEnvelope) {
        for (int j = 0; j < width; ++j) {
          const short v = static_cast<short>(p[j] - k);
          out[j] = v > out[j] ? v : out[j];
        }
      } else {
        for (int j = 0; j < width; ++j) {
          const short v = static_cast<short>(p[j] + k);
          out[j] = v < out[j] ? v : out[j];
        }
      }
    }
  }
}

void Run(Mode mode, short* grid, int rows, int columns, int r, const short* kernel) {
  const int n = 2 * r + 1;
  const int height = rows - 2 * r;
  const int width = columns - 2 * r;
  if (r < 0 || height <= 0 || width <= 0) return;
  const std::size_t cells = static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns);
  const auto [lowest, highest] = std::minmax_element(grid, grid + cells);
  const int low = *lowest;
  const int high = *highest;
  // Every difference and sum of a cell and an entry (0 .. 400) must stay
  // within 16 bits for the fast lanes; other grids take the plain walk.
  if (low < -32768 + CBallGrid::kUnreached || high > 32767 - CBallGrid::kUnreached) {
    if (mode == Mode::kEnvelope) {
      PlainEnvelope(grid, rows, columns, r, kernel);
    } else {
      PlainActualValue(grid, rows, columns, r, kernel);
    }
    return;
  }
  // Entries that cannot win are left out: in the envelope a cell minus the
  // entry below 0 everywhere, in the actual value a sum above every cell.
  std::vector<std::vector<Entry>> entries(static_cast<std::size_t>(n));
  for (int a = 0; a < n; ++a) {
    for (int b = 0; b < n; ++b) {
      const short k = kernel[a * n + b];
      const bool useless = mode == Mode::kEnvelope ? high - k <= 0 : low + k >= high;
      if (!useless) entries[static_cast<std::size_t>(a)].push_back({b, k});
    }
  }
  const std::vector<short> source(grid, grid + cells);
  const unsigned hardware = std::max(1u, std::thread::hardware_concurrency());
  const long long work = static_cast<long long>(height) * width * n * n;
  const int threads = std::clamp(std::min(static_cast<int>(hardware), height / 4), 1, 16);
  auto band = [&](int first, int last) {
    for (int i = first; i < last; ++i) Row(mode, source.data(), columns, width, n, entries, i, r, grid + i * columns);
  };
  if (threads == 1 || work < (1 << 18)) {
    band(0, height);
    return;
  }
  std::vector<std::thread> pool;
  const int per = (height + threads - 1) / threads;
  for (int t = 1; t < threads; ++t) {
    const int first = t * per;
    const int last = std::min(height, first + per);
    if (first < last) pool.emplace_back(band, first, last);
  }
  band(0, std::min(height, per));
  for (std::thread& t : pool) t.join();
}

}  // namespace

void Envelope(short* grid, int rows, int columns, int r, const short* kernel) {
  Run(Mode::kEnvelope, grid, rows, columns, r, kernel);
}

void ActualValue(short* grid, int rows, int columns, int r, const short* kernel) {
  Run(Mode::kActualValue, grid, rows, columns, r, kernel);
}

}  // namespace ballpass
