#include "output/gcodepoints/GCodeFile.h"

#include <cstdio>
#include <memory>

#include "engine/nctext/BlockTextArray.h"

namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

kabrin::FileRead ReadGCodeFilePoints(CSmartPOINT3DList& list, const std::string& localPath, float scale) {
  std::string bytes;
  const kabrin::FileRead outcome = kabrin::ReadRegularFile(localPath, kProgramFileLimit, bytes);
  if (outcome != kabrin::FileRead::kRead) return outcome;
  if (bytes.empty()) {
    ReadGCodePoints(list, nullptr, scale);  // an empty file: no points, the box reset
    return outcome;
  }
  const std::unique_ptr<std::FILE, FileCloser> file(fmemopen(bytes.data(), bytes.size(), "r"));
  if (file == nullptr) return kabrin::FileRead::kUnreadable;
  ReadGCodePoints(list, file.get(), scale);
  return outcome;
}
