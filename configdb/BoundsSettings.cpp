/*
 * Moves the bound settings values into and out of one fixed byte block. VisitFields is the single
 * table of offsets, and both the writer and the reader walk it, so the two directions cannot
 * disagree on where a field lies. Writing repairs the values first and then fills a zeroed block;
 * reading copies the fields first and then repairs, so the rules also cover fields the block did
 * not hold. The record keeps only a pointer to the values, which must outlive it.
 */
#include "configdb/BoundsSettings.h"

#include <cstring>
#include <type_traits>

#include "configdb/ByteFields.h"

using namespace configdb;

namespace {

// The block's fields in offset order. Integer widths are the widths of the
// value types; texts give their field width.
template <class Op>
void VisitFields(ApplicationSettingsValues& v, Op& op) {
  op.Int(0, v.maleMin);
  op.Int(2, v.maleMax);
  op.Int(4, v.femaleMin);
  op.Int(6, v.femaleMax);
  op.Int(8, v.minThickness);
  op.Int(10, v.maxThickness);
  op.Int(12, v.autoHeelPartition);
  op.Int(14, v.lastTransferType);
  op.Text(16, kPathWidth, v.lastDiskPath);
  op.Text(276, kPathWidth, v.lastNetPath);
  op.Text(536, kPhoneWidth, v.lastPhone);
  // Fields are packed without alignment: the phone ends at 536 + 15 = 551 and this path at 811, so
  // later integers sit at odd offsets. Changing a member's type changes its stored width and would
  // break this chain.
  op.Text(551, kPathWidth, v.receivePath);
  op.Int(811, v.defaultView);
  op.Int(813, v.uiWord);
  op.Int(815, v.autoPinsupSeconds);
  op.Text(817, kTransferPrefixWidth, v.transferPrefix);
  op.Int(827, v.transferIndex);
  op.Int(831, v.commWirePortNum);
  op.Int(833, v.clientServerMode);
  op.Int(835, v.serverPort);
  op.Text(839, kAddressWidth, v.serverAddress);
  op.Int(871, v.receiveAction);
  op.Text(873, kPathWidth, v.archiveFolder);
  op.Text(1133, kPasswordWidth, v.adminPassword);
  op.Int(1149, v.queryServerPort);
  op.Text(1153, kAddressWidth, v.queryServerAddress);
  op.Int(1185, v.digitizerOnCreate);
  op.Text(1186, kServerIDPrefixLength, v.serverIDPrefix);  // byte 1195 stays zero
  op.Text(1196, kPathWidth, v.lastCommandLine);
  op.Text(1456, kAddressWidth, v.ftpServerIP);
  op.Text(1488, kAddressWidth, v.ftpUser);
  op.Text(1520, kPasswordWidth, v.ftpPassword);
  op.Int(1536, v.defaultFootFlag);
  op.Text(1540, kPathWidth, v.modemName);
  op.Int(1800, v.transferTimeout);
  op.Int(1804, v.mm3DResolution);
  op.Int(1806, v.millThreadPriority);
}

struct BlockWriter {
  unsigned char* block;

  template <class T>
  void Int(int offset, const T& value) {
    // A bool takes one byte and has to be picked out first, or it would reach the four-byte branch
    // and fail its assertion.
    if constexpr (std::is_same_v<T, bool>) {
      block[offset] = value ? 1 : 0;
    } else if constexpr (sizeof(T) == 2) {
      PutU16(block + offset, static_cast<uint16_t>(value));
    } else {
      static_assert(sizeof(T) == 4);
      PutU32(block + offset, static_cast<uint32_t>(value));
    }
  }
  void Text(int offset, int width, const CString& text) { PutText(block + offset, static_cast<std::size_t>(width), text); }
};

struct BlockReader {
  const unsigned char* block;
  long size;

  // With a size of 850, the port at 835 fits (839), but the address at 839 does not (871).
  bool Holds(int offset, int width) const { return offset + width <= size; }

  template <class T>
  void Int(int offset, T& value) {
    // A field that is cut off keeps the value it had before the read.
    if (!Holds(offset, static_cast<int>(sizeof(T)))) return;
    if constexpr (std::is_same_v<T, bool>) {
      value = block[offset] != 0;
    } else if constexpr (sizeof(T) == 2) {
      value = static_cast<T>(GetU16(block + offset));
    } else {
      value = static_cast<T>(GetU32(block + offset));
    }
  }
  void Text(int offset, int width, CString& text) {
    if (Holds(offset, width)) text = GetText(block + offset, static_cast<std::size_t>(width));
  }
};

}  // namespace

CBoundsSettings::CBoundsSettings(ApplicationSettingsValues& values) : CSettingRecord(kName), m_pValues(&values) {}

unsigned char* CBoundsSettings::GetVariableBuffer() {
  ApplicationSettingsValues& v = *m_pValues;
  if (v.uiWord < 0) v.uiWord = 0;
  if (v.archiveFolder.empty()) v.archiveFolder = kDefaultArchiveFolder;
  if (v.adminPassword.empty()) v.adminPassword = v.installPassword;

  unsigned char* block = new unsigned char[kBlockSize];
  // No field covers byte 1195 or bytes 1810 to 1969, so they are zero only because of this.
  std::memset(block, 0, kBlockSize);
  BlockWriter writer{block};
  VisitFields(v, writer);
  return block;
}

void CBoundsSettings::CreateVariableFields(unsigned char* part, long size) {
  ApplicationSettingsValues& v = *m_pValues;
  BlockReader reader{part, size};
  VisitFields(v, reader);

  if (v.archiveFolder.empty()) v.archiveFolder = kDefaultArchiveFolder;
  if (v.adminPassword.empty()) v.adminPassword = v.installPassword;
  // Each flag is taken before its default goes in; afterwards the field would no longer be empty.
  v.ftpServerIPDefaulted = v.ftpServerIP.empty();
  if (v.ftpServerIPDefaulted) v.ftpServerIP = kDefaultFTPServerAddress;
  v.ftpUserDefaulted = v.ftpUser.empty();
  if (v.ftpUserDefaulted) v.ftpUser = kDefaultFTPUser;
  // Without an installation password the field stays empty, so it must not be flagged as
  // defaulted.
  v.ftpPasswordDefaulted = v.ftpPassword.empty() && !v.installPassword.empty();
  if (v.ftpPasswordDefaulted) v.ftpPassword = v.installPassword;
  if (v.mm3DResolution < 2 || v.mm3DResolution > 8) v.mm3DResolution = 4;
  if (v.receivePath.empty()) v.receivePath = kDefaultReceivePath;
  // The two folders must differ. If both are "C:\Same\", only the archive folder moves; if both
  // are already the default archive folder, that reset changes nothing and the receive path moves
  // instead.
  if (v.receivePath == v.archiveFolder) {
    v.archiveFolder = kDefaultArchiveFolder;
    if (v.receivePath == v.archiveFolder) v.receivePath = kDefaultReceivePath;
  }
}
