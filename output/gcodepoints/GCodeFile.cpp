#include "output/gcodepoints/GCodeFile.h"

#include "engine/nctext/BlockTextArray.h"

kabrin::FileRead ReadGCodeFilePoints(CSmartPOINT3DList& list, const std::string& localPath, float scale) {
  kabrin::CRegularFileReader file(localPath, kProgramFileLimit);
  if (file.Status() != kabrin::FileRead::kRead) return file.Status();
  // Read as the file comes, block by block; a file that fails part way
  // (or grows past the limit) takes back what it added.
  const int count = list.Count();
  const POINT3D minimum = list.MinCorner();
  const POINT3D maximum = list.MaxCorner();
  ReadGCodePoints(list, [&file](char* into, std::size_t size) { return file.Read(into, size); }, scale);
  if (file.Status() != kabrin::FileRead::kRead) {
    list.Truncate(count);
    list.MinCorner() = minimum;
    list.MaxCorner() = maximum;
  }
  return file.Status();
}
