#pragma once
// What the proxy tests compare: the identifiers of a record list and the
// remote foot numbers of a report list, in list order.

#include <cstdint>
#include <string>
#include <vector>

#include "recorddb/BufferReport.h"
#include "recorddb/BufferReportList.h"
#include "recorddb/SmartByteRecordList.h"

namespace proxy_test {

inline std::vector<std::string> Ids(CSmartByteRecordList* records) {
  std::vector<std::string> ids;
  if (records == nullptr) return ids;
  for (POSITION pos = records->GetHeadPosition(); pos != nullptr;) ids.push_back(records->GetNext(pos)->GetIDString());
  return ids;
}

inline std::vector<int32_t> FootNumbers(CSmartBufferReportList* reports) {
  std::vector<int32_t> numbers;
  if (reports == nullptr) return numbers;
  for (POSITION pos = reports->HeadPosition(); pos != nullptr;) {
    numbers.push_back(static_cast<CClientFootReport*>(reports->RetrieveNext(pos))->GetFootNumber());
  }
  return numbers;
}

}  // namespace proxy_test
