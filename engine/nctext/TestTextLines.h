#pragma once
// Test helpers: text blocks from and to vectors of lines.

#include <string>
#include <vector>

#include "engine/nctext/BlockTextArray.h"

namespace testlines {

using Lines = std::vector<std::string>;

inline void Fill(CBlockTextArray& block, const Lines& lines) {
  for (const std::string& line : lines) block.Append(line.c_str());
}

inline Lines Read(const CBlockTextArray& block) {
  Lines lines;
  for (int i = 0; i < block.GetSize(); ++i) lines.emplace_back(block.GetAt(i));
  return lines;
}

}  // namespace testlines
