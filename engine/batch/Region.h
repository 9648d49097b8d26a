#pragma once
// The free space of a packed sheet: a set of rectangles kept as horizontal
// bands, the form a window-system region lists its rectangles in.
//
// A band is a run of rows [top, bottom) with the same sorted, disjoint spans
// [left, right). Spans that touch within a band are one span; bands never
// overlap and are kept top to bottom. Two bands that touch (the first's
// bottom is the second's top) and hold the same spans are one band, so the
// set has exactly one banded form, and each rectangle reaches as far down as
// its free space does.
//
// The rectangles are listed band by band from the top, within a band from
// the left; a rectangle's right and bottom are exclusive. Subtraction is
// exact: what is listed afterwards is the old set less the rectangle.

#include <memory>
#include <vector>

#include "mfc/Geometry.h"

class CRegion {
 public:
  // The rectangle (0, 0) to (width, height); empty when either is not positive.
  CRegion(int32_t width, int32_t height);
  ~CRegion();
  CRegion(const CRegion&) = delete;
  CRegion& operator=(const CRegion&) = delete;

  // The first listed rectangle at least as wide and as high as the given
  // one (both inclusive); null when none. The pointer stays valid until the
  // next change of the region.
  const RECT* FindPlace(const RECT& rect) const;
  // Takes the rectangle out of the region; an empty rectangle changes nothing.
  void Subtract(const RECT& rect);
  // A copy of the listed rectangles and their count; null (count 0) when the
  // region is empty.
  std::unique_ptr<RECT[]> GetRects(int& count) const;
  // The listed rectangles, then the same region cut into vertical bands: the
  // region turned a quarter, banded and turned back, so the columns come
  // from the right and each column's rectangles from the top. A region of
  // one rectangle answers that rectangle alone.
  std::unique_ptr<RECT[]> GetRectsBothWays(int& count) const;

  int GetCount() const { return static_cast<int>(m_rects.size()); }
  bool IsEmpty() const { return m_rects.empty(); }

 private:
  struct Span {
    int32_t left;
    int32_t right;
    bool operator==(const Span&) const = default;
  };
  struct Band {
    int32_t top;
    int32_t bottom;
    std::vector<Span> spans;
  };

  CRegion() = default;
  // The union of the rectangles, in banded form.
  static std::unique_ptr<CRegion> FromRects(const std::vector<RECT>& rects);
  // Appends a band below the last one, joining it to the last when they
  // touch and hold the same spans; a band without spans is dropped.
  void AppendBand(int32_t top, int32_t bottom, std::vector<Span> spans);
  // Lists the rectangles of the bands again.
  void ReadRects();

  std::vector<Band> m_bands;
  std::vector<RECT> m_rects;  // band by band, left to right
};
