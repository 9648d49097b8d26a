/*
 * Checks the three report classes byte by byte and through encode and decode round trips. Info and
 * Status build sample records, Encode turns a report into a byte vector, and the At helpers read
 * that vector on their own, without the library's byte functions. Offsets are written as plain
 * numbers, so a changed constant in the encoder shows up as a failure. Further tests cover
 * full-width texts, comment ownership, refused type codes and the one-line status view.
 */
#include "recorddb/BufferReport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "recorddb/BufferReportList.h"
#include "recorddb/FootFlag.h"

namespace {

using Bytes = std::vector<unsigned char>;

Bytes Take(unsigned char* buffer, int size) {
  std::unique_ptr<unsigned char[]> owned(buffer);
  return Bytes(owned.get(), owned.get() + size);
}
// The two arguments may be evaluated in either order, which is harmless because neither call
// changes the report.
Bytes Encode(CBufferReport& report) { return Take(report.GetBuffer(), report.GetBufferSize()); }

uint32_t U32At(const Bytes& b, size_t at) {
  // The top byte is widened to unsigned before the shift, since a value of 0x80 or more would not
  // fit a signed int when moved up by 24.
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
uint16_t U16At(const Bytes& b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }
std::string TextAt(const Bytes& b, size_t at, size_t width) {
  std::string text(reinterpret_cast<const char*>(b.data() + at), width);
  // Without a zero, find returns npos and substr keeps the full width, so texts that fill their
  // field can be compared too.
  return text.substr(0, text.find('\0'));
}

// A customer and foot as the workstation fills them; the comment is owned here.
struct Info {
  // The info member starts zeroed, so insertDate and fabInfo are 0 and the texts are padded with
  // zeros. The comment has no terminator, as the struct demands.
  explicit Info(const std::string& comment = "") {
    std::strcpy(info.first, "Oak");
    std::strcpy(info.last, "Elm");
    std::strcpy(info.id, "ELM01");
    std::strcpy(info.covering, "Vinyl");
    std::strcpy(info.density, "Firm");
    info.shoeSize = 9;
    info.foot = 1;
    info.sex = 2;
    info.date = 1700000000;
    info.footNumber = 3;
    info.commentLength = static_cast<uint16_t>(comment.size());
    if (!comment.empty()) {
      text = std::make_unique<char[]>(comment.size());
      std::memcpy(text.get(), comment.data(), comment.size());
      // This pointer is borrowed from text, so an Info must live until a report has been built
      // from it.
      info.comment = text.get();
    }
  }
  db_ClientFootInfo info{};
  std::unique_ptr<char[]> text;
};

db_FootStatus Status(int32_t flag, int32_t when) {
  db_FootStatus status{};
  std::strcpy(status.id, "ELM01");
  status.footNumber = 3;
  status.footFlag = flag;
  // snprintf needs a 17th byte for its terminator; the field takes just the 16 characters, blanks
  // in front.
  char date[17];
  std::snprintf(date, sizeof date, "%16d", when);
  std::memcpy(status.dateText, date, 16);
  std::strcpy(status.text, "sent to lab");
  return status;
}

TEST(ClientFootReport, EncodesEveryFieldAtItsOffset) {
  Info in("hello");
  CClientFootReport report(in.info);
  report.SetInsertDate(1700000100);
  // A negative value shows that the sign survives the four bytes.
  report.SetFabInfo(-7);
  const Bytes b = Encode(report);
  // 178 fixed bytes and 5 of comment; the data size below is 2 less for the type code.
  ASSERT_EQ(b.size(), 183u);
  EXPECT_EQ(report.GetDataSize(), 181);
  EXPECT_EQ(U16At(b, 0), 10032);
  EXPECT_EQ(TextAt(b, 2, 31), "Oak");
  EXPECT_EQ(TextAt(b, 33, 31), "Elm");
  EXPECT_EQ(TextAt(b, 64, 50), "ELM01");
  EXPECT_EQ(TextAt(b, 114, 20), "Vinyl");
  EXPECT_EQ(TextAt(b, 134, 20), "Firm");
  EXPECT_EQ(U16At(b, 154), 9);
  EXPECT_EQ(U16At(b, 156), 1);
  EXPECT_EQ(U16At(b, 158), 2);
  EXPECT_EQ(U32At(b, 160), 1700000000u);
  EXPECT_EQ(U32At(b, 164), 1700000100u);
  EXPECT_EQ(static_cast<int32_t>(U32At(b, 168)), -7);
  EXPECT_EQ(U32At(b, 172), 3u);
  EXPECT_EQ(U16At(b, 176), 5);
  EXPECT_EQ(std::string(b.begin() + 178, b.end()), "hello");
  // Unused bytes of short texts are zero.
  for (size_t i = 2 + 3; i < 33; ++i) EXPECT_EQ(b[i], 0) << "offset " << i;
}

TEST(ClientFootReport, DecodesWhatItEncodes) {
  // A zero byte, a carriage return and a line feed inside the comment prove that it is handled by
  // length and not as a C string.
  Info in(std::string("a\0b\r\n", 5));
  CClientFootReport original(in.info);
  Bytes b = Encode(original);
  ASSERT_EQ(b.size(), 183u);

  CClientFootReport decoded;
  ASSERT_TRUE(decoded.Create(b.data()));
  EXPECT_EQ(decoded.GetFirst(), "Oak");
  EXPECT_EQ(decoded.GetLast(), "Elm");
  EXPECT_EQ(decoded.GetLastFirst(), "ElmOak");
  EXPECT_EQ(decoded.GetIDString(), "ELM01");
  EXPECT_EQ(decoded.GetCovering(), "Vinyl");
  EXPECT_EQ(decoded.GetDensity(), "Firm");
  EXPECT_EQ(decoded.GetFootComment(), std::string("a\0b\r\n", 5));
  EXPECT_EQ(decoded.GetSize(), 9);
  EXPECT_EQ(decoded.GetFoot(), 1);
  EXPECT_EQ(decoded.GetSex(), 2);
  EXPECT_EQ(decoded.GetDate(), 1700000000);
  EXPECT_EQ(decoded.GetFootNumber(), 3);
  // Encoding the decoded report again must give identical bytes, which also covers fields without
  // a check of their own.
  EXPECT_EQ(Encode(decoded), b);

  db_ClientFootInfo out{};
  ASSERT_TRUE(decoded.GetData(&out));
  // Takes over the array from GetData, so it is freed even when a later assertion ends the test.
  std::unique_ptr<char[]> outComment(out.comment);
  ASSERT_EQ(out.commentLength, 5);
  ASSERT_NE(out.comment, in.info.comment);
  EXPECT_EQ(std::string(out.comment, 5), std::string("a\0b\r\n", 5));
  EXPECT_STREQ(out.last, "Elm");
}

TEST(ClientFootReport, WithoutCommentIs178BytesAndHandsOutNoCommentArray) {
  Info in;
  CClientFootReport report(in.info);
  const Bytes b = Encode(report);
  ASSERT_EQ(b.size(), 178u);
  CClientFootReport decoded;
  // Create takes a non-const pointer but does not write through it.
  ASSERT_TRUE(decoded.Create(const_cast<unsigned char*>(b.data())));
  EXPECT_EQ(decoded.GetFootComment(), "");
  db_ClientFootInfo out{};
  decoded.GetData(&out);
  EXPECT_EQ(out.comment, nullptr);
  EXPECT_EQ(out.commentLength, 0);
}

TEST(ClientFootReport, FullWidthTextsHaveNoTerminator) {
  Info in;
  // All 31 bytes are filled, so a read that looked for a terminator would run on into the last
  // name.
  std::memset(in.info.first, 'F', sizeof in.info.first);
  std::memset(in.info.id, 'I', sizeof in.info.id);
  std::memset(in.info.density, 'D', sizeof in.info.density);
  CClientFootReport report(in.info);
  EXPECT_EQ(report.GetFirst(), std::string(31, 'F'));
  EXPECT_EQ(report.GetDensity(), std::string(20, 'D'));
  // GetIDString stops at 49 characters, whereas CopyID below delivers the full 50.
  EXPECT_EQ(report.GetIDString(), std::string(49, 'I'));
  // Two bytes more than the ID field: the '#' marks that remain show that CopyID writes neither a
  // terminator nor anything past the text.
  char id[52];
  std::memset(id, '#', sizeof id);
  report.CopyID(id);
  EXPECT_EQ(std::string(id, 52), std::string(50, 'I') + "##");
  std::memset(id, '#', sizeof id);
  Info shortId;
  CClientFootReport(shortId.info).CopyID(id);
  EXPECT_EQ(std::string(id, 7), "ELM01##");
}

TEST(ClientFootReport, CopiesOwnTheirComment) {
  Info in("shared");
  auto first = std::make_unique<CClientFootReport>(in.info);
  in.text[0] = 'X';  // the report took its own copy
  CClientFootReport copy(*first);
  CClientFootReport assigned;
  assigned = *first;
  // The source is destroyed before the copies are read, so a shared comment array would show up
  // here.
  first.reset();
  EXPECT_EQ(copy.GetFootComment(), "shared");
  EXPECT_EQ(assigned.GetFootComment(), "shared");
  EXPECT_EQ(assigned.GetTypeId(), 10032);
}

TEST(ClientFootReport, RefusesAnotherTypeCodeAndIsLeftCleared) {
  Info in("note");
  CClientFootReportEx ex(in.info);
  Bytes b = Encode(ex);
  CClientFootReport plain(in.info);
  // The buffer carries 11104 and this report expects 10032. The fields set by the constructor must
  // be gone afterwards, not just left unchanged.
  EXPECT_FALSE(plain.Create(b.data()));
  EXPECT_EQ(plain.GetLast(), "");
  EXPECT_EQ(plain.GetFootComment(), "");
  // The comment length is cleared along with the comment, which brings the size back to the fixed
  // 178.
  EXPECT_EQ(plain.GetBufferSize(), 178);
  EXPECT_FALSE(plain.WasCreated());

  // And the other way round: an extended report refuses a plain buffer.
  Bytes p = Encode(plain);
  // The cleared plain report still encodes with its own type code 10032, since clearing does not
  // touch the type.
  CClientFootReportEx other;
  EXPECT_FALSE(other.Create(p.data()));
}

TEST(ClientFootReportEx, AddsTheExtensionBehindTheComment) {
  Info in("abc");
  // Foot 0 is the left one, which IsLeft checks after decoding.
  in.info.foot = 0;
  CClientFootReportEx report(in.info);
  EXPECT_EQ(report.GetTypeId(), 11104);
  EXPECT_EQ(report.GetStyle(), "");
  report.SetThickness(32);
  report.SetRemoteDate(1600000000);
  report.SetScanSite("SITE-A");
  report.SetSalesOrderId("SO-1");
  report.SetStyle("Sport");
  const Bytes b = Encode(report);
  // 178 + 3 + 100 = 281; the extension begins at 181, right after the comment.
  ASSERT_EQ(b.size(), 281u);
  EXPECT_EQ(report.GetDataSize(), 279);
  EXPECT_EQ(U16At(b, 0), 11104);
  EXPECT_EQ(std::string(b.begin() + 178, b.begin() + 181), "abc");
  const size_t ext = 181;
  EXPECT_EQ(U16At(b, ext), 32);
  EXPECT_EQ(U32At(b, ext + 2), 1600000000u);
  EXPECT_EQ(TextAt(b, ext + 6, 24), "SITE-A");
  EXPECT_EQ(TextAt(b, ext + 30, 50), "SO-1");
  EXPECT_EQ(TextAt(b, ext + 80, 20), "Sport");

  CClientFootReportEx decoded;
  ASSERT_TRUE(decoded.Create(const_cast<unsigned char*>(b.data())));
  EXPECT_TRUE(decoded.IsLeft());
  EXPECT_EQ(decoded.GetShoeSize(), 9);
  EXPECT_EQ(decoded.GetRemoteDate(), 1600000000);
  EXPECT_EQ(decoded.GetScanSite(), "SITE-A");
  EXPECT_EQ(decoded.GetSalesOrderId(), "SO-1");
  EXPECT_EQ(decoded.GetStyle(), "Sport");
  EXPECT_EQ(decoded.GetFootComment(), "abc");
  EXPECT_EQ(Encode(decoded), b);
}

TEST(ClientFootReportEx, SettersCutToTheFieldAndClearWhatWasThere) {
  CClientFootReportEx report;
  report.SetStyle("ABCDEFGHIJKLMNOPQRSTUVWXY");  // 25 characters
  // The style field holds 20 characters, so U to Y are dropped.
  EXPECT_EQ(report.GetStyle(), "ABCDEFGHIJKLMNOPQRST");
  report.SetStyle("ab");
  // Nothing of the longer style may show behind the two new letters.
  EXPECT_EQ(report.GetStyle(), "ab");

  report.SetScanSite(std::string(30, 's').c_str());
  EXPECT_EQ(report.GetScanSite(), std::string(24, 's'));
  // An empty text and a null pointer must both end in an empty site.
  report.SetScanSite("");
  EXPECT_EQ(report.GetScanSite(), "");
  report.SetScanSite("x");
  report.SetScanSite(nullptr);
  EXPECT_EQ(report.GetScanSite(), "");

  report.SetSalesOrderId(std::string(60, 'o').c_str());
  EXPECT_EQ(report.GetSalesOrderId(), std::string(50, 'o'));
  report.SetSalesOrderId("7");
  EXPECT_EQ(report.GetSalesOrderId(), "7");

  // The cut fields are encoded without terminator and without spill.
  report.SetStyle("ABCDEFGHIJKLMNOPQRSTUVWXY");
  const Bytes b = Encode(report);
  // Without a comment the style starts at 178 + 80 = 258 and fills the buffer to its end at 278.
  EXPECT_EQ(std::string(b.begin() + 258, b.end()), "ABCDEFGHIJKLMNOPQRST");
}

TEST(FootStatusReport, EncodesAndDecodesTheDateText) {
  db_FootStatus status = Status(90, 1700000000);
  CFootStatusReport report(status);
  const Bytes b = Encode(report);
  ASSERT_EQ(b.size(), 126u);
  EXPECT_EQ(report.GetDataSize(), 124);
  EXPECT_EQ(U16At(b, 0), 11102);
  EXPECT_EQ(TextAt(b, 2, 50), "ELM01");
  EXPECT_EQ(U32At(b, 52), 3u);
  EXPECT_EQ(U32At(b, 56), 90u);
  // Six blanks and ten digits fill the 16 bytes, leaving no room for a terminator. The next byte
  // already belongs to the status text.
  EXPECT_EQ(std::string(b.begin() + 60, b.begin() + 76), "      1700000000");
  EXPECT_EQ(TextAt(b, 76, 50), "sent to lab");

  CFootStatusReport decoded(const_cast<unsigned char*>(b.data()));
  EXPECT_EQ(decoded.GetDateString(), "      1700000000");
  EXPECT_EQ(decoded.GetDateVal(), 1700000000);
  EXPECT_EQ(decoded.GetIDString(), "ELM01");
  db_FootStatus out{};
  ASSERT_TRUE(decoded.GetData(&out));
  EXPECT_EQ(out.footFlag, 90);
  EXPECT_EQ(std::memcmp(out.dateText, status.dateText, 16), 0);
  EXPECT_EQ(Encode(decoded), b);

  Bytes wrong = b;
  wrong[0] = 0x31;  // 10033
  // The report held a valid status before, so the empty ID below shows that a refusal clears it.
  EXPECT_FALSE(decoded.Create(wrong.data()));
  EXPECT_EQ(decoded.GetIDString(), "");
}

TEST(FootStatusReport, StringViewNamesTheFlagAndHasNoLineFeed) {
  CFootFlag::GetRef().Flush();
  const time_t when = 1700000000;
  char expectedTime[64];
  // The expected time is made with the same call as the view, so the test holds in whatever time
  // zone it runs.
  ASSERT_NE(ctime_r(&when, expectedTime), nullptr);
  std::string timeText(expectedTime);
  timeText.erase(timeText.find('\n'));

  db_FootStatus milled = Status(90, 1700000000);
  EXPECT_EQ(CFootStatusReport(milled).GetStringView(), "ELM01 # 3 MILLED sent to lab " + timeText);

  // Flag 7 has no name here, so its place stays empty and two blanks stand between the foot number
  // and the text.
  db_FootStatus unnamed = Status(7, 1700000000);
  EXPECT_EQ(CFootStatusReport(unnamed).GetStringView(), "ELM01 # 3  sent to lab " + timeText);
}

}  // namespace
