/*
 * Checks, in a temporary data root, that saved values load back unchanged, that a save keeps the
 * record fields the store does not copy, and that a folder without a record fails to load.
 */
#include "mill/ConfigFolderMillConfigStore.h"

#include <gtest/gtest.h>

#include "configdb/ConfigDatabase.h"
#include "configdb/MillConfRecord.h"
#include "testsupport/TempDataRoot.h"

using tornvik::CConfigFolderMillConfigStore;
using tornvik::MillConfigValues;

TEST(ConfigFolderMillConfigStore, SavesIntoTheFolderAndKeepsTheOtherFields) {
  testsupport::TempDataRoot root;
  CConfigFolderMillConfigStore store;  // the mill's own data folder
  MillConfigValues values;
  EXPECT_FALSE(store.Load(values));

  // The record goes in first with fields the store never copies, so that the save has something to
  // preserve.
  db_MillConfiguration stored;
  stored.MillType = 2;
  stored.CycleCount = 900;
  stored.HardwareId[0] = 'H';
  CMillConfRecord record(stored);
  ASSERT_EQ(CConfigDatabase(tornvik::kMillConfigFolder).InsertRecord(record), 0);

  values.SerialNumber = 12345;
  values.ModelNumber = 3021;
  values.Origin1[2] = -40;
  values.CalPlane[3] = 0.25;
  values.LoadCurve[6] = 17;
  values.ZDelay = 90;
  values.PerimeterStepSlice = 3;
  ASSERT_TRUE(store.Save(values));

  MillConfigValues back;
  ASSERT_TRUE(store.Load(back));
  EXPECT_EQ(back, values);

  // Reads the record directly, because Load would not show the fields that the store leaves out.
  CMillConfRecord file;
  ASSERT_EQ(CConfigDatabase(tornvik::kMillConfigFolder).RetrieveRecord(file), 0);
  db_MillConfiguration out;
  file.GetData(&out);
  EXPECT_EQ(out.MillType, 2);
  EXPECT_EQ(out.CycleCount, 900);
  EXPECT_EQ(out.HardwareId[0], 'H');
  EXPECT_EQ(out.SerialNumber, 12345);

  CConfigFolderMillConfigStore elsewhere("c:\\absent\\");
  EXPECT_FALSE(elsewhere.Load(back));
}
