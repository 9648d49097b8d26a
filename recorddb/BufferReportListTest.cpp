/*
 * Tests the decoding of several reports stored back to back, and the removal of single reports
 * from the list. Helpers encode real reports into byte vectors, Join puts them together, and
 * Decode feeds a chosen number of those bytes to the list and returns the type codes it found.
 * Expected results thus rest on the encoders, while damaged input is made by changing or cutting
 * their bytes.
 */
#include "recorddb/BufferReportList.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

void Append(Bytes& out, CBufferReport& report) {
  // GetBuffer hands over a new array, and the unique_ptr frees it once the bytes are appended.
  std::unique_ptr<unsigned char[]> buffer(report.GetBuffer());
  out.insert(out.end(), buffer.get(), buffer.get() + report.GetBufferSize());
}

Bytes ClientFoot(const char* last, const std::string& comment, bool extended = false) {
  db_ClientFootInfo info{};
  std::strcpy(info.last, last);
  std::strcpy(info.id, "ID");
  std::vector<char> text(comment.begin(), comment.end());
  info.commentLength = static_cast<uint16_t>(text.size());
  // The report copies the comment in its constructor, so pointing at a local vector is enough.
  info.comment = text.empty() ? nullptr : text.data();
  Bytes out;
  if (extended) {
    CClientFootReportEx report(info);
    report.SetStyle("Sport");
    Append(out, report);
  } else {
    CClientFootReport report(info);
    Append(out, report);
  }
  return out;
}

Bytes FootStatus(const char* id) {
  db_FootStatus status{};
  std::strcpy(status.id, id);
  status.footFlag = 90;
  Bytes out;
  CFootStatusReport report(status);
  Append(out, report);
  return out;
}

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

// Decodes from a heap copy of exactly length bytes, so a read past the end
// is caught by the address sanitizer.
std::vector<unsigned short> Decode(const Bytes& bytes, size_t length) {
  // A length of 0 still gets one byte, so the list is handed a real pointer.
  auto exact = std::make_unique<unsigned char[]>(length == 0 ? 1 : length);
  if (!bytes.empty()) std::memcpy(exact.get(), bytes.data(), std::min(length, bytes.size()));
  CSmartBufferReportList list(exact.get(), static_cast<unsigned long>(length));
  std::vector<unsigned short> types;
  POSITION pos = list.GetHeadPosition();
  while (pos != nullptr) types.push_back(list.GetNext(pos)->GetTypeId());
  return types;
}
std::vector<unsigned short> Decode(const Bytes& bytes) { return Decode(bytes, bytes.size()); }

TEST(BufferReportList, DecodesReportsStoredBackToBack) {
  const Bytes buffer = Join({ClientFoot("Elm", "12345"), FootStatus("ELM01")});
  // 178 + 5 for the client-foot report and 126 for the status make 309.
  ASSERT_EQ(buffer.size(), 309u);
  Bytes copy = buffer;
  CSmartBufferReportList list(copy.data(), static_cast<unsigned long>(copy.size()));
  ASSERT_EQ(list.GetCount(), 2);
  EXPECT_EQ(list.GetHeadType(), 10032);
  auto* foot = dynamic_cast<CClientFootReport*>(list.RetrieveHead());
  ASSERT_NE(foot, nullptr);
  EXPECT_EQ(foot->GetLast(), "Elm");
  EXPECT_EQ(foot->GetFootComment(), "12345");
  auto* status = dynamic_cast<CFootStatusReport*>(list.RetrieveTail());
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(status->GetIDString(), "ELM01");

  // The extended reports differ in length, 278 and 280 bytes, so the later ones are found only if
  // each comment length is counted.
  const Bytes mixed = Join({ClientFoot("Ash", "", true), FootStatus("A"), ClientFoot("Fir", "xy", true)});
  EXPECT_EQ(Decode(mixed), (std::vector<unsigned short>{11104, 11102, 11104}));
}

TEST(BufferReportList, DecodingEndsAtTheFirstReportItCannotTake) {
  const Bytes two = Join({ClientFoot("Elm", "12345"), FootStatus("ELM01")});
  Bytes unknown = FootStatus("X");
  unknown[0] = 0x31;  // 10033
  unknown[1] = 0x27;

  struct Case {
    const char* what;
    Bytes bytes;
    size_t length;
    std::vector<unsigned short> types;
  };
  // The lengths sit just at or below a boundary. 308 leaves 125 bytes for a 126-byte status, 182
  // is one short of the first report's 183, and 279 is 178 + 1 + 100 for the extended report.
  // Reports decoded before the failing one stay in the list.
  const std::vector<Case> cases = {
      {"unknown third type code", Join({two, unknown}), 309 + 126, {10032, 11102}},
      {"second report cut short", two, 308, {10032}},
      {"first report's comment cut short", two, 182, {}},
      {"fixed part cut short", two, 100, {}},
      {"one byte left after a report", Join({two, Bytes{0x50}}), 310, {10032, 11102}},
      {"type code only", Bytes{0x30, 0x27}, 2, {}},
      {"nothing", Bytes{}, 0, {}},
      {"extended report without its extension", ClientFoot("Ash", "a", true), 179, {}},
      {"extended report whole", ClientFoot("Ash", "a", true), 279, {11104}},
  };
  for (const Case& c : cases) EXPECT_EQ(Decode(c.bytes, c.length), c.types) << c.what;
}

TEST(BufferReportList, DeclaredCommentLongerThanTheBufferIsRefused) {
  Bytes lying = ClientFoot("Elm", "12345");
  // The declared length becomes 178 + 65535 = 65713, far above the 183 bytes present, so the
  // factory refuses before it reads the comment.
  lying[176] = 0xFF;  // declares a 65,285-byte comment in a 183-byte buffer
  lying[177] = 0xFF;
  EXPECT_TRUE(Decode(lying).empty());
}

TEST(BufferReportList, RemoveUnlinksOnlyThatObject) {
  Bytes buffer = Join({FootStatus("A"), FootStatus("B")});
  CSmartBufferReportList list(buffer.data(), static_cast<unsigned long>(buffer.size()));
  ASSERT_EQ(list.GetCount(), 2);
  // Remove unlinks without deleting, so this pointer takes over the object. Until the next line
  // runs, the owning list still holds it too.
  std::unique_ptr<CBufferReport> first(list.RetrieveHead());
  EXPECT_TRUE(list.Remove(*first));
  EXPECT_FALSE(list.Remove(*first));
  EXPECT_EQ(list.GetCount(), 1);

  db_FootStatus other{};
  CFootStatusReport stranger(other);
  // The match is by object, not by content; a report that was never added is not found.
  EXPECT_FALSE(list.Remove(stranger));

  CSmartBufferReportList empty;
  EXPECT_EQ(empty.GetHeadType(), 0);
  EXPECT_FALSE(empty.Remove(stranger));
  // A null element makes the list non-empty, which exercises the null check in GetHeadType apart
  // from the empty case.
  empty.AddTail(nullptr);
  EXPECT_EQ(empty.GetHeadType(), 0);
}

}  // namespace
