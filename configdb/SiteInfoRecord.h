#pragma once
// The site description: one record in the "siteinfo" file of a folder. The
// record image is the structure's fields in order, without gaps.

#include <cstdint>

#include "configdb/StructRecord.h"

struct db_SiteInfo {
  char SiteOwner[100] = {};
  char Address[100] = {};
  char City[30] = {};
  char State[16] = {};
  char Country[32] = {};
  char ZipCode[11] = {};
  char Phone[15] = {};
  char Email[100] = {};
  int32_t BackupDate = 0;
  int32_t LastManufactureDate = 0;
};

class CSiteInfoRecord : public CStructRecord<db_SiteInfo, 412> {
 public:
  CSiteInfoRecord() = default;
  explicit CSiteInfoRecord(const db_SiteInfo& data) : CStructRecord(data) {}
  explicit CSiteInfoRecord(unsigned char* image) { MakeData(image); }
  ~CSiteInfoRecord() override = default;
  CSiteInfoRecord(const CSiteInfoRecord&) = default;
  CSiteInfoRecord& operator=(const CSiteInfoRecord&) = default;

 protected:
  void ReadImage(const unsigned char* image, db_SiteInfo& d) const override;
  void WriteImage(const db_SiteInfo& d, unsigned char* image) const override;
};
