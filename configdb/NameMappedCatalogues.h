#pragma once
// Two small catalogues that map a text name to stored data, each in a
// text-indexed record file of its own whose index keeps names upper-cased:
// the boundary map (name -> counted bytes) and the style-model map
// (name -> text). Records are read and written through CBasicDatabase with a
// CTextIndexSearch of the catalogue's key length.

#include "recorddb/BasicDatabase.h"

class CInsoleBoundaryDatabase : public CBasicDatabase {
 public:
  static const char* const FILENAME;
  static constexpr int KEY_LENGTH = 64;

  // Opens folder + FILENAME, creating the folder and the pair when missing.
  explicit CInsoleBoundaryDatabase(const char* folder);
  ~CInsoleBoundaryDatabase() override;

 protected:
  // A new CTextMappedByteRecord; the caller owns it.
  CDataRecord* CreateRecord(unsigned char* buffer) override;
};

class CStyleModelDatabase : public CBasicDatabase {
 public:
  static const char* const FILENAME;
  static constexpr int KEY_LENGTH = 128;

  explicit CStyleModelDatabase(const char* folder);
  ~CStyleModelDatabase() override;

 protected:
  // A new CTextMappedRecord; the caller owns it.
  CDataRecord* CreateRecord(unsigned char* buffer) override;
};
