/*
 * Checks which text a lookup gives when two chained tables share an id, and what it gives for an
 * id in neither.
 */
#include <gtest/gtest.h>

#include "mfcgui/StringTable.h"

namespace {

constexpr StringTableEntry kProgram[] = {{128, "Program title"}, {1012, "Program tooltip"}};
constexpr StringTableEntry kLibrary[] = {{1012, "Library tooltip"}, {2000, "Library only"}};

TEST(StringTable, TheFirstTableInTheChainWins) {
  {
    // Registration order sets precedence: swapped, 1012 would give the library's text.
    const CStringTableRegistration program(kProgram);
    const CStringTableRegistration library(kLibrary);
    EXPECT_EQ(CStringTable::Load(1012), "Program tooltip");
    EXPECT_EQ(CStringTable::Load(2000), "Library only");
    EXPECT_EQ(CStringTable::Find(3000), std::nullopt);
    EXPECT_EQ(CStringTable::Load(3000), "");
  }
  // Tables leave the chain with their registration.
  EXPECT_EQ(CStringTable::Find(128), std::nullopt);
}

}  // namespace
