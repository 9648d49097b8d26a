#include "mill/BallPasses.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <thread>
#include <vector>

#include "mill/BallGrid.h"
#include "mill/BallPassesPlain.h"
#include "mill/PassWorkers.h"

// How the passes run. A window's value is the best, over the kernel's rows a,
// of the best over that row's entries: so each kernel row is first applied
// along every grid row on its own ("row partials"), then every output cell
// combines the n partials of the rows below it. Kernel rows that are equal
// (the kernels are symmetric about their centre row) share their partials,
// which halves the work. Each output depends only on the grid as it was
// before the pass, so rows are split over threads freely, and the result is
// that of the in-place walk.

namespace ballpass {
namespace {

enum class Mode { kEnvelope, kActualValue };

struct Entry {
  int b;    // column offset in the window
  short k;  // kernel depth
};

constexpr short kNone[2] = {-32768, 32767};  // neutral partial: envelope, actual value

#if defined(__x86_64__) && !defined(__SANITIZE_ADDRESS__)
#define ZV_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define ZV_VECTOR_CLONES
#endif

// The partial of `kBlock` columns from column j.
template <int kBlock>
inline void PartialBlock(bool envelope, const short* line, const Entry* entries, int count, int j, short* out) {
  short acc[kBlock];
  for (int t = 0; t < kBlock; ++t) acc[t] = kNone[envelope ? 0 : 1];
  for (int e = 0; e < count; ++e) {
    const short* p = line + j + entries[e].b;
    const short k = entries[e].k;
    if (envelope) {
      for (int t = 0; t < kBlock; ++t) {
        const short v = static_cast<short>(p[t] - k);
        acc[t] = v > acc[t] ? v : acc[t];
      }
    } else {
      for (int t = 0; t < kBlock; ++t) {
        const short v = static_cast<short>(p[t] + k);
        acc[t] = v < acc[t] ? v : acc[t];
      }
    }
  }
  std::copy(acc, acc + kBlock, out + j);
}

// One row partial: out[j] = best over the entries of line[j + b] -/+ k, in
// blocks of columns whose accumulators stay in registers; the last block
// overlaps the one before it (recomputing equal values) rather than running
// a slow tail. 16-bit lanes; the caller has made sure no difference or sum
// overflows.
ZV_VECTOR_CLONES
void Partial(bool envelope, const short* line, const Entry* entries, int count, int width, short* out) {
  constexpr int kWide = 64;
  constexpr int kNarrow = 8;
  if (width >= kWide) {
    for (int j = 0;; j += kWide) {
      const int at = std::min(j, width - kWide);
      PartialBlock<kWide>(envelope, line, entries, count, at, out);
      if (at == width - kWide) break;
    }
    return;
  }
  int j = 0;
  for (; j + kNarrow <= width; j += kNarrow) PartialBlock<kNarrow>(envelope, line, entries, count, j, out);
  for (; j < width; ++j) PartialBlock<1>(envelope, line, entries, count, j, out);
}

// One output row: the start value (0, or the centre cell) combined with the
// partials of the n rows of its windows.
ZV_VECTOR_CLONES
void Combine(bool envelope, const short* const* partials, int n, int width, const short* start, short* out) {
  for (int j = 0; j < width; ++j) out[j] = start != nullptr ? start[j] : 0;
  for (int a = 0; a < n; ++a) {
    const short* p = partials[a];
    if (envelope) {
      for (int j = 0; j < width; ++j) out[j] = p[j] > out[j] ? p[j] : out[j];
    } else {
      for (int j = 0; j < width; ++j) out[j] = p[j] < out[j] ? p[j] : out[j];
    }
  }
}

// Runs body(first, last) over [0, count) in pieces of a few rows, on the
// pass workers when `parallel` is set.
void Bands(int count, bool parallel, const std::function<void(int, int)>& body) {
  if (!parallel) {
    body(0, count);
    return;
  }
  const int size = std::max(2, count / 48);
  ParallelFor((count + size - 1) / size, [&](int piece) { body(piece * size, std::min(count, (piece + 1) * size)); });
}

void Run(Mode mode, short* grid, int rows, int columns, int r, const short* kernel) {
  const int n = 2 * r + 1;
  const int height = rows - 2 * r;
  const int width = columns - 2 * r;
  if (r < 0 || height <= 0 || width <= 0) return;
  const bool envelope = mode == Mode::kEnvelope;
  const std::size_t cells = static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns);
  const auto [lowest, highest] = std::minmax_element(grid, grid + cells);
  const int low = *lowest;
  const int high = *highest;
  // Every difference and sum of a cell and an entry (0 .. 400) must stay
  // within 16 bits on the fast lanes; other grids take the plain walk.
  if (low < -32768 + CBallGrid::kUnreached || high > 32767 - CBallGrid::kUnreached) {
    if (envelope) {
      PlainEnvelope(grid, rows, columns, r, kernel);
    } else {
      PlainActualValue(grid, rows, columns, r, kernel);
    }
    return;
  }
  // Kernel rows as entry lists, leaving out entries that cannot win (a cell
  // minus the entry below 0 everywhere; a sum above every cell), and equal
  // rows sharing one slot.
  std::vector<std::vector<Entry>> slots;
  std::vector<std::vector<short>> slotRows;
  std::vector<int> slotOf(static_cast<std::size_t>(n));
  long long work = 0;
  for (int a = 0; a < n; ++a) {
    std::vector<short> row(kernel + a * n, kernel + (a + 1) * n);
    auto same = std::find(slotRows.begin(), slotRows.end(), row);
    if (same != slotRows.end()) {
      slotOf[static_cast<std::size_t>(a)] = static_cast<int>(same - slotRows.begin());
      continue;
    }
    std::vector<Entry> entries;
    for (int b = 0; b < n; ++b) {
      const short k = row[static_cast<std::size_t>(b)];
      const bool useless = envelope ? high - k <= 0 : low + k >= high;
      if (!useless) entries.push_back({b, k});
    }
    work += static_cast<long long>(entries.size());
    slotOf[static_cast<std::size_t>(a)] = static_cast<int>(slots.size());
    slots.push_back(std::move(entries));
    slotRows.push_back(std::move(row));
  }
  work *= static_cast<long long>(rows) * width;
  const bool parallel = work >= (1LL << 23) && std::thread::hardware_concurrency() > 1;

