/*
 * Builds customer and foot records from a few plain values, and opens databases on one temporary
 * folder. The record builders start from a zeroed struct, so a field they leave alone holds zero.
 * Databases opened through one DatabaseFolder share its path, so a later one meets the files an
 * earlier one left there.
 */
#pragma once
// Records and a fresh database folder for the client database tests.

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "recorddb/ClientDatabase.h"
#include "recorddb/Customer.h"
#include "recorddb/Foot.h"
#include "testsupport/TempDataRoot.h"
#include "workstation/scramblers/BaseBufferer.h"

namespace clientdb_test {

// Text of N bytes or more is cut to N and leaves no terminating zero; shorter text is padded with
// zeros.
template <std::size_t N>
void Put(char (&field)[N], const std::string& text) {
  std::memset(field, 0, N);
  std::memcpy(field, text.data(), std::min(N, text.size()));
}

struct Person {
  std::string id;
  std::string last;
  std::string first;
  std::string phone;
  std::string city = "Ashford";
  std::string zip = "12345";
};

inline std::unique_ptr<CCustomer> MakeCustomer(const Person& p) {
  db_Client fields{};
  Put(fields.ID, p.id);
  Put(fields.LastName, p.last);
  Put(fields.FirstName, p.first);
  Put(fields.Phone, p.phone);
  Put(fields.City, p.city);
  Put(fields.ZipCode, p.zip);
  Put(fields.Covering, "Vinyl");
  fields.ShoeSize = 9;
  return std::make_unique<CCustomer>(fields);
}

// A foot whose pin heights all derive from seed, so two feet differ.
inline std::unique_ptr<CFoot> MakeFoot(const std::string& id, short side, long date, int seed = 1) {
  db_FootRecord fields{};
  Put(fields.ID, id);
  std::memcpy(fields.ScanSite, "Lab 1", 5);
  for (int r = 0; r < 16; ++r) {
    // Seed 1 gives 1000 to 1575 and seed 2 starts at 2000, so their heights never overlap; from
    // seed 65 on the last cells pass 65535 and wrap.
    for (int c = 0; c < 36; ++c) fields.RawData[r][c] = static_cast<uint16_t>(seed * 1000 + r * 36 + c);
  }
  fields.WhichFoot = side;
  fields.FootSize = 9;
  fields.Date = static_cast<int32_t>(date);
  fields.Thickness = static_cast<int16_t>(30 + seed);
  return std::make_unique<CFoot>(fields);
}

inline int CountBackups(const std::string& folder) {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    // A search limited to position 0 can match only there, which makes this a prefix test.
    if (entry.is_directory() && entry.path().filename().string().rfind("Backup_", 0) == 0) ++count;
  }
  return count;
}

// A database in a fresh folder of a temporary data root.
class DatabaseFolder {
 public:
  DatabaseFolder() : folder_(root_.Folder("clientdb")) {}
  const std::string& Folder() const { return folder_; }
  std::unique_ptr<CClientDatabase> Open(CBufferer* bufferer = new CBaseBufferer()) const {
    return std::make_unique<CClientDatabase>(folder_.c_str(), "Zerud", bufferer);
  }

 private:
  // Must stay ahead of folder_, whose initializer calls root_: members are built in declaration
  // order.
  testsupport::TempDataRoot root_;
  std::string folder_;
};

}  // namespace clientdb_test
