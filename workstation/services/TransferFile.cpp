/*
 * Turns the bytes of a transfer file into a record list. The name's extension gives the form, the
 * form and the file's length give the scrambler, and decoding then runs over the unscrambled
 * bytes. Each fault returns early without records, so a caller checks the fault before using the
 * list.
 */
#include "workstation/services/TransferFile.h"

#include "mfc/AsciiText.h"
#include "recorddb/ByteRecord.h"

namespace {

// Fewer bytes than the smallest scrambled file (a quarter length of 1).
constexpr unsigned long kMinimumFileBytes = 4;

}  // namespace

TransferFileForm TransferFileFormOf(const CString& fileName) {
  const std::size_t dot = fileName.find_last_of('.');
  if (dot == CString::npos) return TransferFileForm::kPlain;
  const CString extension = mfc::MakeUpper(fileName.substr(dot));
  if (extension == ".SFT") return TransferFileForm::kSft;
  if (extension == ".MFT") return TransferFileForm::kMft;
  return TransferFileForm::kPlain;
}

std::unique_ptr<CFileBufferer> TransferFileBufferer(TransferFileForm form, unsigned long size) {
  std::unique_ptr<CFileBufferer> bufferer;
  if (form == TransferFileForm::kSft) bufferer = std::make_unique<CFileBufferer>();
  if (form == TransferFileForm::kMft) bufferer = std::make_unique<CFileBuffererMFT>();
  // The key comes from the length, so size must be that of the whole file.
  if (bufferer != nullptr) bufferer->SetKeyFromLength(size);
  return bufferer;
}

TransferFileContents DecodeTransferFile(unsigned char* bytes, unsigned long size, TransferFileForm form) {
  TransferFileContents contents;
  if (bytes == nullptr || size < kMinimumFileBytes) {
    contents.fault = TransferFileFault::kUnreadable;
    return contents;
  }
  // Changes the caller's buffer; the plain form has no scrambler and skips this.
  if (std::unique_ptr<CFileBufferer> bufferer = TransferFileBufferer(form, size)) bufferer->Unscramble(bytes);
  auto records = std::make_unique<CSmartByteRecordList>(bytes, size);
  if (records->WasError()) {
    contents.fault = TransferFileFault::kUnreadable;
    return contents;
  }
  const unsigned long decoded = records->GetDecodedSize();
  // The size test comes first to keep the index inside the buffer: with 100 bytes and 99 decoded,
  // byte 99 must be the terminator.
  if (decoded < size && bytes[decoded] != kTreeTerminator) {
    contents.fault = TransferFileFault::kEndsInsideRecord;
    return contents;
  }
  contents.records = std::move(records);
  return contents;
}
