#pragma once
// The string table: numbered texts of the user interface. Each program or
// library keeps its texts in a C++ table (id -> text, the texts exactly as the
// system shows them) and adds it once at start-up, in the order of the
// resource chain: the program first, then the libraries. A lookup takes the
// first table that holds the id.
//
//   static constexpr StringTableEntry kStrings[] = {{128, "Tessaran"}, ...};
//   static const CStringTableRegistration registration(kStrings);
//
// A control's tooltip is the string whose id is the control's id.

#include <cstdint>
#include <optional>
#include <span>

#include "mfc/MfcTypes.h"

struct StringTableEntry {
  uint32_t id;
  const char* text;
};

class CStringTable {
 public:
  // Adds a table after those added before. The entries must outlive the
  // table (static storage).
  static void Add(std::span<const StringTableEntry> entries);
  // Removes a table added before (tests and libraries that unload).
  static void Remove(std::span<const StringTableEntry> entries);
  // The text of an id, when a table holds it.
  static std::optional<CString> Find(uint32_t id);
  // The text of an id, or the empty text when no table holds it.
  static CString Load(uint32_t id) { return Find(id).value_or(CString()); }
};

// Adds a table for the lifetime of the object.
class CStringTableRegistration {
 public:
  explicit CStringTableRegistration(std::span<const StringTableEntry> entries) : entries_(entries) {
    CStringTable::Add(entries_);
  }
  ~CStringTableRegistration() { CStringTable::Remove(entries_); }
  CStringTableRegistration(const CStringTableRegistration&) = delete;
  CStringTableRegistration& operator=(const CStringTableRegistration&) = delete;

 private:
  std::span<const StringTableEntry> entries_;
};
