// Feeds arbitrary bytes to the transfer-file reader as a file of each form
// (plain, ".sft", ".mft"): the scrambler's unwrapping, the records and the
// test of the file's end. Unwrapping then wrapping gives the bytes back; a
// file the reader takes re-encodes, wrapped in its form, to a file that it
// takes again and that re-encodes to the same bytes.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "workstation/services/TransferFile.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

// An exact-size copy, so that any read past the end is caught.
std::unique_ptr<unsigned char[]> Copy(const unsigned char* data, unsigned long size) {
  std::unique_ptr<unsigned char[]> bytes(new unsigned char[size]);
  if (size > 0) std::memcpy(bytes.get(), data, size);
  return bytes;
}

void CheckWrapping(const uint8_t* data, unsigned long size, TransferFileForm form) {
  std::unique_ptr<CFileBufferer> bufferer = TransferFileBufferer(form, size);
  if (bufferer == nullptr || size == 0) return;
  std::unique_ptr<unsigned char[]> bytes = Copy(data, size);
  bufferer->Unscramble(bytes.get());
  bufferer->Scramble(bytes.get());
  Check(std::memcmp(bytes.get(), data, size) == 0);
}

// The list's records as a file of the form; empty when they do not encode.
std::vector<unsigned char> FileOf(const CSmartByteRecordList& records, TransferFileForm form) {
  unsigned long length = 0;
  std::unique_ptr<unsigned char[]> buffer(records.GetBuffer(length));
  if (buffer == nullptr) return {};
  if (std::unique_ptr<CFileBufferer> bufferer = TransferFileBufferer(form, length)) bufferer->Scramble(buffer.get());
  return std::vector<unsigned char>(buffer.get(), buffer.get() + length);
}

void CheckReadAgain(const CSmartByteRecordList& records, TransferFileForm form) {
  std::vector<unsigned char> file = FileOf(records, form);
  Check(!file.empty());
  std::unique_ptr<unsigned char[]> bytes = Copy(file.data(), file.size());
  TransferFileContents again = DecodeTransferFile(bytes.get(), file.size(), form);
  Check(again.fault == TransferFileFault::kNone && again.records != nullptr);
  Check(FileOf(*again.records, form) == file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto length = static_cast<unsigned long>(size);
  for (const TransferFileForm form : {TransferFileForm::kPlain, TransferFileForm::kSft, TransferFileForm::kMft}) {
    CheckWrapping(data, length, form);
    std::unique_ptr<unsigned char[]> bytes = Copy(data, length);
    TransferFileContents contents = DecodeTransferFile(bytes.get(), length, form);
    Check((contents.records != nullptr) == (contents.fault == TransferFileFault::kNone));
    if (contents.records != nullptr) CheckReadAgain(*contents.records, form);
  }
  return 0;
}
