/*
 * Checks the sample transfer file in two ways: against the bytes generated anew from the sample
 * records, and by importing it into an empty local database and searching there. A change to the
 * records, the record buffer or the scrambler that alters the bytes fails the first test until the
 * file is written again.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "recorddb/ClientDatabase.h"
#include "recorddb/Customer.h"
#include "testsupport/TempDataRoot.h"
#include "workstation/samples/SampleRecordsFixture.h"
#include "workstation/scramblers/BaseBufferer.h"
#include "workstation/services/DbConverter.h"
#include "workstation/services/LocalDatabaseProxy.h"

namespace {

std::vector<unsigned char> ShippedFile() {
  std::ifstream in(ZV_SAMPLE_FILE, std::ios::binary);
  // A file that cannot be opened gives an empty vector, so a wrong path shows up as a failed
  // comparison.
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

TEST(SampleTransferFile, TheShippedFileHoldsTheSampleRecords) {
  // Made again from the records, byte for byte (write_sample_records makes it).
  EXPECT_EQ(ShippedFile(), samples::SampleTransferFile());
}

TEST(SampleTransferFile, ImportsFourCustomersWithTwoFeetEachIntoAnEmptyDatabase) {
  testsupport::TempDataRoot root;
  CClientDatabase database(root.Folder("db").c_str(), "Zerud", new CBaseBufferer());
  ASSERT_EQ(database.GetError(), 0);
  CDbConverter converter;
  const std::unique_ptr<CSmartByteRecordList> records(converter.ReadTransferFile(ZV_SAMPLE_FILE, kabrin::PathForm::kLocal));
  ASSERT_NE(records, nullptr) << converter.GetError();
  EXPECT_EQ(converter.InsertCustomers(*records, &database), 4);
  EXPECT_EQ(converter.GetError(), 0);

  // A second database object over the same folder, so the search does not run through the object
  // that did the inserting.
  CLocalDatabaseProxy proxy(new CClientDatabase(root.Folder("db").c_str(), "Zerud", new CBaseBufferer()));
  ASSERT_TRUE(proxy.SearchByName("Okafor, Tobi"));
  std::unique_ptr<CSmartByteRecordList> found(proxy.TakeRecordList(true));
  std::unique_ptr<CSmartBufferReportList> reports(proxy.TakeReportList(true));
  ASSERT_NE(found, nullptr);
  ASSERT_NE(reports, nullptr);
  EXPECT_EQ(found->GetCount(), 1);
  // One report for each foot of the single matching customer.
  EXPECT_EQ(reports->GetCount(), 2);
}

}  // namespace
