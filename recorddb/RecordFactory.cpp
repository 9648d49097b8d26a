// The record factory of the record-tree decoders: a record from the image
// that starts at a given place, made only when the whole image is there.

#include "recorddb/ByteImage.h"
#include "recorddb/Customer.h"
#include "recorddb/Foot.h"
#include "recorddb/FootComponents.h"
#include "recorddb/MillQueue.h"
#include "recorddb/ModificationRecords.h"
#include "recorddb/SmartByteRecordList.h"

namespace {

constexpr const char* kFactoryFailed = "record factory failed to return a byte record\n";
constexpr const char* kRunsPastEnd = "byte record runs past the end of the buffer\n";
constexpr const char* kImpossibleLength = "byte record holds an impossible length\n";

struct FactoryEntry {
  uint16_t typeCode;
  unsigned long imageBytes;  // for the boundary: its header
  CByteRecord* (*make)(const unsigned char* image);
};

// Gives each record constructor the same function type so that it can stand in the table. The
// constructor receives no length, so the size must be checked before this is called.
template <class T>
CByteRecord* Make(const unsigned char* image) {
  return new T(image);
}

// A type code without a row here cannot be decoded and ends in kFactoryFailed, so a new record
// type needs its own entry.
constexpr FactoryEntry kEntries[] = {
    {kFootCommentType, CFootComment::kImageBytes, Make<CFootComment>},
    {kCustomerType, CCustomer::kImageBytes, Make<CCustomer>},
    {kFootType, CFoot::kImageBytes, Make<CFoot>},
    {kPointType, CdbPoint::kImageBytes, Make<CdbPoint>},
    {kBumpType, CBump::kImageBytes, Make<CBump>},
    {kPadType, CPad::kImageBytes, Make<CPad>},
    {kConstantType, CConstant::kImageBytes, Make<CConstant>},
    {kSulcusType, CSulcus::kImageBytes, Make<CSulcus>},
    {kPercentType, CPercent::kImageBytes, Make<CPercent>},
    {kUserWedgeType, CUserWedge::kImageBytes, Make<CUserWedge>},
    {kWedgeType, CWedge::kImageBytes, Make<CWedge>},
    {kRampType, CRamp::kImageBytes, Make<CRamp>},
    {kHeelLiftType, CHeelLift::kImageBytes, Make<CHeelLift>},
    {kBumpLinesType, CBumpLines::kImageBytes, Make<CBumpLines>},
    {kDataTransformsType, CDataTransforms::kImageBytes, Make<CDataTransforms>},
    {kLeadingEdgeType, CLeadingEdgeData::kImageBytes, Make<CLeadingEdgeData>},
    {kDummy3Type, CDummy3::kImageBytes, Make<CDummy3>},
    {kUserDefinedBoundaryType, CUserDefinedBoundary::kHeaderBytes, Make<CUserDefinedBoundary>},
    {kMillQueueType, CMillQueue::kImageBytes, Make<CMillQueue>},
};

}  // namespace

// Finds the type's row, checks the bytes it needs, and only then constructs. On success the caller
// owns the new record and failure is null; otherwise the result is null and failure points at a
// constant text that must not be freed.
CByteRecord* CSmartByteRecordList::Decode(const unsigned char* image, unsigned long available, const char*& failure) {
  failure = nullptr;
  // Two bytes are the least from which the type code can be read.
  if (image == nullptr || available < 2) {
    failure = kRunsPastEnd;
    return nullptr;
  }
  const uint16_t code = CByteRecord::DecodeType(image);
  const FactoryEntry* entry = nullptr;
  for (const FactoryEntry& candidate : kEntries) {
    if (candidate.typeCode == code) entry = &candidate;
  }
  if (entry == nullptr) {
    failure = kFactoryFailed;
    return nullptr;
  }
  if (available < entry->imageBytes) {
    failure = kRunsPastEnd;
    return nullptr;
  }
  // The boundary is the one type whose row covers just a header, so the length of the data behind
  // it is checked separately.
  if (code == kUserDefinedBoundaryType) {
    const int32_t dataBytes = byteimage::GetI32(image + 52);
    // Tested before the cast below, which would turn -1 into a huge unsigned number and report the
    // wrong failure.
    if (dataBytes < 0) {
      failure = kImpossibleLength;
      return nullptr;
    }
    // The subtraction cannot wrap, because the header was already found to fit. With 20 bytes left
    // after it, a length of 20 passes and 21 fails.
    if (static_cast<unsigned long>(dataBytes) > available - entry->imageBytes) {
      failure = kRunsPastEnd;
      return nullptr;
    }
  }
  return entry->make(image);
}
