#pragma once
// The records of the sample transfer file the project ships: four customers,
// each with a left and a right foot scanned as plausible adult feet, made
// from the test fixtures' customer fields and synthetic pin scans. A
// newcomer imports the file with the record search's import button.

#include <memory>
#include <vector>

#include "recorddb/SmartByteRecordList.h"

namespace samples {

inline constexpr const char* kSampleFileName = "sample-records.sft";

// The customers with their feet, in file order.
std::unique_ptr<CSmartByteRecordList> SampleRecords();
// The ".sft" file of the records: their record-tree buffer scrambled with
// the transfer-file scrambler.
std::vector<unsigned char> SampleTransferFile();

}  // namespace samples
