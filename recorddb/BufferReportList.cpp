#include "recorddb/BufferReportList.h"

#include <memory>

#include "recorddb/ByteImage.h"

namespace {

constexpr unsigned long kTypeSize = 2;
constexpr unsigned long kCommentLengthOffset = 176;

// The length of the report that opens buffer as its fixed part and comment
// length declare it; 0 for an unknown type code or when even the part that
// states the length is not in the remaining bytes.
unsigned long DeclaredLength(const unsigned char* buffer, unsigned long remaining) {
  const unsigned short type = byteimage::GetU16(buffer);
  if (type == CFootStatusReport::TYPE) return CFootStatusReport::BUFFER_SIZE;
  unsigned long fixed = 0;
  if (type == CClientFootReport::TYPE) {
    fixed = CClientFootReport::FIXED_SIZE;
  } else if (type == CClientFootReportEx::TYPE) {
    fixed = CClientFootReport::FIXED_SIZE + CClientFootReportEx::EXTENSION_SIZE;
  } else {
    return 0;
  }
  if (remaining < CClientFootReport::FIXED_SIZE) return 0;
  return fixed + byteimage::GetU16(buffer + kCommentLengthOffset);
}

}  // namespace

CSmartBufferReportList::CSmartBufferReportList() : CSmartPtrList<CBufferReport>(true) {}

CSmartBufferReportList::CSmartBufferReportList(unsigned char* buffer, unsigned long length)
    : CSmartPtrList<CBufferReport>(true) {
  DecodeBuffer(buffer, length);
}

unsigned short CSmartBufferReportList::GetHeadType() const {
  const CBufferReport* head = RetrieveHead();
  return head == nullptr ? 0 : head->GetTypeId();
}

bool CSmartBufferReportList::Remove(CBufferReport& report) { return Remove(&report) != nullptr; }

CBufferReport* CSmartBufferReportList::ReportFactory(unsigned char* buffer, unsigned long remaining) {
  if (buffer == nullptr || remaining < kTypeSize) return nullptr;
  // The whole report must lie in the remaining bytes before any of it is read.
  const unsigned long length = DeclaredLength(buffer, remaining);
  if (length == 0 || length > remaining) return nullptr;

  std::unique_ptr<CBufferReport> report;
  switch (byteimage::GetU16(buffer)) {
    case CClientFootReport::TYPE:
      report = std::make_unique<CClientFootReport>();
      break;
    case CClientFootReportEx::TYPE:
      report = std::make_unique<CClientFootReportEx>();
      break;
    case CFootStatusReport::TYPE:
      report = std::make_unique<CFootStatusReport>(buffer);
      return report.release();
    default:
      return nullptr;
  }
  if (!report->Create(buffer)) return nullptr;
  return report.release();
}

void CSmartBufferReportList::DecodeBuffer(unsigned char* buffer, unsigned long length) {
  unsigned long offset = 0;
  while (offset < length) {
    CBufferReport* report = ReportFactory(buffer + offset, length - offset);
    if (report == nullptr) return;
    AddAtTail(report);
    offset += static_cast<unsigned long>(report->GetBufferSize());
  }
}
