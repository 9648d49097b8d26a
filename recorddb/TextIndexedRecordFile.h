#pragma once
// A record file that maps a fixed-length text name to a body of bytes:
// "Name" (n bytes, zero filled), "Size" (32-bit count of the bytes behind
// it), then the body; variable length, one unique index on the name. With
// the case flag clear the index keeps and compares names upper-cased.

#include <string>

#include "recorddb/BaseRecordFile.h"

class CTextIndexedRecordFile : public CBaseRecordFile {
 public:
  CTextIndexedRecordFile(int keyLength, const char* folder, const char* baseName, const char* dataExt,
                         const char* indexExt, bool createFolder, bool caseFlag);
  ~CTextIndexedRecordFile() override;

  int Create() override;

 protected:
  CTextIndexedRecordFile(const char* folder, const char* baseName, const char* dataExt, const char* indexExt,
                         bool createFolder);

  int32_t m_keyLength = 0;
  bool m_caseFlag = false;
  std::string m_dataExtension;
  std::string m_indexExtension;
};
