#pragma once
// A concrete record file for the record layer's tests: the 40-byte items of
// isam/IsamTestFiles.h (code, name, value, group) with their three indexes,
// fixed or variable length, opened by name with its schema or through its
// description.

#include "isam/IsamTestFiles.h"
#include "recorddb/BaseRecordFile.h"

class CTestItemFile : public CBaseRecordFile {
 public:
  enum class Open { kByName, kByDescription };

  CTestItemFile(const char* folder, const char* base, bool variable = false, Open how = Open::kByName,
                bool createFolder = true, short openMode = 129)
      : CBaseRecordFile(folder, base, createFolder), variable_(variable), how_(how) {
    m_openMode = openMode;
    SetCreated(Create());
  }
  ~CTestItemFile() override = default;

  int Create() override {
    isamtest::Description d("", "", variable_);
    const short code =
        how_ == Open::kByName
            ? CreateFileA(d.indexes, 3, d.fields, 4, isamtest::kRecordLength, 256, 256, ".dat", ".idx", variable_)
            : CreateFileA(d.indexes, 3, isamtest::kRecordLength, 256, 256, ".dat", ".idx", variable_);
    return code == 0 ? 1 : 0;
  }
  short GetNumKeys() const override { return 3; }

  // For the tests of the description's limits.
  short Describe(const char* dataExt) {
    isamtest::Description d("", "", variable_);
    return CreateFileA(d.indexes, 3, d.fields, 4, isamtest::kRecordLength, 256, 256, dataExt, ".idx", variable_);
  }

 private:
  bool variable_;
  Open how_;
};
