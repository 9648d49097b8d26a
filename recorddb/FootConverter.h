#pragma once
// Moves the feet of an old foot file (unscrambled feet without foot-date
// records, kept by earlier versions) into the component file of a client
// database, scrambled by the database's bufferer, adds a foot-date record to
// each foot that has none, and keeps a report of what it did.
//
// Use: CClientDatabase::CheckForUpdates(converter) hands over the files; then
// Run, LogToFile and FinishWithBackup. Run never changes the old foot file;
// FinishWithBackup retires it only when the component file holds every foot
// whose customer exists, so an interrupted or failed run loses nothing and a
// second run over the same folder stores nothing twice.

#include <cstdint>
#include <memory>

#include "kabrin/SmartByteBuffer.h"
#include "mfc/CriticalSection.h"
#include "mfc/MfcTypes.h"

class CBaseRecordFile;
class CBufferer;
class CDatabaseImpl;

class CFootConverter {
 public:
  CFootConverter();
  virtual ~CFootConverter();
  CFootConverter(const CFootConverter&) = delete;
  CFootConverter& operator=(const CFootConverter&) = delete;

  // Keeps the database's handle, bufferer and files (not owned) and takes
  // over the old foot file; expected becomes the number of old feet.
  virtual void Setup(CDatabaseImpl* db, CBufferer* bufferer, CBaseRecordFile* customerFile,
                     CBaseRecordFile* footDateFile, CBaseRecordFile* componentFile, CBaseRecordFile* oldFootFile);

  // Converts every foot of the old foot file. False when the converter is not
  // set up, a file is not open, the old file could not be read to its end, or
  // a foot could not be stored for another reason than being stored already.
  bool Run();
  // Writes the report lines to a new file "convertrpt_N.txt" in folder; false
  // when no such file could be written.
  bool LogToFile(const char* folder);
  // Checks that the component file holds every foot of the old file whose
  // customer exists (the same stored bytes) and that each has a foot-date
  // record; only then closes the old foot file, exchanges the names of its
  // data and index file and copies the customer, foot-date and old foot files
  // into a new time-stamped folder. False, with a report line, when a check
  // or a step fails; the old foot file keeps its names unless every check passed.
  bool FinishWithBackup();

  int GetNumChecked();
  bool IsDone();
  void SetDone();

 protected:
  void IncrementNumChecked();

 private:
  // Key bytes of the client files for an ID and a foot number, in a 58-byte area.
  static void PrepFootIDSearch(unsigned char* key, const char* id);
  static void PrepFootDateSearch(unsigned char* key, const char* id, int32_t footNumber);
  static void PrepFootNumSearch(unsigned char* key, const char* id, int32_t footNumber);
  // Fields of an old foot record.
  static CString GleanFootIDFromBuffer(const unsigned char* record);
  static int32_t GleanFootDateFromBuffer(const unsigned char* record);
  static int32_t GleanFootNumberFromBuffer(const unsigned char* record);
  static CString TimeFromDateBuffer(unsigned char* const dateRecord);

  bool FilesReady() const;
  bool ConfirmCustomerForFoot(CDatabaseImpl& db, short keyNumber, const char* id);
  bool FindFootDate(CDatabaseImpl& db, short keyNumber, const char* id, int32_t footNumber, unsigned char* dateRecord);
  bool GetCurrentFoot(CDatabaseImpl& db, short dataFileNumber, CSmartByteBuffer& buffer, int32_t& length);
  // The code of the add; the line tells the outcome.
  short InsertAndLogBufferedData(CDatabaseImpl& db, short dataFileNumber, unsigned char* record, int32_t length,
                                 CString& line);
  bool InsertAndLogFootDate(CDatabaseImpl& db, short dataFileNumber, const char* id, int32_t date,
                            int32_t footNumber, CString& line);
  void PrepResultsArray();
  // Whether the component file holds this old foot as the converter stores
  // it, and the foot-date file its foot-date record; problem says what is missing.
  bool HoldsConvertedFoot(CDatabaseImpl& db, unsigned char* record, int32_t length, CString& problem);
  bool VerifyAllConverted();

  CCriticalSection lock_;
  CStringArray results_;
  int32_t inserted_ = 0;
  int32_t expected_ = 0;
  int32_t checked_ = 0;
  bool done_ = false;
  CDatabaseImpl* db_ = nullptr;
  CBufferer* bufferer_ = nullptr;
  CBaseRecordFile* customerFile_ = nullptr;
  CBaseRecordFile* footDateFile_ = nullptr;
  CBaseRecordFile* componentFile_ = nullptr;
  std::unique_ptr<CBaseRecordFile> oldFootFile_;
};
