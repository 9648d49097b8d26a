#pragma once
// Sample records for the tests and the fuzzing seeds: customers with feet
// that carry every kind of component.

#include <memory>
#include <vector>

#include "recorddb/Customer.h"
#include "recorddb/Foot.h"
#include "recorddb/SmartByteRecordList.h"

namespace fixtures {

db_Client ClientFields(const char* last, const char* first, const char* id);
db_FootRecord FootFields(const char* scanSite, const char* id, int seed);

// A foot with one component of every kind the foot takes (each modification
// with points, data transforms, leading edge, boundary, mill-queue entry)
// and a comment of 200 characters.
std::unique_ptr<CFoot> FullFoot(const char* id, int seed);
// A foot whose only component is a bump with a point whose image ends with
// the byte 13.
std::unique_ptr<CFoot> FootEndingWithTerminatorByte(const char* id);
// A customer with the given number of full feet.
std::unique_ptr<CCustomer> CustomerWithFeet(const char* last, const char* first, const char* id, int feet);

// The bytes of an array made with array new, freed afterwards.
// The size is read after the call that makes the bytes has set it.
std::vector<unsigned char> Take(unsigned char* bytes, const unsigned long& size);
// A record's complete buffer and its image.
std::vector<unsigned char> TreeOf(CByteRecord& record);
std::vector<unsigned char> ImageOf(CByteRecord& record);
// The record-tree buffer of a list of two customers with feet.
std::vector<unsigned char> CustomerListBuffer();
// The complete stored form of a full foot.
std::vector<unsigned char> FullFootStoredForm();

}  // namespace fixtures
