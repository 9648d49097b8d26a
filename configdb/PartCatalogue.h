#pragma once
// The two catalogues of prefabricated parts: parts listed by model, type and
// size code with arch height, arch length and heel width. Both files share
// one layout; a part converts to and from a comma-separated line, which is
// how a catalogue is filled from a text list.

#include <memory>
#include <cstdint>

#include "mfc/MfcTypes.h"
#include "recorddb/BaseRecordFile.h"
#include "recorddb/BaseSearchType.h"
#include "recorddb/BasicDatabase.h"
#include "recorddb/DataRecord.h"

class COrrindelPartRecord : public CDataRecord {
 public:
  static constexpr int MODEL_WIDTH = 128;
  static constexpr int TYPE_WIDTH = 32;
  static constexpr int SIZE_CODE_WIDTH = 50;
  static constexpr int ARCH_HEIGHT_OFFSET = 210;
  static constexpr int ARCH_LENGTH_OFFSET = 214;
  static constexpr int HEEL_WIDTH_OFFSET = 218;
  static constexpr long RECORD_SIZE = 222;

  COrrindelPartRecord() = default;
  explicit COrrindelPartRecord(unsigned char* image);
  explicit COrrindelPartRecord(CString& line);
  COrrindelPartRecord(const COrrindelPartRecord&) = default;
  COrrindelPartRecord& operator=(const COrrindelPartRecord&) = default;
  ~COrrindelPartRecord() override;

  // "%s,%s,%s,%d,%d,%d" in field order.
  CString GetCSV() const;
  // Fills the fields from a comma-separated line; see the .cpp.
  void Parse(CString& line);
  // Assigns count characters of line from start to field fieldIndex
  // (0 Model ... 5 HeelWidth); other numbers are ignored.
  void ParseCSV(int start, int count, CString& line, int fieldIndex);
  static void Copy(COrrindelPartRecord& from, COrrindelPartRecord& to);

  void GetData(void* out) override;
  void SetData(void* in) override;
  void MakeData(unsigned char* image) override;
  long GetBufferSize() const override { return RECORD_SIZE; }
  unsigned char* GetDataBuffer() override;

  CString Model;
  CString Type;
  CString SizeCode;
  int32_t ArchHeight = 0;
  int32_t ArchLength = 0;
  int32_t HeelWidth = 0;
};

// The file of one catalogue under its base name.
class COrrindelPartRecordFile : public CBaseRecordFile {
 public:
  COrrindelPartRecordFile(const char* folder, const char* baseName);
  ~COrrindelPartRecordFile() override;

  int Create() override;
  short GetNumKeys() const override { return 5; }
  CString FormatKey(unsigned char* key, short keyNumber) override;
};

// The whole description (index 1); without a record it selects every part.
class COrrindelPartSearch : public CBaseSearchType {
 public:
  COrrindelPartSearch();
  COrrindelPartSearch(int archHeight, int archLength, int heelWidth, char);
  // Upper-cases the record's own three texts while building the key.
  explicit COrrindelPartSearch(COrrindelPartRecord& record);
  ~COrrindelPartSearch() override;

  short GetKeyLen() const override { return static_cast<short>(GetDataBufferSize()); }
  // Null for a search made without a record: it selects every part.
  std::unique_ptr<unsigned char[]> GetKeyBuffer() override;
  unsigned long GetDataBufferSize() const override { return COrrindelPartRecord::RECORD_SIZE; }

 private:
  bool m_hasKey = false;
  unsigned char m_key[COrrindelPartRecord::RECORD_SIZE] = {};
};

// One dimension: direction 0 exactly the value, positive from the value
// upwards, negative from the value downwards.
class COrrindelPartSearchBase : public CBaseSearchType {
 public:
  ~COrrindelPartSearchBase() override;

  short GetKeyLen() const override { return 4; }
  std::unique_ptr<unsigned char[]> GetKeyBuffer() override;
  bool UseGreaterOrEqual() const override { return m_direction > 0; }
  bool UseLessOrEqual() const override { return m_direction < 0; }
  unsigned long GetDataBufferSize() const override { return COrrindelPartRecord::RECORD_SIZE; }
  bool DuplicatesAllowed() const override { return true; }

 protected:
  COrrindelPartSearchBase(short keyNo, int value, signed char direction);

 private:
  int32_t m_value;
  signed char m_direction;
};

class COrrindelPartSearchArchHeight : public COrrindelPartSearchBase {
 public:
  COrrindelPartSearchArchHeight(int value, char direction);
};

class COrrindelPartSearchArchLength : public COrrindelPartSearchBase {
 public:
  COrrindelPartSearchArchLength(int value, char direction);
};

class COrrindelPartSearchHeelWidth : public COrrindelPartSearchBase {
 public:
  COrrindelPartSearchHeelWidth(int value, char direction);
};

// The parts of one type with exactly the given arch length.
class COrrindelPartSearchArchLengthType : public CBaseSearchType {
 public:
  COrrindelPartSearchArchLengthType(const char* type, int archLength);
  ~COrrindelPartSearchArchLengthType() override;

  short GetKeyLen() const override { return 36; }
  std::unique_ptr<unsigned char[]> GetKeyBuffer() override;
  unsigned long GetDataBufferSize() const override { return COrrindelPartRecord::RECORD_SIZE; }
  bool DuplicatesAllowed() const override { return true; }

 private:
  CString m_type;
  int32_t m_archLength;
};

class COrrindelPartDatabase : public CBasicDatabase {
 public:
  static const char* const FILENAME;

  explicit COrrindelPartDatabase(const char* folder = "c:\\dudevize\\data\\");
  ~COrrindelPartDatabase() override;
  // Whether folder + FILENAME + ".dtd" exists; nothing is opened.
  static bool Exists(const char* folder);

 protected:
  CDataRecord* CreateRecord(unsigned char* buffer) override;
};

class COrrindelPartSKUDatabase : public CBasicDatabase {
 public:
  static const char* const FILENAME;

  explicit COrrindelPartSKUDatabase(const char* folder = "c:\\dudevize\\data\\");
  ~COrrindelPartSKUDatabase() override;
  static bool Exists(const char* folder);

 protected:
  CDataRecord* CreateRecord(unsigned char* buffer) override;
};
