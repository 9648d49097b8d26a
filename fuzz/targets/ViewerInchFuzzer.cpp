// Feeds arbitrary programs to the viewer's inch conversion on load: the
// lines are appended after what the target block holds, one output line
// per loaded line; a program that already selects inches is appended
// unchanged; a converted line grows at most by the width of the numbers
// written in place of its words' numbers.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "GCodeFuzzing.h"
#include "viewer/nc/ViewerConversion.h"

namespace {

// A number written in inches ("%.3f" of a float's value / 25.4, or "-inf")
// takes at most 43 characters and replaces at least one.
constexpr size_t kMostPerCharacter = 43;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using gcodefuzz::Require;
  const std::vector<std::string> lines = gcodefuzz::SplitLines(data, size);
  CBlockTextArray loaded;
  gcodefuzz::FillBlock(loaded, lines);

  CBlockTextArray shown;
  shown.Append("kept");
  const bool converted = glimrow::ConvertLinesToInches(loaded, shown);
  Require(shown.GetSize() == loaded.GetSize() + 1);
  Require(std::strcmp(shown.GetAt(0), "kept") == 0);
  for (int i = 0; i < loaded.GetSize(); ++i) {
    const size_t before = std::strlen(loaded.GetAt(i));
    const size_t after = std::strlen(shown.GetAt(i + 1));
    if (converted) {
      Require(after <= kMostPerCharacter * before);
    } else {
      Require(after == before && std::memcmp(loaded.GetAt(i), shown.GetAt(i + 1), before) == 0);
    }
  }
  return 0;
}
