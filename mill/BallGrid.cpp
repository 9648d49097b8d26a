#include "mill/BallGrid.h"

#include <cmath>
#include <cstdlib>

namespace {

// One row of the kernel table: the cutter classes [minMM, maxMM] of size n
// are built from ball radius R and spacing s (tenths), or set by hand.
struct Rule {
  int n;
  int minMM;
  int maxMM;
  double radius;  // 0: set by hand
  double spacing;
};

constexpr int kAny = 1 << 20;
constexpr Rule kRules[] = {
    {3, -kAny, 11, 0.0, 0.0},      {3, 12, kAny, 63.5, 40.0},    {5, -kAny, 11, 0.0, 0.0},
    {5, 12, kAny, 63.5, 30.0},     {7, -kAny, 8, 31.75, 10.0},   {7, 9, 11, 47.625, 15.0},
    {7, 12, 22, 63.5, 20.0},       {7, 23, kAny, 127.0, 40.0},   {9, -kAny, 23, 63.5, 15.0},
    {9, 24, kAny, 127.0, 30.0},    {11, -kAny, 23, 47.625, 10.0}, {11, 24, 35, 127.0, 25.0},
    {11, 36, kAny, 190.5, 40.0},   {13, -kAny, 23, 63.5, 10.0},  {13, 24, 35, 127.0, 20.0},
    {13, 36, kAny, 0.0, 0.0},      {15, -kAny, kAny, 190.5, 25.0}, {17, -kAny, kAny, 127.0, 15.0},
    {19, -kAny, kAny, 190.5, 20.0}, {25, -kAny, kAny, 127.0, 10.0}, {39, -kAny, kAny, 190.5, 10.0},
};

// Hand-set kernels, rows in X order, columns in Y order.
constexpr short kHand3[9] = {18, 7, 18, 7, 0, 7, 18, 7, 18};
constexpr short kHand5[25] = {400, 400, 22, 400, 400, 400, 8, 4, 8, 400, 22, 4, 0,
                              4,   22,  400, 8, 4, 8, 400, 400, 400, 22, 400, 400};
// Quarter of the 13 x 13 kernel: X offsets 6 down to 0 (rows), Y offsets 0
// to 6 (columns); the other quarters mirror it.
constexpr short kHand13Quarter[7][7] = {
    {133, 142, 188, 400, 400, 400, 400}, {74, 78, 91, 117, 400, 400, 400}, {44, 47, 56, 74, 106, 400, 400},
    {24, 26, 35, 50, 74, 118, 400},      {11, 13, 21, 35, 56, 92, 188},    {2, 5, 13, 26, 47, 79, 142},
    {0, 2, 11, 24, 44, 75, 133},
};

void HandKernel(int n, std::vector<short>& out) {
  if (n == 3) {
    out.assign(kHand3, kHand3 + 9);
  } else if (n == 5) {
    out.assign(kHand5, kHand5 + 25);
  } else {
    out.assign(169, 0);
    for (int a = 0; a < 13; ++a) {
      for (int b = 0; b < 13; ++b) out[static_cast<std::size_t>(a * 13 + b)] = kHand13Quarter[6 - std::abs(a - 6)][std::abs(b - 6)];
    }
  }
}

}  // namespace

bool CBallGrid::BuildKernel(int n, int cutterMM, std::vector<short>& out) {
  out.clear();
  for (const Rule& rule : kRules) {
    if (rule.n != n || cutterMM < rule.minMM || cutterMM > rule.maxMM) continue;
    if (rule.radius == 0.0) {
      HandKernel(n, out);
      return true;
    }
    const int r = n / 2;
    const double radius2 = rule.radius * rule.radius;
    out.resize(static_cast<std::size_t>(n * n));
    for (int a = -r; a <= r; ++a) {
      for (int b = -r; b <= r; ++b) {
        const double d2 = rule.spacing * rule.spacing * (a * a + b * b);
        short depth = kUnreached;
        if (d2 <= radius2) depth = static_cast<short>(std::lround(rule.radius - std::sqrt(radius2 - d2)));
        out[static_cast<std::size_t>((a + r) * n + (b + r))] = depth;
      }
    }
    return true;
  }
  return false;
}

short** CBallGrid::GetBallGrid(int cutterMM) const {
  std::vector<short> kernel;
  if (!BuildKernel(m_size, cutterMM, kernel)) return nullptr;
  short** rows = new short*[static_cast<std::size_t>(m_size)];
  for (int a = 0; a < m_size; ++a) {
    rows[a] = new short[static_cast<std::size_t>(m_size)];
    for (int b = 0; b < m_size; ++b) rows[a][b] = kernel[static_cast<std::size_t>(a * m_size + b)];
  }
  return rows;
}
