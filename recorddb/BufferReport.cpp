/*
 * Turns customer, foot and status records into flat byte buffers and back. Each report class keeps
 * its fields in memory, Create reads them from fixed offsets and GetBuffer writes them to the same
 * offsets, so the two must change together. The client-foot report has a comment of variable
 * length behind its fixed part; the extended report reuses that base code and puts its own fields
 * after the comment. Its Create therefore has to decode the comment length before it can find the
 * extension. A refused buffer leaves a report cleared.
 */
#include "recorddb/BufferReport.h"

#include <cstdlib>
#include <cstring>
#include <ctime>

#include "mfc/AsciiText.h"
#include "mfc/StringFormat.h"
#include "recorddb/ByteImage.h"
#include "recorddb/FootFlag.h"

namespace {

// Offsets of the client-foot report.
constexpr int kFirst = 2, kLast = 33, kId = 64, kCovering = 114, kDensity = 134;
// The comment length is the last fixed field: 176 + 2 = 178, which is FIXED_SIZE and the start of
// the comment.
constexpr int kShoeSize = 154, kFoot = 156, kSex = 158, kDate = 160, kInsertDate = 164;
constexpr int kFabInfo = 168, kFootNumber = 172, kCommentLength = 176;

// Offsets inside the extension of the extended report.
constexpr int kThickness = 0, kRemoteDate = 2, kScanSite = 6, kSalesOrderId = 30, kStyle = 80;

// Offsets of the foot status report.
constexpr int kStatusId = 2, kStatusFootNumber = 52, kStatusFlag = 56, kStatusDate = 60, kStatusText = 76;

// N is the declared size of the struct's array, so it also sets how many bytes are read: first[31]
// at offset 2 ends at 33, where last begins. Resizing such an array changes the buffer layout.
template <size_t N>
void ReadField(char (&field)[N], const unsigned char* at) {
  std::memcpy(field, at, N);
}
template <size_t N>
void WriteField(unsigned char* at, const char (&field)[N]) {
  std::memcpy(at, field, N);
}
// A text that fills its field has no terminating zero, so the width is passed along to bound the
// read.
template <size_t N>
CString Text(const char (&field)[N]) {
  return byteimage::FieldText(field, N);
}
// Clearing first keeps the tail of a longer old text out of the encoded buffer: "ab" stored over a
// 20-letter style leaves 18 zeros behind it.
template <size_t N>
void SetField(char (&field)[N], const char* text) {
  std::memset(field, 0, N);  // a null text clears the field too
  byteimage::SetFieldText(field, text);
}

}  // namespace

CString CBufferReport::GetStringView() { return CString(); }

// ---- client-foot report ----

CClientFootReport::CClientFootReport() : CBufferReport(TYPE) {}

// Lets a derived report pass its own type code, which Create then expects and EncodeBase writes.
CClientFootReport::CClientFootReport(unsigned short type) : CBufferReport(type) {}

CClientFootReport::CClientFootReport(db_ClientFootInfo& info) : CBufferReport(TYPE) { CopyFrom(info, info.comment); }

CClientFootReport::CClientFootReport(unsigned short type, const db_ClientFootInfo& info) : CBufferReport(type) {
  CopyFrom(info, info.comment);
}

// The comment bytes come from other.comment_, because the pointer inside other.info_ is null. A
// defaulted copy is not possible with a unique_ptr member.
CClientFootReport::CClientFootReport(const CClientFootReport& other) : CBufferReport(other) {
  CopyFrom(other.info_, other.comment_.get());
}

CClientFootReport& CClientFootReport::operator=(const CClientFootReport& other) {
  // CopyFrom releases comment_ before it copies, so on self-assignment the source bytes would
  // already be gone.
  if (this == &other) return *this;
  CBufferReport::operator=(other);
  CopyFrom(other.info_, other.comment_.get());
  return *this;
}

CClientFootReport::~CClientFootReport() = default;

void CClientFootReport::Clear() {
  info_ = db_ClientFootInfo{};
  comment_.reset();
}

// Copies every field and the comment's commentLength bytes (zeros when the
// comment pointer is null).
void CClientFootReport::CopyFrom(const db_ClientFootInfo& info, const char* comment) {
  info_ = info;
  // The caller still owns the array behind this pointer and may free it at once, so the report
  // keeps no reference to it.
  info_.comment = nullptr;
  comment_.reset();
  if (info_.commentLength == 0) return;
  comment_ = std::make_unique<char[]>(info_.commentLength);
  if (comment != nullptr) std::memcpy(comment_.get(), comment, info_.commentLength);
}

