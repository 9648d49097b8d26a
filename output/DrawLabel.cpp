// Labels and their lines.

#include "output/DrawLabel.h"

#include <algorithm>

#include "mfc/AsciiText.h"

namespace {

// Builds labels as stacks of text lines from a LABEL_STRUCT, and draws or measures them. The
// constructors taking a record compose their lines through AddLine and store the identity text
// from LabelIdentity. Copying clones the lines, because each label's list owns its own. Draw
// passes one rectangle down the stack, moved by the height each line returns.
const CString& Field(const LABEL_STRUCT& record, LABEL_STRUCT::Field field) { return record.texts[field]; }

}  // namespace

CString LabelIdentity(const LABEL_STRUCT& r) {
  using F = LABEL_STRUCT;
  CString id;
  for (const F::Field field : {F::ID, F::FIRST_NAME, F::LAST_NAME, F::DENSITY, F::GENDER, F::SHOE_SIZE,
                               F::THICKNESS, F::CREATED_DATE, F::SHIP_DATE}) {
    // An empty field still gets its comma, so every value keeps its position in the text.
    if (field != F::ID) id += ",";
    id += Field(r, field);
  }
  return id;
}

CDrawLabel::CDrawLabel(const CDrawLabel& other) : m_id(other.m_id) {
  POSITION pos = other.m_lines.HeadPosition();
  while (const CDrawString* line = other.m_lines.RetrieveNext(pos)) AddLine(line->Clone());
}

CDrawLabel::CDrawLabel(const CSmartDrawStringList& lines) {
  POSITION pos = lines.HeadPosition();
  while (const CDrawString* line = lines.RetrieveNext(pos)) AddLine(line->Clone());
}

void CDrawLabel::AddLine(std::unique_ptr<CDrawString> line) {
  // The list takes ownership of the released pointer; a null line is dropped.
  if (line) m_lines.AddAtTail(line.release());
}

int CDrawLabel::Draw(CDC& dc, CRect& rect, CSize& size, int width, int flags) {
  CRect current = rect;
  int move = 0;
  POSITION pos = m_lines.HeadPosition();
  while (CDrawString* line = m_lines.RetrieveNext(pos)) {
    // Under MM_LOENGLISH a height of -24 gives a move of -23, so the next line starts one unit
    // higher than the full height would put it.
    move = line->Draw(dc, current, width, (flags & kDrawMeasureOnly) != 0) + 1;
    // The size builds on what the caller passes in, so it must start at zero to describe this
    // label alone.
    size.cx = std::max(size.cx, current.Width());
    current.OffsetRect(0, move);
    size.cy += move;
  }
  rect = current;
  return move;
}

CRect CDrawLabel::Measure(CDC& dc) {
  CRect sum;
  POSITION pos = m_lines.HeadPosition();
  while (CDrawString* line = m_lines.RetrieveNext(pos)) {
    const CRect rect = line->Measure(dc);
    sum.left -= rect.left;
    sum.top -= rect.top;
    sum.right += rect.right;
    sum.bottom += rect.bottom;
  }
  return sum;
}

CBarcodeLabel::CBarcodeLabel(const LABEL_STRUCT& r) {
  using F = LABEL_STRUCT;
  const CString id = mfc::MakeUpper(Field(r, F::ID));
  // Upper case is needed for the bars: a lower-case letter is outside the Code 39 set and would
  // leave the line blank.
  AddLine(std::make_unique<CDrawString>("*" + id + "*", "Code39HalfInch"));
  if (Field(r, F::SHIP_DATE).empty()) {
    AddLine(std::make_unique<CDrawString>(id, "SmallerArialBold"));
  } else {
    AddLine(std::make_unique<CDrawString>(id + "  Ship: " + Field(r, F::SHIP_DATE), "MS Sans Serif"));
  }
  AddLine(std::make_unique<CDrawString>(Field(r, F::FIRST_NAME) + " " + Field(r, F::LAST_NAME), "BoldArial"));
  AddLine(std::make_unique<CDrawString>("Created: " + Field(r, F::CREATED_DATE) + " " + Field(r, F::GENDER) + " " +
                                            Field(r, F::SIDE) + " " + Field(r, F::SHOE_SIZE) + "/" +
                                            Field(r, F::THICKNESS),
                                        "MS Sans Serif"));
  // The added blank keeps the line's text from being empty when the field is.
  AddLine(std::make_unique<CDrawString>(Field(r, F::DENSITY) + " ", "MS Sans Serif"));
  AddLine(std::make_unique<CDrawString>(Field(r, F::COVERING) + " ", "MS Sans Serif"));
  // Taken from the record itself, so the ID keeps its own case here, unlike in the printed lines.
  m_id = LabelIdentity(r);
}

CStringLabel::CStringLabel(const LABEL_STRUCT& r) {
  using F = LABEL_STRUCT;
  AddLine(std::make_unique<CDrawString>(mfc::MakeUpper("S/N " + Field(r, F::ID)), "SmallArialBold"));
  AddLine(std::make_unique<CDrawString>(Field(r, F::FIRST_NAME) + " " + Field(r, F::LAST_NAME), "SmallArialBold"));
  m_id = LabelIdentity(r);
}
