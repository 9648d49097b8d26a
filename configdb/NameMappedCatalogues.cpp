/*
 * Opens two name-keyed catalogue files and decodes their stored images into records. Both
 * constructors build the same kind of text-indexed file and hand it to the base class; only the
 * file name and the key length differ. A catalogue gives one KEY_LENGTH to its file and to the
 * records it creates, so the two agree on the width of the name.
 */
#include "configdb/NameMappedCatalogues.h"

#include "recorddb/TextIndexedRecordFile.h"
#include "recorddb/TextMappedRecord.h"

namespace {

// The name-keyed pair of a catalogue: folder created when missing, names
// upper-cased in the index.
CBaseRecordFile* NewCatalogueFile(int keyLength, const char* folder, const char* baseName) {
  return new CTextIndexedRecordFile(keyLength, folder, baseName, CBaseRecordFile::STANDARD_DATA_EXTENSION,
                                    CBaseRecordFile::STANDARD_INDEX_EXTENSION, true, false);
}

}  // namespace

// These names decide which pair is opened; after a change the constructor would start a new, empty
// pair beside the old one.
const char* const CInsoleBoundaryDatabase::FILENAME = "BoundaryMap";
const char* const CStyleModelDatabase::FILENAME = "StyleModelMap";

CInsoleBoundaryDatabase::CInsoleBoundaryDatabase(const char* folder)
    : CBasicDatabase(NewCatalogueFile(KEY_LENGTH, folder, FILENAME), true) {}

CInsoleBoundaryDatabase::~CInsoleBoundaryDatabase() = default;

CDataRecord* CInsoleBoundaryDatabase::CreateRecord(unsigned char* buffer) {
  return new CTextMappedByteRecord(KEY_LENGTH, buffer);
}

CStyleModelDatabase::CStyleModelDatabase(const char* folder)
    : CBasicDatabase(NewCatalogueFile(KEY_LENGTH, folder, FILENAME), true) {}

CStyleModelDatabase::~CStyleModelDatabase() = default;

CDataRecord* CStyleModelDatabase::CreateRecord(unsigned char* buffer) {
  return new CTextMappedRecord(KEY_LENGTH, buffer);
}