bool CClientFootReport::Create(unsigned char* buffer) {
  // Clearing comes before the check so that a refused buffer leaves no fields of an earlier report
  // behind.
  Clear();
  // Comparing with GetTypeId() rather than TYPE lets the extended report run this same code with
  // 11104. The buffer's length is not known here; the caller must have checked that 178 + n bytes
  // are present.
  if (buffer == nullptr || byteimage::GetU16(buffer) != GetTypeId()) return false;
  ReadField(info_.first, buffer + kFirst);
  ReadField(info_.last, buffer + kLast);
  ReadField(info_.id, buffer + kId);
  ReadField(info_.covering, buffer + kCovering);
  ReadField(info_.density, buffer + kDensity);
  info_.shoeSize = byteimage::GetI16(buffer + kShoeSize);
  info_.foot = byteimage::GetI16(buffer + kFoot);
  info_.sex = byteimage::GetI16(buffer + kSex);
  info_.date = byteimage::GetI32(buffer + kDate);
  info_.insertDate = byteimage::GetI32(buffer + kInsertDate);
  info_.fabInfo = byteimage::GetI32(buffer + kFabInfo);
  info_.footNumber = byteimage::GetI32(buffer + kFootNumber);
  info_.commentLength = byteimage::GetU16(buffer + kCommentLength);
  if (info_.commentLength > 0) {
    comment_ = std::make_unique<char[]>(info_.commentLength);
    std::memcpy(comment_.get(), buffer + FIXED_SIZE, info_.commentLength);
  }
  return true;
}

// Shared by both client-foot reports. It fills bytes 0 to 178 + n, and the type code written is
// that of the actual object.
void CClientFootReport::EncodeBase(unsigned char* buffer) const {
  byteimage::PutU16(buffer, GetTypeId());
  WriteField(buffer + kFirst, info_.first);
  WriteField(buffer + kLast, info_.last);
  WriteField(buffer + kId, info_.id);
  WriteField(buffer + kCovering, info_.covering);
  WriteField(buffer + kDensity, info_.density);
  byteimage::PutI16(buffer + kShoeSize, info_.shoeSize);
  byteimage::PutI16(buffer + kFoot, info_.foot);
  byteimage::PutI16(buffer + kSex, info_.sex);
  byteimage::PutI32(buffer + kDate, info_.date);
  byteimage::PutI32(buffer + kInsertDate, info_.insertDate);
  byteimage::PutI32(buffer + kFabInfo, info_.fabInfo);
  byteimage::PutI32(buffer + kFootNumber, info_.footNumber);
  byteimage::PutU16(buffer + kCommentLength, info_.commentLength);
  // comment_ is null exactly when commentLength is 0: CopyFrom and Create allocate for a length
  // above 0, and Clear resets both.
  if (comment_ != nullptr) std::memcpy(buffer + FIXED_SIZE, comment_.get(), info_.commentLength);
}

unsigned char* CClientFootReport::GetBuffer() {
  auto* buffer = new unsigned char[static_cast<size_t>(GetBufferSize())]();
  EncodeBase(buffer);
  return buffer;
}

// Overwrites the whole struct, so a comment pointer already in out is replaced and not freed. A
// 5-byte comment gives the caller a new 5-byte array for delete[]; a length of 0 gives null.
bool CClientFootReport::GetData(void* out) {
  auto* info = static_cast<db_ClientFootInfo*>(out);
  *info = info_;
  info->comment = nullptr;
  if (comment_ != nullptr) {
    info->comment = new char[info_.commentLength];
    std::memcpy(info->comment, comment_.get(), info_.commentLength);
  }
  return true;
}

// The 2 bytes taken off are the type code: a 5-byte comment gives 181 here and 183 for the buffer.
int CClientFootReport::GetDataSize() { return FIXED_SIZE - 2 + info_.commentLength; }
int CClientFootReport::GetBufferSize() { return FIXED_SIZE + info_.commentLength; }

void CClientFootReport::CopyID(char* out) {
  // An ID of 50 characters has no terminator, so the search stops at the field's end. Bytes of out
  // behind the copied text stay as they were, and the caller must know where the text ends.
  const size_t length = strnlen(info_.id, sizeof info_.id);
  std::memcpy(out, info_.id, length);
}

CString CClientFootReport::GetFirst() const { return Text(info_.first); }
CString CClientFootReport::GetLast() const { return Text(info_.last); }
CString CClientFootReport::GetLastFirst() const { return GetLast() + GetFirst(); }
// One byte less than the field, so a full 50-character ID is cut to 49 here, while CopyID hands
// out all 50.
CString CClientFootReport::GetIDString() const { return byteimage::FieldText(info_.id, sizeof info_.id - 1); }
CString CClientFootReport::GetCovering() const { return Text(info_.covering); }
CString CClientFootReport::GetDensity() const { return Text(info_.density); }

CString CClientFootReport::GetFootComment() const {
  // The length is given explicitly, so zero bytes inside the comment are kept.
  return comment_ == nullptr ? CString() : CString(comment_.get(), info_.commentLength);
}

// ---- extended client-foot report ----

CClientFootReportEx::CClientFootReportEx() : CClientFootReport(TYPE) {}

CClientFootReportEx::CClientFootReportEx(db_ClientFootInfo& info) : CClientFootReport(TYPE, info) {}

void CClientFootReportEx::ClearExtension() {
  thickness_ = 0;
  remoteDate_ = 0;
  SetField(scanSite_, nullptr);
  SetField(salesOrderId_, nullptr);
  SetField(style_, nullptr);
}

