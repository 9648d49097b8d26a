#pragma once
// An owning list of buffer reports, and the decoder of reports stored back
// to back in one buffer.

#include "containers/SmartPtrList.h"
#include "recorddb/BufferReport.h"

class CSmartBufferReportList : public CSmartPtrList<CBufferReport> {
 public:
  CSmartBufferReportList();
  // Decodes the reports of buffer[0..length); decoding ends at the first
  // report that is unknown, refused, or does not fit in the bytes left.
  CSmartBufferReportList(unsigned char* buffer, unsigned long length);

  // The type code of the first report; 0 for an empty list or a null first element.
  unsigned short GetHeadType() const;
  // Unlinks this very object without deleting it; false when it is not in the list.
  bool Remove(CBufferReport& report);
  using CSmartPtrList<CBufferReport>::Remove;
  using CPtrList<CBufferReport>::AddTail;

 private:
  // One report from buffer, which holds remaining bytes; null when none.
  static CBufferReport* ReportFactory(unsigned char* buffer, unsigned long remaining);
  void DecodeBuffer(unsigned char* buffer, unsigned long length);
};
