#pragma once
// The text-matrix export of a scanned foot: the foot's surface sampled as a
// matrix of heights in millimetres and appended to a text block as a
// 22-line header followed by one line per matrix row.
//
// Header lines (in order): the format line "# Paromed Text Matrix File
// Format Version 1.0", the title "# LAST-FIRST-DATETIME-S", then "KEY = value"
// lines for ID, FOOTSIDE, SIDE, DATE, TIME, COMMENT, FIRSTNAME, LASTNAME,
// GENDER, COMPANY, WORKER, SCALE_X/Y/Z, OFFSET_X/Y/Z (one decimal), ROWS,
// COLS and MARKTYPE (one decimal). A row line holds each value of the row
// with one decimal followed by one blank. Cells outside the insole outline
// hold the mark -1.0.
//
// The texts come from records (the customer's id, names and operator): each
// control character of a text (a CR, an LF, a tab...) is written as a blank,
// so a header keeps its 22 lines and no text makes a line of its own.
//
// Every number is written the same under any process locale. Dates and
// times are the foot's 32-bit date in local time.

#include <cstdint>

#include "containers/SmartMatrix.h"
#include "engine/nctext/BlockTextArray.h"
#include "mfc/MfcTypes.h"
#include "morvell/FootBuilder.h"

class CCustomer;
class CFoot;

// The header of one foot's matrix. The text fields hold at most the
// lengths below; longer texts are cut when copied in.
struct ParomedHeader {
  static constexpr std::size_t kIdLength = 49;
  static constexpr std::size_t kShortLength = 15;  // SIDE, DATE, TIME, GENDER, COMPANY
  static constexpr std::size_t kCommentLength = 255;
  static constexpr std::size_t kNameLength = 30;  // FIRSTNAME, LASTNAME, WORKER

  CString id;
  char footSide = 'L';
  CString side = "TOP";
  CString date;
  CString time;
  CString comment;
  CString firstName;
  CString lastName;
  CString gender;
  CString company = "VELKU";
  CString worker;
  float scaleX = 1.0f;
  float scaleY = 1.0f;
  float scaleZ = 1.0f;
  float offsetX = 0.0f;
  float offsetY = 0.0f;
  float offsetZ = 0.0f;
  int32_t rows = 0;
  int32_t cols = 0;
  float markType = -1.0f;

  // Copies the text into the field, cut to maxLength characters.
  static void CopyCut(CString& field, const CString& text, std::size_t maxLength);
};

// The number of lines WriteParomedHeader appends.
inline constexpr int kParomedHeaderLines = 22;

// Appends the 22 header lines.
void WriteParomedHeader(CBlockTextArray& block, const ParomedHeader& header);
// Appends one line per row of the matrix, first row first.
void WriteParomedRows(CBlockTextArray& block, const CSmartMatrix<float>& matrix);

// A foot model that writes its foot's text matrix. It keeps the foot it was
// built from (borrowed: the caller keeps it alive) for the header's side,
// date and time.
class CFootBuilderEx : public CFootBuilder {
 public:
  // The grid resolution the batch job writes with: 10 tenths, 1 mm a cell.
  static constexpr short kJobResolution = 10;

  explicit CFootBuilderEx(CFoot& foot);
  ~CFootBuilderEx() override = default;

  // Realises the negative surface, samples it every `resolution` tenths of
  // a millimetre (with ten cells of margin on each side) and appends the
  // header for the customer and the foot, then the matrix rows. A foot
  // that gives no matrix still gets its header, with ROWS and COLS 0.
  void WriteParomedMatrixFile(CCustomer& customer, short resolution, CBlockTextArray& block);

  // The header of this foot for the customer and a matrix of the given size.
  ParomedHeader MakeHeader(CCustomer& customer, short resolution, int32_t rows, int32_t cols) const;

 private:
  CFoot& foot_;
};
