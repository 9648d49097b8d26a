/*
 * Reads the scale-factor text into types, each with one slot per shoe size, and answers lookups by
 * outline names, type index and size. Parsing happens once, in the constructor, and checks each
 * line as it comes, so the size range has to precede the types and a type its factors. The
 * catalogue of stored outlines is separate state that can be swapped at any time without touching
 * the factors.
 */
#include "morvell/ScaleFactorTable.h"

#include "morvell/BoundaryMapCatalogue.h"

#include <cmath>
#include <sstream>

#include "mfc/AsciiText.h"
#include "mfc/StringFormat.h"

namespace {

std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  std::string word;
  while (in >> word) words.push_back(word);
  return words;
}

// Leaves `value` untouched when the word is no integer or does not fit 16 bits.
bool ToShort(const std::string& word, short& value) {
  auto parsed = mfc::ParseInteger(word);
  if (!parsed || *parsed < -32768 || *parsed > 32767) return false;
  value = static_cast<short>(*parsed);
  return true;
}

// Accepts factors above 0 and up to 16, and stores them with 16 fraction bits: 1.05 becomes 68813.
// The negated comparison also turns away NaN.
bool ToFactor(const std::string& word, std::uint32_t& value) {
  auto parsed = mfc::ParseDouble(word);
  if (!parsed || !(*parsed > 0.0) || *parsed > 16.0) return false;
  value = static_cast<std::uint32_t>(std::lround(*parsed * 65536.0));
  return true;
}

}  // namespace

// Built on the first call and shared from then on, so a directory or catalogue set through this
// reference is seen by every later caller.
CScaleFactorTable& CScaleFactorTable::GetRef() {
  static CScaleFactorTable table(BuiltInScaleFactorText());
  return table;
}

// Parse fills the members as it reads, so a failure part way would leave half a table; clearing it
// makes the lookups answer null or -1, while error_ keeps the reason.
CScaleFactorTable::CScaleFactorTable(const std::string& text) {
  if (!Parse(text)) {
    types_.clear();
    smallestSize_ = sizeLimit_ = referenceLength_ = 0;
  }
}

bool CScaleFactorTable::Parse(const std::string& text) {
  std::istringstream in(text);
  std::string line;
  int lineNumber = 0;
  auto fail = [&](const char* why) {
    error_ = mfc::FormatString("line %d: %s", lineNumber, why);
    return false;
  };
  while (std::getline(in, line)) {
    // Counted before blank and comment lines are skipped, so an error names the line as it stands
    // in the text.
    ++lineNumber;
    auto hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    std::vector<std::string> w = Words(line);
    if (w.empty()) continue;
    if (w[0] == "REFERENCE_LENGTH" && w.size() == 2) {
      if (!ToShort(w[1], referenceLength_) || referenceLength_ <= 0) return fail("bad reference length");
    } else if (w[0] == "SIZES" && w.size() == 3) {
      if (!ToShort(w[1], smallestSize_) || !ToShort(w[2], sizeLimit_) || sizeLimit_ <= smallestSize_)
        return fail("bad size range");
    } else if (w[0] == "TYPE" && w.size() == 5) {
      short index = 0;
      Type type;
      // The number must equal the count of types so far, which makes a type's number its position
      // in types_.
      if (!ToShort(w[1], index) || index != static_cast<short>(types_.size()))
        return fail("types must be numbered 0, 1, 2... in order");
      if (!ToShort(w[2], type.lookup.scaleNumber)) return fail("bad scale number");
      if (sizeLimit_ <= smallestSize_) return fail("SIZES must come before the first TYPE");
      type.lookup.topName = w[3];
      type.lookup.bottomName = w[4];
      // The limit itself is excluded: SIZES 30 50 gives 20 slots for sizes 30 to 49, and size 35
      // lands in slot 5.
      type.sizes.resize(static_cast<std::size_t>(sizeLimit_ - smallestSize_));
      types_.push_back(type);
    } else if (w[0] == "SCALE" && w.size() == 4) {
      short size = 0;
      Correction c;
      if (types_.empty()) return fail("SCALE before the first TYPE");
      if (!ToShort(w[1], size) || size < smallestSize_ || size >= sizeLimit_) return fail("size outside SIZES");
      if (!ToFactor(w[2], c.yFactor) || !ToFactor(w[3], c.xFactor)) return fail("bad factor");
      Correction& slot = types_.back().sizes[static_cast<std::size_t>(size - smallestSize_)];
      // A yFactor of 0 marks a slot not yet filled, as Correction starts out zeroed.
      if (slot.yFactor != 0) return fail("size given twice");
      slot = c;
    } else {
      // A known keyword with the wrong number of words ends up here too.
      return fail("unknown line");
    }
  }
  if (referenceLength_ <= 0) return fail("no REFERENCE_LENGTH");
  if (types_.empty()) return fail("no TYPE");
  // Gaps can only be found once the whole text is read, since SCALE lines may come in any order
  // within their type.
  for (const Type& type : types_) {
    for (const Correction& c : type.sizes) {
      if (c.yFactor == 0) return fail("a type lacks a size of the range");
    }
  }
  return true;
}

// Null counts as an empty folder. Either way the current catalogue is replaced, even one installed
// through SetOutlineCatalogue, so a custom catalogue must be installed after this call.
void CScaleFactorTable::SetDatabaseDirectory(const char* folder) {
  directory_ = folder ? folder : "";
  // The folder's boundary-map database supplies stored outlines from now on;
  // while it holds none, the built-in outlines serve.
  if (directory_.empty()) {
    catalogue_.reset();
  } else {
    catalogue_ = std::make_unique<CBoundaryMapOutlineCatalogue>(directory_.c_str());
  }
}

// The former catalogue is destroyed here, so pointers obtained earlier from GetOutlineCatalogue
// must no longer be used.
void CScaleFactorTable::SetOutlineCatalogue(std::unique_ptr<COutlineCatalogue> catalogue) {
  catalogue_ = std::move(catalogue);
}

bool CScaleFactorTable::UseDatabase() const { return catalogue_ && catalogue_->IsValid(); }

// Both names must match within the same type; if several types share them, the lowest index wins.
// A null name matches nothing.
short CScaleFactorTable::GetOrthoTypeIndex(const char* top, const char* bottom, bool ignoreCase) const {
  if (top == nullptr || bottom == nullptr) return -1;
  auto same = [ignoreCase](const CString& a, const char* b) {
    return ignoreCase ? mfc::CompareNoCase(a, b) == 0 : a == b;
  };
  for (std::size_t i = 0; i < types_.size(); ++i) {
    if (same(types_[i].lookup.topName, top) && same(types_[i].lookup.bottomName, bottom)) {
      return static_cast<short>(i);
    }
  }
  return -1;
}

// The size is checked against the range before it becomes a slot index. The pointer stays good for
// the table's lifetime, because types_ does not change after construction.
const Correction* CScaleFactorTable::Get(short type, short size) const {
  if (type < 0 || type >= GetMaxTypes() || size < smallestSize_ || size >= sizeLimit_) return nullptr;
  return &types_[static_cast<std::size_t>(type)].sizes[static_cast<std::size_t>(size - smallestSize_)];
}

const BoundaryStringNameLookupStruct* CScaleFactorTable::GetLookup(short type) const {
  if (type < 0 || type >= GetMaxTypes()) return nullptr;
  return &types_[static_cast<std::size_t>(type)].lookup;
}
