#pragma once
// Stored insole outlines kept in the boundary-map database of a folder
// ("BoundaryMap"): each outline is one record named by its outline name, whose
// bytes are the points as little-endian int16 pairs (x, y) in the outline
// frame, for a left foot at the reference size, clockwise from the heel, and
// whose item count is the number of points.

#include <memory>
#include <vector>

#include "morvell/OutlineCatalogue.h"

class CInsoleBoundaryDatabase;

class CBoundaryMapOutlineCatalogue : public COutlineCatalogue {
 public:
  // Opens (creating when missing) the boundary-map database of the folder.
  explicit CBoundaryMapOutlineCatalogue(const char* folder);
  ~CBoundaryMapOutlineCatalogue() override;

  // True when the database is open and holds at least one outline.
  bool IsValid() const override;
  // True when the database could be opened or made (it may hold nothing).
  bool IsOpen() const;
  // False when no record has that name or its bytes are not an outline of
  // at least three points.
  bool FindOutline(const char* name, CShortPointList2d& outline) const override;
  // Inserts the outline under the name, or replaces the one stored there.
  bool StoreOutline(const char* name, const CShortPointList2d& outline);

 private:
  std::unique_ptr<CInsoleBoundaryDatabase> db_;
};

// The stored form of an outline and back; decoding refuses a byte count that
// is not four per point and fewer than three points.
std::vector<unsigned char> EncodeOutlineBytes(const CShortPointList2d& outline);
bool DecodeOutlineBytes(const unsigned char* bytes, long byteCount, long pointCount, CShortPointList2d& outline);
