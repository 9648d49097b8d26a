/*
 * Builds the constant record that holds a foot's thickness. The sex code picks one of two size
 * tables, the row found there gives a rectangle, and its four corners are inserted as points into
 * a new record that also carries the thickness. A size without a row gives null.
 */
#include <iterator>

#include "recorddb/Foot.h"
#include "recorddb/FootComponents.h"
#include "recorddb/ModificationRecords.h"

namespace {

struct Rectangle {
  short size;
  short x0;
  short x1;
  short y0;
  short y1;
};

// The insole rectangle of each foot size, for sex code 0 ...
constexpr Rectangle kFirstTable[] = {
    {3, 176, 1029, -264, 2506}, {4, 163, 1043, -272, 2585}, {5, 147, 1061, -281, 2667},
    {6, 156, 1051, -290, 2753}, {7, 115, 1092, -297, 2820}, {8, 104, 1103, -305, 2903},
    {9, 86, 1121, -314, 2987},  {10, 83, 1125, -323, 3073}, {11, 60, 1148, -331, 3153},
    {12, 46, 1162, -341, 3248}, {13, 35, 1174, -350, 3331}, {14, 15, 1194, -361, 3427},
    {15, -7, 1216, -371, 3531}, {16, -22, 1231, -380, 3620}, {17, -26, 1235, -388, 3694},
};

// ... and for every other sex code.
constexpr Rectangle kSecondTable[] = {
    {4, 215, 1009, -246, 2325}, {5, 205, 1021, -256, 2422}, {6, 195, 1031, -265, 2509},
    {7, 179, 1049, -275, 2602}, {8, 171, 1057, -286, 2697}, {9, 160, 1069, -295, 2791},
    {10, 148, 1081, -305, 2889}, {11, 135, 1096, -319, 3012}, {12, 128, 1103, -325, 3073},
};

// The result points into the constant table itself, so it stays valid and must not be deleted.
template <size_t N>
const Rectangle* Find(const Rectangle (&table)[N], short size) {
  for (const Rectangle& r : table) {
    if (r.size == size) return &r;
  }
  return nullptr;
}

}  // namespace

CConstant* CThicknessFactory::Create(short sex, short footSize, short thickness) {
  // The tables cover different sizes: 3 to 17 for sex code 0, 4 to 12 otherwise, so size 3 with
  // sex code 1 ends in null.
  const Rectangle* r = sex == 0 ? Find(kFirstTable, footSize) : Find(kSecondTable, footSize);
  if (r == nullptr) return nullptr;
  // The fourth word, 2, marks the foot's thickness constant.
  const db_Constant words{{0, 0, 1, 2, -32768, -32768, 0, 0, thickness}};
  auto* constant = new CConstant(words);
  // The corners run round the rectangle; size 9 of sex code 0 gives (86, -314), (1121, -314),
  // (1121, 2987), (86, 2987).
  const db_Point corners[] = {{r->x0, r->y0, 0, 0}, {r->x1, r->y0, 0, 0}, {r->x1, r->y1, 0, 0}, {r->x0, r->y1, 0, 0}};
  for (const db_Point& corner : corners) constant->InsertComponent(new CdbPoint(corner));
  return constant;
}
