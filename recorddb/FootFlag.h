#pragma once
// The named workflow states of a foot: a process-wide table of (name, value)
// pairs with ten built-in states and the states a user adds from 200 up. The
// table can be written to, and rebuilt from, a flat block marked "FOOTFLAGS".
//
// Flag block, little-endian, 54 + 36 x n bytes for n entries:
//   0   50  "FOOTFLAGS", zero-padded
//   50   4  byte count of the entries, 36 x n
//   54  36  per entry: name (32 bytes, zero-padded), value (4)

#include <cstddef>
#include <cstdint>

#include "containers/SmartPtrArray.h"
#include "mfc/MfcTypes.h"

// One entry of the table.
struct CHAR_LONG_STRUCT {
  static constexpr int NAME_WIDTH = 32;  // at most 31 characters and a zero

  CHAR_LONG_STRUCT();
  CHAR_LONG_STRUCT(const char* name, int32_t value);  // the name cut to 31
  CHAR_LONG_STRUCT(const CHAR_LONG_STRUCT&) = default;
  CHAR_LONG_STRUCT& operator=(const CHAR_LONG_STRUCT&) = default;

  char name[NAME_WIDTH];
  int32_t value;
};

class CFootFlag : public CSmartPtrArray<CHAR_LONG_STRUCT> {
 public:
  static constexpr size_t BLOCK_HEAD_SIZE = 54;
  static constexpr size_t BLOCK_ENTRY_SIZE = 36;
  static constexpr int32_t FIRST_USER_FLAG = 200;

  // The one table of the process, built with the built-in states on first use.
  static CFootFlag& GetRef();

  static int32_t GetInitFlag() { return 10; }
  static int32_t GetReadyFlag() { return 50; }
  static int32_t GetMilledFlag() { return 90; }
  static int32_t GetCompleteFlag() { return 100; }
  static int32_t GetBatchFlag() { return 101; }

  int GetNum() const { return GetSize(); }
  // Null for an index outside the table.
  const CHAR_LONG_STRUCT* Retrieve(int index) const;
  // The first entry whose value equals value or whose name equals name
  // (ignoring case); null when none. A null name matches no name.
  const CHAR_LONG_STRUCT* Find(const char* name, int32_t value) const;

  // Adds a user state under the next free value; false for a null name, a
  // name shorter than 2 characters or a name already present.
  bool Insert(const char* name);
  void GetString(CString& name, int index) const;
  // -1 when no entry has that name.
  int32_t GetFlag(const CString& name) const;
  // False, and name untouched, when no entry has that value.
  bool GetFlagName(int32_t value, CString& name) const;
  bool Removable(const char* name, int32_t value) const;
  // Built-in states are never removed.
  bool RemoveFlag(const char* name);
  // Back to the ten built-in states.
  void Flush();

  // A new array (delete[] by the caller) holding the flag block; size gets its length.
  unsigned char* GetBuffer(int32_t& size) const;
  // Rebuilds the table from a flag block of length bytes: the built-in states,
  // then the block's entries that are not already present. Only entries lying
  // wholly inside the block are read. False, table unchanged, for a null
  // block or one shorter than its head.
  bool Update(const unsigned char* block, size_t length);

 protected:
  CFootFlag();

 private:
  void InsertLegacy();
  int FindIndex(const char* name, int32_t value) const;
  int FindNameIndex(const char* name) const;
  int32_t GetNextAvailableFlag() const;
  bool AddFlag(const char* name, int32_t value);
  void MakeFlags(const unsigned char* block, size_t length);
};