  const std::vector<short> source(grid, grid + cells);
  const std::size_t slotSize = static_cast<std::size_t>(rows) * static_cast<std::size_t>(width);
  std::vector<short> partials(slots.size() * slotSize);
  Bands(rows, parallel, [&](int first, int last) {
    for (std::size_t s = 0; s < slots.size(); ++s) {
      for (int line = first; line < last; ++line) {
        Partial(envelope, source.data() + static_cast<std::size_t>(line) * columns, slots[s].data(),
                static_cast<int>(slots[s].size()), width, partials.data() + s * slotSize + static_cast<std::size_t>(line) * width);
      }
    }
  });
  Bands(height, parallel, [&](int first, int last) {
    std::vector<const short*> rowsOfWindow(static_cast<std::size_t>(n));
    for (int i = first; i < last; ++i) {
      for (int a = 0; a < n; ++a) {
        rowsOfWindow[static_cast<std::size_t>(a)] =
            partials.data() + static_cast<std::size_t>(slotOf[static_cast<std::size_t>(a)]) * slotSize + static_cast<std::size_t>(i + a) * width;
      }
      const short* start = envelope ? nullptr : source.data() + static_cast<std::size_t>(i + r) * columns + r;
      Combine(envelope, rowsOfWindow.data(), n, width, start, grid + static_cast<std::size_t>(i) * columns);
    }
  });
}

}  // namespace

void Envelope(short* grid, int rows, int columns, int r, const short* kernel) {
  Run(Mode::kEnvelope, grid, rows, columns, r, kernel);
}

void ActualValue(short* grid, int rows, int columns, int r, const short* kernel) {
  Run(Mode::kActualValue, grid, rows, columns, r, kernel);
}

}  // namespace ballpass