bool CClientFootReportEx::Create(unsigned char* buffer) {
  ClearExtension();
  // This must succeed first, since it sets the comment length that locates the extension.
  if (!CClientFootReport::Create(buffer)) return false;
  // With a 3-byte comment the extension starts at 178 + 3 = 181 and the style at 181 + 80 = 261.
  const unsigned char* at = buffer + FIXED_SIZE + CommentLength();
  thickness_ = byteimage::GetI16(at + kThickness);
  remoteDate_ = byteimage::GetI32(at + kRemoteDate);
  ReadField(scanSite_, at + kScanSite);
  ReadField(salesOrderId_, at + kSalesOrderId);
  ReadField(style_, at + kStyle);
  return true;
}

unsigned char* CClientFootReportEx::GetBuffer() {
  auto* buffer = new unsigned char[static_cast<size_t>(GetBufferSize())]();
  EncodeBase(buffer);
  unsigned char* at = buffer + FIXED_SIZE + CommentLength();
  byteimage::PutI16(at + kThickness, thickness_);
  byteimage::PutI32(at + kRemoteDate, remoteDate_);
  WriteField(at + kScanSite, scanSite_);
  WriteField(at + kSalesOrderId, salesOrderId_);
  WriteField(at + kStyle, style_);
  return buffer;
}

// The base size already leaves out the type code, so the full extension is added: 179 + 100 = 279
// for a 3-byte comment.
int CClientFootReportEx::GetDataSize() { return CClientFootReport::GetDataSize() + EXTENSION_SIZE; }
int CClientFootReportEx::GetBufferSize() { return CClientFootReport::GetBufferSize() + EXTENSION_SIZE; }

CString CClientFootReportEx::GetScanSite() const { return Text(scanSite_); }
void CClientFootReportEx::SetScanSite(const char* site) { SetField(scanSite_, site); }
CString CClientFootReportEx::GetSalesOrderId() const { return Text(salesOrderId_); }
void CClientFootReportEx::SetSalesOrderId(const char* id) { SetField(salesOrderId_, id); }
CString CClientFootReportEx::GetStyle() const { return Text(style_); }
void CClientFootReportEx::SetStyle(const char* style) { SetField(style_, style); }

// ---- foot status report ----

CFootStatusReport::CFootStatusReport(unsigned char* buffer) : CBufferReport(TYPE) { Create(buffer); }

CFootStatusReport::CFootStatusReport(db_FootStatus& status) : CBufferReport(TYPE), status_(status) {}

bool CFootStatusReport::Create(unsigned char* buffer) {
  status_ = db_FootStatus{};
  if (buffer == nullptr || byteimage::GetU16(buffer) != TYPE) return false;
  ReadField(status_.id, buffer + kStatusId);
  status_.footNumber = byteimage::GetI32(buffer + kStatusFootNumber);
  status_.footFlag = byteimage::GetI32(buffer + kStatusFlag);
  ReadField(status_.dateText, buffer + kStatusDate);
  ReadField(status_.text, buffer + kStatusText);
  return true;
}

unsigned char* CFootStatusReport::GetBuffer() {
  // The last field ends at 76 + 50 = 126, which is BUFFER_SIZE.
  auto* buffer = new unsigned char[BUFFER_SIZE]();
  byteimage::PutU16(buffer, TYPE);
  WriteField(buffer + kStatusId, status_.id);
  byteimage::PutI32(buffer + kStatusFootNumber, status_.footNumber);
  byteimage::PutI32(buffer + kStatusFlag, status_.footFlag);
  WriteField(buffer + kStatusDate, status_.dateText);
  WriteField(buffer + kStatusText, status_.text);
  return buffer;
}

bool CFootStatusReport::GetData(void* out) {
  *static_cast<db_FootStatus*>(out) = status_;
  return true;
}

CString CFootStatusReport::GetIDString() const { return Text(status_.id); }
CString CFootStatusReport::GetDateString() const { return Text(status_.dateText); }

int32_t CFootStatusReport::GetDateVal() const {
  // The date text may fill its 16 bytes without a terminator, so it becomes a string before atol
  // reads it. "      1700000000" gives 1700000000, and a text without digits gives 0.
  const CString text = mfc::TrimLeft(GetDateString());
  return static_cast<int32_t>(std::atol(text.c_str()));
}

CString CFootStatusReport::GetStringView() {
  CString flagName;
  CFootFlag::GetRef().GetFlagName(status_.footFlag, flagName);
  const time_t when = GetDateVal();
  char timeText[64] = {};
  // ctime_r returns null when it cannot convert the time; the view then ends without one.
  if (ctime_r(&when, timeText) == nullptr) timeText[0] = '\0';
  // A flag without a name leaves its place empty, so flag 7 gives "ELM01 # 3  sent to lab" with
  // two blanks. The cast to long matches %ld.
  CString view = mfc::FormatString("%s # %ld %s %s %s", GetIDString().c_str(), static_cast<long>(status_.footNumber),
                                   flagName.c_str(), Text(status_.text).c_str(), timeText);
  // ctime_r ends its text with a line feed. Line feeds from the ID or the status text go as well.
  std::erase(view, '\n');
  return view;
}
