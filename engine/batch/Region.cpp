/*
 * Keeps a free area as horizontal bands, each with the x spans that are free in it, and offers the
 * area as rectangles. The bands come from a full sheet or from a set of rectangles, and Subtract
 * rebuilds them around a cut. AppendBand needs them from top to bottom, as it compares a new band
 * only with the last one. ReadRects has to follow each change, because the searches and getters
 * read its rectangle list, not the bands.
 */
#include "engine/batch/Region.h"

#include <algorithm>
#include <utility>

namespace {

RECT Normalized(const RECT& rect) {
  CRect normal(rect);
  normal.NormalizeRect();
  return normal;
}

std::unique_ptr<RECT[]> CopyRects(const std::vector<RECT>& rects, int& count) {
  count = static_cast<int>(rects.size());
  if (rects.empty()) return nullptr;
  auto copy = std::make_unique<RECT[]>(rects.size());
  std::copy(rects.begin(), rects.end(), copy.get());
  return copy;
}

}  // namespace

CRegion::CRegion(int32_t width, int32_t height) {
  if (width > 0 && height > 0) AppendBand(0, height, {Span{0, width}});
  ReadRects();
}

CRegion::~CRegion() = default;

// Takes the first rectangle that is large enough, an equal size included, not the tightest. The
// pointer leads into m_rects, so the next Subtract invalidates it.
const RECT* CRegion::FindPlace(const RECT& rect) const {
  const CRect wanted(rect);
  for (const RECT& free : m_rects) {
    const CRect place(free);
    if (place.Width() >= wanted.Width() && place.Height() >= wanted.Height()) return &free;
  }
  return nullptr;
}

// Cutting (40, 40)-(60, 60) out of 100 x 100 leaves four rectangles: full rows 0 to 40 and 60 to
// 100, and between them x 0 to 40 and 60 to 100.
void CRegion::Subtract(const RECT& rect) {
  const RECT cut = Normalized(rect);
  if (CRect(cut).IsRectEmpty()) return;

  std::vector<Band> old;
  old.swap(m_bands);
  for (Band& band : old) {
    if (band.bottom <= cut.top || band.top >= cut.bottom) {
      AppendBand(band.top, band.bottom, std::move(band.spans));
      continue;
    }
    // The spans are copied here because the parts beside and below the cut still need them.
    if (band.top < cut.top) AppendBand(band.top, cut.top, band.spans);

    std::vector<Span> rest;
    for (const Span& span : band.spans) {
      if (span.right <= cut.left || span.left >= cut.right) {
        rest.push_back(span);
        continue;
      }
      if (span.left < cut.left) rest.push_back(Span{span.left, cut.left});
      if (span.right > cut.right) rest.push_back(Span{cut.right, span.right});
    }
    AppendBand(std::max(band.top, cut.top), std::min(band.bottom, cut.bottom), std::move(rest));

    if (band.bottom > cut.bottom) AppendBand(cut.bottom, band.bottom, std::move(band.spans));
  }
  ReadRects();
}

std::unique_ptr<RECT[]> CRegion::GetRects(int& count) const { return CopyRects(m_rects, count); }

std::unique_ptr<RECT[]> CRegion::GetRectsBothWays(int& count) const {
  // A single rectangle would only be listed twice.
  if (m_rects.size() <= 1) return GetRects(count);

  // A quarter turn: x becomes y, y becomes -x.
  std::vector<RECT> turned;
  turned.reserve(m_rects.size());
  // Negating x swaps the edges, so x 10 to 30 becomes y -30 to -10 only after normalizing.
  for (const RECT& r : m_rects) turned.push_back(Normalized(RECT{r.top, -r.left, r.bottom, -r.right}));
  const std::unique_ptr<CRegion> columns = FromRects(turned);

  std::vector<RECT> both = m_rects;
  // Turned back, the bands are vertical strips, so these rectangles overlap those already in the
  // list.
  for (const RECT& r : columns->m_rects) both.push_back(Normalized(RECT{-r.top, r.left, -r.bottom, r.right}));
  return CopyRects(both, count);
}

std::unique_ptr<CRegion> CRegion::FromRects(const std::vector<RECT>& rects) {
  std::unique_ptr<CRegion> region(new CRegion());
  std::vector<int32_t> rows;
  for (const RECT& r : rects) {
    if (CRect(r).IsRectEmpty()) continue;
    rows.push_back(r.top);
    rows.push_back(r.bottom);
  }
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());

  // No rectangle starts or ends inside a strip between neighbouring rows, so each covers it fully
  // or not at all.
  for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
    const int32_t top = rows[i];
    const int32_t bottom = rows[i + 1];
    std::vector<Span> spans;
    for (const RECT& r : rects) {
      if (!CRect(r).IsRectEmpty() && r.top <= top && r.bottom >= bottom) spans.push_back(Span{r.left, r.right});
    }
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.left < b.left; });
    std::vector<Span> merged;
    for (const Span& span : spans) {
      // Touching spans join as well: 0 to 10 and 10 to 20 become 0 to 20.
      if (!merged.empty() && span.left <= merged.back().right) {
        merged.back().right = std::max(merged.back().right, span.right);
      } else {
        merged.push_back(span);
      }
    }
    region->AppendBand(top, bottom, std::move(merged));
  }
  region->ReadRects();
  return region;
}

void CRegion::AppendBand(int32_t top, int32_t bottom, std::vector<Span> spans) {
  if (spans.empty() || bottom <= top) return;
  if (!m_bands.empty()) {
    Band& last = m_bands.back();
    // Joining equal neighbours keeps a tall free place in one rectangle, which FindPlace needs
    // since it tests each rectangle alone.
    if (last.bottom == top && last.spans == spans) {
      last.bottom = bottom;
      return;
    }
  }
  m_bands.push_back(Band{top, bottom, std::move(spans)});
}

void CRegion::ReadRects() {
  m_rects.clear();
  for (const Band& band : m_bands) {
    for (const Span& span : band.spans) m_rects.push_back(RECT{span.left, band.top, span.right, band.bottom});
  }
}
