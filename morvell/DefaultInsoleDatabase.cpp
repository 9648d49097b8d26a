/*
 * Fills an empty boundary-map database with one reference outline under each name the built-in
 * scale-factor table uses. It works from a table of its own, built from the built-in text, and not
 * from the one GetRef returns.
 */
#include "morvell/DefaultInsoleDatabase.h"

#include <set>
#include <string>

#include "morvell/BoundaryMapCatalogue.h"
#include "morvell/ParametricOutline.h"
#include "morvell/ScaleFactorTable.h"

namespace {

// Tenths of a millimetre between outline points: the spacing the tiles and
// the foot models ask of the built-in outline.
constexpr double kDefaultOutlineSpacing = 40.0;

}  // namespace

bool InstallDefaultInsoleDatabase(const char* folder) {
  if (folder == nullptr || *folder == '\0') return false;
  CBoundaryMapOutlineCatalogue catalogue(folder);
  if (!catalogue.IsOpen() || catalogue.IsValid()) return false;

  CScaleFactorTable builtIn(BuiltInScaleFactorText());
  if (builtIn.GetMaxTypes() == 0) return false;
  CShortPointList2d reference;
  outline::BuildParametric(builtIn.GetReferenceLength(), 1.0, 1.0, 0, kDefaultOutlineSpacing, reference);
  // Types may share an outline name; the set makes sure each name is stored once.
  std::set<std::string> names;
  for (short type = 0; type < builtIn.GetMaxTypes(); ++type) {
    const BoundaryStringNameLookupStruct* lookup = builtIn.GetLookup(type);
    names.insert(lookup->topName);
    names.insert(lookup->bottomName);
  }
  bool written = true;
  // StoreOutline stands left of && so that the remaining names are still written after one fails.
  for (const std::string& name : names) written = catalogue.StoreOutline(name.c_str(), reference) && written;
  return written;
}
