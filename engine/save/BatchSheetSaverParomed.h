#pragma once
// The text-matrix saver: a sheet whose contour block holds the matrices the
// matrix job wrote is saved as one ".mat" file in the sheet's "Paromed"
// folder, named from the title line of its first foot (MakeParomedFileName:
// side letter "B" when the sheet holds more than one foot). The path is kept
// as the sheet's contour file name. No item list is written.

#include "engine/save/BatchSheetSaver.h"

class CBatchSheetSaverParomed : public CBatchSheetSaver {
 public:
  explicit CBatchSheetSaverParomed(const char* baseFolder);

  bool SaveSheet(CBasePackedSheet& sheet, CString& errors) override;
};
