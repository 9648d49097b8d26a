#pragma once
// A label: a stack of lines (CDrawString) drawn one below the other, and an
// identity text. CBarcodeLabel is the item label of a batch, built from a
// label record:
//
//   "*ID*"                                      Code39HalfInch (the barcode)
//   "ID" or "ID  Ship: <ship date>"             SmallerArialBold / MS Sans Serif
//   "<first> <last>"                            BoldArial
//   "Created: <date> <gender> <side> <size>/<thickness>"   MS Sans Serif
//   "<density> "                                MS Sans Serif
//   "<covering> "                               MS Sans Serif
//
// with the identifier upper-cased. CStringLabel is a plain two-line label
// ("S/N ID", "<first> <last>", SmallArialBold). The identity text of both is
// fields 0, 1, 2, 5, 8, 6, 7, 9 and 10 of the record joined with ",".
//
// Drawing flags: kDrawMeasureOnly lays the lines out without drawing them.

#include <memory>

#include "containers/SmartPtrList.h"
#include "engine/LabelStruct.h"
#include "mfc/MfcTypes.h"
#include "mfcgui/DeviceContext.h"
#include "output/DrawString.h"

inline constexpr int kDrawMeasureOnly = 0x1;

using CSmartDrawStringList = CSmartPtrList<CDrawString>;

class CDrawLabel {
 public:
  virtual ~CDrawLabel() = default;
  CDrawLabel& operator=(const CDrawLabel&) = delete;

  // Draws the lines from the rectangle down: each line's height (negative
  // under MM_LOENGLISH) + 1 moves the rectangle for the next line. The size
  // takes the widest line rectangle and the sum of the moves; the
  // rectangle is left on the last line. Returns the last move (0 without
  // lines).
  virtual int Draw(CDC& dc, CRect& rect, CSize& size, int width, int flags);
  // The lines' measured rectangles added up (left and top subtracted,
  // right and bottom added).
  virtual CRect Measure(CDC& dc);
  // The identity text (the base label has none).
  virtual CString GetId() const { return CString(); }

  int GetLineCount() const { return m_lines.Count(); }
  const CDrawString* GetLine(int index) const { return m_lines.Retrieve(index); }

 protected:
  CDrawLabel() = default;
  // Copies of another label's lines and identity text.
  CDrawLabel(const CDrawLabel& other);
  // Copies of the lines of a list.
  explicit CDrawLabel(const CSmartDrawStringList& lines);
  void AddLine(std::unique_ptr<CDrawString> line);

  CString m_id;

 private:
  CSmartDrawStringList m_lines{true};
};

class CBarcodeLabel : public CDrawLabel {
 public:
  explicit CBarcodeLabel(const LABEL_STRUCT& record);
  CBarcodeLabel(const CBarcodeLabel& other) = default;
  explicit CBarcodeLabel(const CSmartDrawStringList& lines) : CDrawLabel(lines) {}
  CString GetId() const override { return m_id; }
};

class CStringLabel : public CDrawLabel {
 public:
  explicit CStringLabel(const LABEL_STRUCT& record);
  CStringLabel(const CStringLabel& other) = default;
  explicit CStringLabel(const CSmartDrawStringList& lines) : CDrawLabel(lines) {}
  CString GetId() const override { return m_id; }
};

// An owning list of labels.
using CSmartDrawLabelList = CSmartPtrList<CDrawLabel>;

// The identity text of a record.
CString LabelIdentity(const LABEL_STRUCT& record);
