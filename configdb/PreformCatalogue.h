#pragma once
// The preform catalogue: the maker's preform parts cross-referenced with a
// second firm's part numbers, with the foot dimensions and the men's and
// women's size ranges each part serves and a product-variant number (SKU).
//
// "PreformRec" holds one record per maker's part; "PreformSKURec" (the SKU
// table, CPreformTable) holds preform records per SKU plus reserved records
// it writes itself: one per reserved SKU (part "RESSKU", the SKU's name in
// the second firm's field) and one application-SKU record (part "APPSKU").

#include <cstdint>
#include <memory>

#include "configdb/StructRecord.h"
#include "mfc/MfcTypes.h"
#include "recorddb/BaseRecordFile.h"
#include "recorddb/BaseSearchType.h"
#include "recorddb/BasicDatabase.h"

struct db_Preform {
  char QorPart[31];    // the second firm's part number; a reserved SKU's name
  char VelkuPart[31];  // the maker's part number, or "RESSKU" / "APPSKU"
  int16_t SKUType;
  int16_t FootLength;
  int16_t HeelWidth;
  int16_t ArchHeight;
  int16_t MensMaxSize;
  int16_t WomensMaxSize;
  int16_t MensMinSize;
  int16_t WomensMinSize;
};

class CPreformData : public CStructRecord<db_Preform, 78> {
 public:
  static constexpr long RECORD_SIZE = kImageSize;
  static constexpr int PART_WIDTH = 31;
  static constexpr int SKU_OFFSET = 62;

  CPreformData();
  explicit CPreformData(db_Preform& data);
  explicit CPreformData(unsigned char* image);
  CPreformData(const CPreformData&) = default;
  CPreformData& operator=(const CPreformData&) = default;
  ~CPreformData() override;

  CString GetVelkuPart() const;
  short GetSKUType() const { return m_data.SKUType; }

 protected:
  void ReadImage(const unsigned char* image, db_Preform& data) const override;
  void WriteImage(const db_Preform& data, unsigned char* image) const override;
};

// The catalogue proper, one record per maker's part.
class CPreformRecordFile : public CBaseRecordFile {
 public:
  static const char* const FILENAME;

  explicit CPreformRecordFile(const char* folder);
  ~CPreformRecordFile() override;

  int Create() override;
  short GetNumKeys() const override { return 1; }
};

// The SKU table: by part (duplicates), by SKU, and unique on part and SKU.
class CPreformSKURecordFile : public CBaseRecordFile {
 public:
  static const char* const FILENAME;

  explicit CPreformSKURecordFile(const char* folder);
  ~CPreformSKURecordFile() override;

  int Create() override;
  short GetNumKeys() const override { return 3; }
  CString FormatKey(unsigned char* key, short keyNumber) override;
};

// By maker's part (index 1): a prefix search unless pad fills the text out
// to the whole field; an empty text selects every record.
class CPreformPartSearch : public CBaseSearchType {
 public:
  CPreformPartSearch(const char* part, bool greaterOrEqual, bool pad);
  ~CPreformPartSearch() override;

  short GetKeyLen() const override { return static_cast<short>(m_part.size()); }
  std::unique_ptr<unsigned char[]> GetKeyBuffer() override;
  bool UseGreaterOrEqual() const override { return m_greaterOrEqual; }
  unsigned long GetDataBufferSize() const override { return CPreformData::RECORD_SIZE; }

 private:
  CString m_part;
  bool m_greaterOrEqual;
};

// Exactly one part and SKU (index 3).
class CPreformExactPartSearch : public CBaseSearchType {
 public:
  CPreformExactPartSearch(const char* part, short sku);
  ~CPreformExactPartSearch() override;

  short GetKeyLen() const override { return 33; }
  std::unique_ptr<unsigned char[]> GetKeyBuffer() override;
  unsigned long GetDataBufferSize() const override { return CPreformData::RECORD_SIZE; }

 private:
  CString m_part;
  short m_sku;
};

// By SKU (index 2), or from the SKU downwards.
class CPreformSKUSearch : public CBaseSearchType {
 public:
  CPreformSKUSearch(short sku, bool lessOrEqual);
  ~CPreformSKUSearch() override;

  short GetKeyLen() const override { return 2; }
  std::unique_ptr<unsigned char[]> GetKeyBuffer() override;
  bool UseLessOrEqual() const override { return m_lessOrEqual; }
  unsigned long GetDataBufferSize() const override { return CPreformData::RECORD_SIZE; }

 private:
  short m_sku;
  bool m_lessOrEqual;
};

class CPreformUpdater;

class CPreformTable : public CBasicDatabase {
 public:
  static const char* const MASTER_SKU_NAME;
  static const char* const RESERVED_APP_SKU;
  static const char* const RESERVED_SKU_NAMES;
  static constexpr short MASTER_SKU = 32766;
  static constexpr short DEFAULT_APP_SKU = 81;

  // The process-wide table in the fixed folder, made on the first call.
  static CPreformTable& GetReference();
  ~CPreformTable() override;

  // Swaps in the SKU table of another folder, then makes sure it has an
  // application SKU.
  void ReloadTable(const char* folder);

  short GetMasterSKU() const { return MASTER_SKU; }
  CString GetMasterSKUName() const { return MASTER_SKU_NAME; }
  // Exactly "APPSKU", letter case included.
  static bool IsAppSKU(const char* name);

  // The reserved-SKU records in index order (a new list the caller owns);
  // null when there is none.
  CSmartDataRecordList* RetrieveSKUList();
  // Reserves an SKU number under a name; false when it is reserved already.
  bool InsertSKU(const char* name, short sku);
  // A copy of the application-SKU record (the caller owns it), or null.
  CDataRecord* RetrieveAppSKU();
  bool SetAppSKU(short sku);

 protected:
  CPreformTable();
  explicit CPreformTable(CBaseRecordFile* file);
  CDataRecord* CreateRecord(unsigned char* buffer) override;

 private:
  friend class CPreformUpdater;
  void EnsureAppSKU();
};

// Copies every record of the catalogue proper into a table.
class CPreformUpdater {
 public:
  explicit CPreformUpdater(CPreformTable* target);
  ~CPreformUpdater();
  CPreformUpdater(const CPreformUpdater&) = delete;
  CPreformUpdater& operator=(const CPreformUpdater&) = delete;

 private:
  std::unique_ptr<CPreformTable> m_source;
};
