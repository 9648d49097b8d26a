#pragma once
// The foot overlay catalogue: overlay files for feet, copied into a folder
// tree of the catalogue's own (one folder per identifier) and registered in
// the file "FootOverlay" with the identifier, the path of the copy, the side
// and a foot number. Callers list the overlays of an identifier and delete
// one by its path.
//
// Identifiers name folders, so an identifier that could leave the catalogue
// folder (a separator, "..", ":", a control character) or is empty is
// refused; a path of a copy that does not fit its stored field is refused,
// and a file is only ever deleted inside the catalogue folder.

#include <memory>
#include <cstdint>

#include "configdb/StructRecord.h"
#include "mfc/MfcTypes.h"
#include "recorddb/BaseRecordFile.h"
#include "recorddb/BaseSearchType.h"
#include "recorddb/BasicDatabase.h"

struct db_FootOverlay {
  char ID[50];
  char Path[256];  // full path of the stored copy
  int32_t FootNo;
  int32_t LeftRight;  // 0 left, any other value right
};

class CFootOverlayDataRecord : public CStructRecord<db_FootOverlay, 314> {
 public:
  static constexpr long RECORD_SIZE = kImageSize;

  CFootOverlayDataRecord();
  CFootOverlayDataRecord(const char* id, const char* path, long leftRight, long footNo);
  explicit CFootOverlayDataRecord(db_FootOverlay& data);
  explicit CFootOverlayDataRecord(unsigned char* image);
  CFootOverlayDataRecord(const CFootOverlayDataRecord&) = default;
  CFootOverlayDataRecord& operator=(const CFootOverlayDataRecord&) = default;
  ~CFootOverlayDataRecord() override;

  CString GetPath() const;
  long GetLeftRight() const { return m_data.LeftRight; }

 protected:
  void ReadImage(const unsigned char* image, db_FootOverlay& data) const override;
  void WriteImage(const db_FootOverlay& data, unsigned char* image) const override;
};

class CFootOverlayRecordFile : public CBaseRecordFile {
 public:
  static const char* const FILENAME;

  CFootOverlayRecordFile(const char* folder, bool createFolder);
  ~CFootOverlayRecordFile() override;

  int Create() override;
  short GetNumKeys() const override { return 1; }
};

// Every overlay whose identifier begins with the text.
class CFootOverlaySearch : public CBaseSearchType {
 public:
  explicit CFootOverlaySearch(const char* id);
  ~CFootOverlaySearch() override;

  short GetKeyLen() const override;
  std::unique_ptr<unsigned char[]> GetKeyBuffer() override;
  unsigned long GetDataBufferSize() const override { return CFootOverlayDataRecord::RECORD_SIZE; }

 private:
  CString m_id;
};

class CFootOverlayDatabase : public CBasicDatabase {
 public:
  explicit CFootOverlayDatabase(const char* folder);
  ~CFootOverlayDatabase() override;

  // The overlays whose identifier begins with id (a new list the caller
  // owns), or null when there is none.
  CSmartDataRecordList* FindMatchingRecords(const char* id);
  // Copies the source file into the catalogue and registers the copy; the
  // source file is removed once the copy is registered.
  bool InsertCheckDuplicates(const char* id, const char* sourcePath, long leftRight, long footNo);
  // Removes the registration of the copy at path (letter case ignored) and
  // the copy itself.
  bool Delete(const char* id, const char* path);
  using CBasicDatabase::Delete;

  // Whether an identifier may name a folder of the catalogue.
  static bool IsAcceptableID(const char* id);

 protected:
  // The path for a new copy, or an empty text.
  CString MakePath(const char* id, const char* sideTag, const char* sourcePath);
  CDataRecord* CreateRecord(unsigned char* buffer) override;

 private:
  // Whether the path names a file below the catalogue folder.
  bool LiesInCatalogue(const CString& path) const;

  CString m_folder;
};
