/*
 * Writes the head line and then one numbered line per tile, carrying a single success flag from
 * the first write to the close, so a failure at any point gives one error text.
 */
#include "engine/save/ItemList.h"

#include <cstdio>

#include "engine/RecordTextInFiles.h"
#include "engine/batch/PackedSheet.h"
#include "engine/save/SaveTexts.h"
#include "kabrin/PathMap.h"
#include "mfc/StringFormat.h"

namespace {

bool WriteLine(std::FILE* file, const CString& line) {
  return std::fwrite(line.data(), 1, line.size(), file) == line.size() && std::fwrite("\r\n", 1, 2, file) == 2;
}

}  // namespace

bool WriteItemList(const CBasePackedSheet& sheet, const CString& folder, CString& errors) {
  const CString path = folder + savetext::kItemListName;
  // Binary mode stops the library from translating the line ends written by WriteLine.
  std::FILE* file = std::fopen(kabrin::MapPath(path).c_str(), "wb");
  if (file == nullptr) {
    errors += mfc::FormatString(savetext::kWouldNotOpen, path.c_str());
    errors += "\n";
    return false;
  }
  bool written = WriteLine(file, mfc::FormatString(savetext::kItemListHead, static_cast<int>(sheet.GetBatchNumber()),
                                                   static_cast<unsigned long>(sheet.GetSheetId())));
  const CRectTilesList& tiles = sheet.GetTiles();
  int number = 1;
  for (POSITION pos = tiles.HeadPosition(); pos != nullptr; ++number) {
    const CBaseRectTile* tile = tiles.RetrieveNext(pos);
    const CString description = OneLineText(tile->GetDescription());
    // The write stands left of the &&, so later tiles are still written after a failure, and the
    // flag never returns to true.
    written = WriteLine(file, mfc::FormatString(savetext::kItemListLine, number, description.c_str())) && written;
  }
  // Closing flushes buffered bytes, so a full disk may show only here.
  if (std::fclose(file) != 0) written = false;
  if (!written) {
    errors += savetext::kErrorSavingFile;
    errors += " " + path + "\n";
  }
  return written;
}
