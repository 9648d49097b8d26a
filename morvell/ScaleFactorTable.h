#pragma once
// The process-wide insole scale-factor table: the orthotic types with their
// outline names and, per type and shoe size, the length and width factors
// applied to the reference outline. The table is read from the text that
// ships as data/ScaleFactors.txt (compiled in).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "mfc/MfcTypes.h"
#include "morvell/OutlineCatalogue.h"

// Length (Y) and width (X) factors as unsigned numbers with 16 fraction bits.
struct Correction {
  std::uint32_t yFactor = 0;
  std::uint32_t xFactor = 0;
};

struct BoundaryStringNameLookupStruct {
  short scaleNumber = 0;
  CString topName;
  CString bottomName;
};

class CScaleFactorTable {
 public:
  static CScaleFactorTable& GetRef();

  // Builds a table from a text in the data file's format; a text that does
  // not parse leaves the table without types (GetMaxTypes() 0) and Error()
  // says why.
  explicit CScaleFactorTable(const std::string& text);
  CScaleFactorTable(const CScaleFactorTable&) = delete;
  CScaleFactorTable& operator=(const CScaleFactorTable&) = delete;

  void SetDatabaseDirectory(const char* folder);
  const CString& GetDatabaseDirectory() const { return directory_; }

  // Installs the catalogue of stored outlines (owned); null removes it.
  void SetOutlineCatalogue(std::unique_ptr<COutlineCatalogue> catalogue);
  const COutlineCatalogue* GetOutlineCatalogue() const { return catalogue_.get(); }
  // True when a valid catalogue of stored outlines is installed.
  bool UseDatabase() const;

  // Index of the type with these outline names, -1 when none; with
  // `ignoreCase` the names compare without regard to ASCII case.
  short GetOrthoTypeIndex(const char* top, const char* bottom, bool ignoreCase) const;
  // The factors of a type and size; null outside the table (lent).
  const Correction* Get(short type, short size) const;
  // The names and scale number of a type; null outside the table (lent).
  const BoundaryStringNameLookupStruct* GetLookup(short type) const;
  short GetMaxTypes() const { return static_cast<short>(types_.size()); }
  short GetSizeLimit() const { return sizeLimit_; }
  short GetSmallestSize() const { return smallestSize_; }
  // Heel-to-toe length of the reference outline, tenths of a millimetre.
  short GetReferenceLength() const { return referenceLength_; }
  const std::string& Error() const { return error_; }

 private:
  struct Type {
    BoundaryStringNameLookupStruct lookup;
    std::vector<Correction> sizes;  // smallest .. limit - 1
  };
  bool Parse(const std::string& text);

  std::vector<Type> types_;
  short smallestSize_ = 0;
  short sizeLimit_ = 0;
  short referenceLength_ = 0;
  CString directory_;
  std::unique_ptr<COutlineCatalogue> catalogue_;
  std::string error_;
};

// The table text compiled in from data/ScaleFactors.txt.
const std::string& BuiltInScaleFactorText();
