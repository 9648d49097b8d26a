/*
 * Measures and clips an insole outline, and repairs stored outline records when a boundary cannot
 * be created. Clipping changes the top curve in place and then refreshes the extents that the span
 * and length are read from. The repair finds its database through the process-wide scale-factor
 * table and its two records through the boundary's outline names, so both must be set before it
 * can do anything.
 */
#include "engine/InsoleBoundaryCNC.h"

#include <cstdlib>
#include <memory>

#include "configdb/NameMappedCatalogues.h"
#include "engine/PointListHelpers.h"
#include "morvell/ScaleFactorTable.h"
#include "recorddb/TextIndexSearch.h"
#include "recorddb/TextMappedRecord.h"

namespace {
constexpr int kLongAxisX = 600;  // X of the long axis in the outline frame
}

CInsoleBoundaryCNC::~CInsoleBoundaryCNC() = default;

// The axis cancels out of the sum: extents 250 and 950 give 350 + 350 = 700, the same as 950 -
// 250.
int CInsoleBoundaryCNC::GetSpan() const {
  const int medial = GetMaxX() - kLongAxisX;
  const int lateral = kLongAxisX - GetMinX();
  return std::abs(medial + lateral);
}

void CInsoleBoundaryCNC::ClipAtFraction(float fraction) {
  const int y = static_cast<int>(static_cast<float>(GetTotalLength()) * fraction);
  ClipPointListAtY(*GetTopCurve(), y);
  CreateStats();
}

CInsoleBoundaryRepair::~CInsoleBoundaryRepair() = default;

bool CInsoleBoundaryRepair::CreateRepaired(short oType, short size, short side, short spacingMM) {
  if (Create(oType, size, side, spacingMM)) return true;
  if (!Repair()) return false;
  // The boundary keeps nothing from a failed Create, so nothing needs
  // resetting before the second attempt.
  return Create(oType, size, side, spacingMM);
}

bool CInsoleBoundaryRepair::Repair() {
  const CString folder = CScaleFactorTable::GetRef().GetDatabaseDirectory();
  if (folder.empty()) return false;
  CInsoleBoundaryDatabase database(folder.c_str());
  if (!database.Created()) return false;

  const CString topName = GetTopName();
  const CString bottomName = GetBottomName();
  CTextIndexSearch topSearch(CInsoleBoundaryDatabase::KEY_LENGTH, topName.c_str(), false, false);
  std::unique_ptr<CDataRecord> topRecord(database.Retrieve(topSearch));
  // The cast gives null both for a record not found and for one of another kind, so either ends
  // the repair.
  auto* top = dynamic_cast<CTextMappedByteRecord*>(topRecord.get());
  if (top == nullptr) return false;
  CTextIndexSearch bottomSearch(CInsoleBoundaryDatabase::KEY_LENGTH, bottomName.c_str(), false, false);
  std::unique_ptr<CDataRecord> bottomRecord(database.Retrieve(bottomSearch));
  auto* bottom = dynamic_cast<CTextMappedByteRecord*>(bottomRecord.get());
  if (bottom == nullptr) return false;
  // Equal counts stop here too, so a second repair right after a successful one answers false.
  if (top->GetNumData() <= bottom->GetNumData()) return false;

  long bytes = 0;
  long items = 0;
  std::unique_ptr<unsigned char[]> data(top->GetData(bytes, items));
  bottom->SetData(data.get(), bytes, items);
  // Only the bottom record is written back, under the bottom name; the top record is just read.
  return database.Update(bottomSearch, *bottom);
}
