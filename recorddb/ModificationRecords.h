#pragma once
// The modification records of a foot: bumps, pads, constants, sulci,
// percentages, wedges, ramps, heel lifts, bump lines and the dummy blocks.
// Each holds a fixed number of signed 16-bit words and a list of points that
// place it. Image: type code, standard value (i32), then the words.
// The fourth word is the standard adjustment the record stands for; a
// negative one is kept as -1 (except in CDummy1, which carries raw words).

#include <array>
#include <cstdint>

#include "recorddb/ParentByteRecord.h"

// What tells the members of the family apart.
struct ModificationKind {
  uint16_t typeCode;
  int wordCount;
  const char* infoWord;
  bool isShape;
  bool keepsNegativeIndex;
};

class CModificationRecord : public CParentByteRecord {
 public:
  static constexpr int kMaxWords = 10;

  static constexpr unsigned long ImageBytes(int wordCount) { return 6 + 2 * static_cast<unsigned long>(wordCount); }

  int WordCount() const { return kind_.wordCount; }
  int16_t Word(int index) const { return words_.at(static_cast<size_t>(index)); }

  bool IsShape() const override { return kind_.isShape; }
  short GetStandardAdjustmentIndex() const override { return words_[3]; }
  unsigned char* CopyBuffer(unsigned long& size) override;
  // The words only, to or from a structure of WordCount() 16-bit words.
  void GetData(void* out) override;
  void SetData(void* in) override;
  // Points only.
  bool AcceptComponent(CByteRecord* component) override;
  bool InsertComponent(CByteRecord* component) override;
  CString InfoString() override { return kind_.infoWord; }
  bool SameAs(CByteRecord* other) override;

 protected:
  CModificationRecord(const ModificationKind& kind, const unsigned char* image);
  CModificationRecord(const ModificationKind& kind, const int16_t* words);
  void CreateData(const unsigned char* image) override;

 private:
  void KeepIndexInRange();

  const ModificationKind& kind_;
  std::array<int16_t, kMaxWords> words_{};
};

// One member of the family: its plain structure is exactly its words.
template <const ModificationKind& Kind>
struct db_ModificationWords {
  int16_t Data[Kind.wordCount];
};

template <const ModificationKind& Kind>
class CModificationOf : public CModificationRecord {
 public:
  static constexpr unsigned long kImageBytes = ImageBytes(Kind.wordCount);
  explicit CModificationOf(const unsigned char* image) : CModificationRecord(Kind, image) {}
  explicit CModificationOf(const db_ModificationWords<Kind>& words) : CModificationRecord(Kind, words.Data) {}
};

inline constexpr ModificationKind kBumpKind{kBumpType, 8, "Bump", true, false};
inline constexpr ModificationKind kPadKind{kPadType, 9, "Pad", true, false};
inline constexpr ModificationKind kConstantKind{kConstantType, 9, "Constant", true, false};
inline constexpr ModificationKind kSulcusKind{kSulcusType, 9, "Sulcus", true, false};
inline constexpr ModificationKind kPercentKind{kPercentType, 9, "Percent", true, false};
inline constexpr ModificationKind kUserWedgeKind{kUserWedgeType, 10, "UserWedge", true, false};
inline constexpr ModificationKind kWedgeKind{kWedgeType, 6, "Wedge", true, false};
inline constexpr ModificationKind kRampKind{kRampType, 6, "Ramp", true, false};
inline constexpr ModificationKind kHeelLiftKind{kHeelLiftType, 9, "HeelLift", true, false};
inline constexpr ModificationKind kBumpLinesKind{kBumpLinesType, 9, "BumpLines", true, false};
inline constexpr ModificationKind kDummy1Kind{kDataTransformsType, 9, "Dummy1", false, true};
inline constexpr ModificationKind kDummy2Kind{kLeadingEdgeType, 9, "Dummy2", true, false};
inline constexpr ModificationKind kDummy3Kind{kDummy3Type, 9, "Dummy3", true, false};

using db_Bump = db_ModificationWords<kBumpKind>;
using db_Pad = db_ModificationWords<kPadKind>;
using db_Constant = db_ModificationWords<kConstantKind>;
using db_Sulcus = db_ModificationWords<kSulcusKind>;
using db_Percent = db_ModificationWords<kPercentKind>;
using db_UserWedge = db_ModificationWords<kUserWedgeKind>;
using db_Wedge = db_ModificationWords<kWedgeKind>;
using db_Ramp = db_ModificationWords<kRampKind>;
using db_HeelLift = db_ModificationWords<kHeelLiftKind>;
using db_BumpLines = db_ModificationWords<kBumpLinesKind>;
using db_Dummy1 = db_ModificationWords<kDummy1Kind>;
using db_Dummy2 = db_ModificationWords<kDummy2Kind>;
using db_Dummy3 = db_ModificationWords<kDummy3Kind>;

class CBump : public CModificationOf<kBumpKind> { using CModificationOf::CModificationOf; };
class CPad : public CModificationOf<kPadKind> { using CModificationOf::CModificationOf; };
class CConstant : public CModificationOf<kConstantKind> { using CModificationOf::CModificationOf; };
class CSulcus : public CModificationOf<kSulcusKind> { using CModificationOf::CModificationOf; };
class CPercent : public CModificationOf<kPercentKind> { using CModificationOf::CModificationOf; };
class CUserWedge : public CModificationOf<kUserWedgeKind> { using CModificationOf::CModificationOf; };
class CWedge : public CModificationOf<kWedgeKind> { using CModificationOf::CModificationOf; };
class CRamp : public CModificationOf<kRampKind> { using CModificationOf::CModificationOf; };
class CHeelLift : public CModificationOf<kHeelLiftKind> { using CModificationOf::CModificationOf; };
class CBumpLines : public CModificationOf<kBumpLinesKind> { using CModificationOf::CModificationOf; };
class CDummy1 : public CModificationOf<kDummy1Kind> { using CModificationOf::CModificationOf; };
class CDummy2 : public CModificationOf<kDummy2Kind> { using CModificationOf::CModificationOf; };
class CDummy3 : public CModificationOf<kDummy3Kind> { using CModificationOf::CModificationOf; };
