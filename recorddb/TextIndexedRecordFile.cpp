/*
 * Describes a file of named, variable-length records to the base class, which creates or opens it.
 * The public constructor stores the key length, case flag and extensions first, because Create
 * reads them.
 */
#include "recorddb/TextIndexedRecordFile.h"

namespace {
constexpr unsigned short kExtent = 256;
}

CTextIndexedRecordFile::CTextIndexedRecordFile(int keyLength, const char* folder, const char* baseName,
                                               const char* dataExt, const char* indexExt, bool createFolder,
                                               bool caseFlag)
    : CBaseRecordFile(folder, baseName, createFolder),
      m_keyLength(keyLength),
      m_caseFlag(caseFlag),
      m_dataExtension(dataExt == nullptr ? "" : dataExt),
      m_indexExtension(indexExt == nullptr ? "" : indexExt) {
  // During construction this call runs this class's Create, not an override further down.
  SetCreated(Create());
}

// Does not call Create and leaves the key length at 0, so a derived class has to set its own
// values and then create the file.
CTextIndexedRecordFile::CTextIndexedRecordFile(const char* folder, const char* baseName, const char* dataExt,
                                               const char* indexExt, bool createFolder)
    : CBaseRecordFile(folder, baseName, createFolder),
      m_dataExtension(dataExt == nullptr ? "" : dataExt),
      m_indexExtension(indexExt == nullptr ? "" : indexExt) {}

CTextIndexedRecordFile::~CTextIndexedRecordFile() = default;

int CTextIndexedRecordFile::Create() {
  if (m_keyLength <= 0 || m_keyLength > 512) return 0;
  const auto n = static_cast<short>(m_keyLength);
  DATOBJ fields[2] = {{"Name", nullptr, isam::kTypeFixedText, static_cast<uint32_t>(n)},
                      {"Size", nullptr, isam::kTypeFixedValue, 0}};
  iseg name{0, n, m_caseFlag ? isam::kSegField : isam::kSegFieldUpper};
  iidx index{n, 0, 0, 0, 0, 1, &name, nullptr};
  // The record length is the fixed part only: with a 16-byte name, 16 + 4 = 20. The body follows
  // it at varying length.
  const short code = CreateFileA(&index, 1, fields, 2, static_cast<short>(n + 4), kExtent, kExtent,
                                 m_dataExtension.c_str(), m_indexExtension.c_str(), true);
  return code == 0 ? 1 : 0;
}
