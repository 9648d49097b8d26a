/*
 * Samples a foot's surface into a matrix of heights and appends it to a text block, header lines
 * first and then one line of numbers per matrix row. WriteParomedMatrixFile drives the whole path:
 * it realises the negative surface, has CExposedFootMesh sample this model, copies the samples
 * into rows, and passes the matrix size to MakeHeader. MakeHeader joins that size with the
 * customer's record and the foot's side and date. The two writers then only format what they are
 * given, so a header or a matrix can also be written by itself.
 */
#include "engine/paromed/FootBuilderEx.h"

#include <charconv>
#include <cstring>
#include <string>

#include "engine/RecordTextInFiles.h"
#include "kabrin/Time32.h"
#include "mfc/StringFormat.h"
#include "morvell/ExposedFootMesh.h"
#include "recorddb/ByteImage.h"
#include "recorddb/Customer.h"
#include "recorddb/Foot.h"

namespace {

// Cells of margin around the outline in both directions, and the mark of
// cells outside it.
constexpr long kMarginCells = 10;
// The same constant fills the cells outside the outline and goes into the header as MARKTYPE, so a
// reader can recognise those cells; the two must stay equal.
constexpr float kOutsideMark = -1.0f;

// "%3.1f " of one value, written without the process locale: one decimal
// is always at least three characters, so the width never pads.
void AppendValue(std::string& line, float value) {
  // The longest float needs 42 characters in this form: a sign, 39 digits, the point and one
  // decimal. It always fits in 64, which is why the error code of to_chars isn't checked.
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, static_cast<double>(value), std::chars_format::fixed, 1);
  line.append(text, result.ptr);
  line.push_back(' ');
}

}  // namespace

// A text shorter than maxLength is copied whole, since substr stops at the end; an ID of 60
// characters keeps its first 49.
void ParomedHeader::CopyCut(CString& field, const CString& text, std::size_t maxLength) {
  field = text.substr(0, maxLength);
}

void WriteParomedHeader(CBlockTextArray& block, const ParomedHeader& h) {
  // Each text on its own line: a control character of a record's text
  // becomes a blank, so no text starts a line of its own.
  block.Append("# Paromed Text Matrix File Format Version 1.0");
  // Date and time follow each other without a separator, as one run of 14 digits for a four-digit
  // year. The side is a single character set by the code, so it doesn't go through OneLineText.
  block.Append(mfc::FormatString("# %s-%s-%s%s-%c", OneLineText(h.lastName).c_str(), OneLineText(h.firstName).c_str(),
                                 OneLineText(h.date).c_str(), OneLineText(h.time).c_str(), h.footSide));
  block.Append(mfc::FormatString("ID = %s", OneLineText(h.id).c_str()));
  block.Append(mfc::FormatString("FOOTSIDE = %c", h.footSide));
  block.Append(mfc::FormatString("SIDE = %s", OneLineText(h.side).c_str()));
  block.Append(mfc::FormatString("DATE = %s", OneLineText(h.date).c_str()));
  block.Append(mfc::FormatString("TIME = %s", OneLineText(h.time).c_str()));
  block.Append(mfc::FormatString("COMMENT = %s", OneLineText(h.comment).c_str()));
  block.Append(mfc::FormatString("FIRSTNAME = %s", OneLineText(h.firstName).c_str()));
  block.Append(mfc::FormatString("LASTNAME = %s", OneLineText(h.lastName).c_str()));
  block.Append(mfc::FormatString("GENDER = %s", OneLineText(h.gender).c_str()));
  block.Append(mfc::FormatString("COMPANY = %s", OneLineText(h.company).c_str()));
  block.Append(mfc::FormatString("WORKER = %s", OneLineText(h.worker).c_str()));
  block.Append(mfc::FormatString("SCALE_X = %3.1f", static_cast<double>(h.scaleX)));
  block.Append(mfc::FormatString("SCALE_Y = %3.1f", static_cast<double>(h.scaleY)));
  block.Append(mfc::FormatString("SCALE_Z = %3.1f", static_cast<double>(h.scaleZ)));
  block.Append(mfc::FormatString("OFFSET_X = %3.1f", static_cast<double>(h.offsetX)));
  block.Append(mfc::FormatString("OFFSET_Y = %3.1f", static_cast<double>(h.offsetY)));
  block.Append(mfc::FormatString("OFFSET_Z = %3.1f", static_cast<double>(h.offsetZ)));
  block.Append(mfc::FormatString("ROWS = %d", h.rows));
  block.Append(mfc::FormatString("COLS = %d", h.cols));
  // This is the 22nd line; kParomedHeaderLines has to change with any line added or removed above.
  block.Append(mfc::FormatString("MARKTYPE = %3.1f", static_cast<double>(h.markType)));
}

// The values 12.34 and -1 give "12.3 -1.0 ", with the blank after the last value kept. The string
// is reused from row to row, so it must be cleared first. A matrix without rows appends nothing.
void WriteParomedRows(CBlockTextArray& block, const CSmartMatrix<float>& matrix) {
  std::string line;
  for (int row = 0; row < matrix.GetRows(); ++row) {
    line.clear();
    const float* values = matrix[row];
    for (int column = 0; column < matrix.GetColumns(); ++column) AppendValue(line, values[column]);
    block.Append(std::string_view(line));
  }
}

CFootBuilderEx::CFootBuilderEx(CFoot& foot) : CFootBuilder(foot, false), foot_(foot) {}

// SIDE, COMPANY, COMMENT and the offsets aren't set here and keep the defaults of ParomedHeader.
ParomedHeader CFootBuilderEx::MakeHeader(CCustomer& customer, short resolution, int32_t rows, int32_t cols) const {
  db_Client client{};
  customer.GetData(&client);

  ParomedHeader header;
  ParomedHeader::CopyCut(header.id, byteimage::FieldText(client.ID), ParomedHeader::kIdLength);
  header.footSide = foot_.GetWhichFoot() != 0 ? 'R' : 'L';
  const CTime32 date(foot_.GetDate());
  // Month and day are padded with zeros, so month 3 and day 5 give "0305" and the date keeps a
  // fixed width.
  ParomedHeader::CopyCut(header.date, mfc::FormatString("%4d%02d%02d", date.GetYear(), date.GetMonth(), date.GetDay()),
                         ParomedHeader::kShortLength);
  ParomedHeader::CopyCut(header.time,
                         mfc::FormatString("%02d%02d%02d", date.GetHour(), date.GetMinute(), date.GetSecond()),
                         ParomedHeader::kShortLength);
  ParomedHeader::CopyCut(header.firstName, byteimage::FieldText(client.FirstName), ParomedHeader::kNameLength);
  ParomedHeader::CopyCut(header.lastName, byteimage::FieldText(client.LastName), ParomedHeader::kNameLength);
  header.gender = client.Sex != 0 ? "female" : "male";
  ParomedHeader::CopyCut(header.worker, byteimage::FieldText(client.Operator), ParomedHeader::kNameLength);

  header.rows = rows;
  header.cols = cols;
  // The resolution is in tenths of a millimetre: 10 gives a scale of 1.0 and 5 gives 0.5. The
  // heights are already in millimetres, so scaleZ stays 1.
  header.scaleX = header.scaleY = static_cast<float>(resolution) * 0.1f;
  header.scaleZ = 1.0f;
  header.markType = kOutsideMark;
  return header;
}

void CFootBuilderEx::WriteParomedMatrixFile(CCustomer& customer, short resolution, CBlockTextArray& block) {
  // The surface has to be realised before CreateDataMatrix samples this object.
  NegativeGeometryRealization();
  CFloatMatrix mesh;
  CExposedFootMesh(resolution, kMarginCells, kMarginCells).CreateDataMatrix(*this, mesh, kOutsideMark);

  // The rows as the writer takes them: one buffer of columns values per row.
  CSmartMatrix<float> matrix(static_cast<int>(mesh.columns), static_cast<int>(mesh.rows));
  // The samples lie row after row in one array, so with 30 columns row 2 starts at value 60. The
  // row is widened to size_t before the multiplication. An empty mesh skips the loop.
  for (int row = 0; row < matrix.GetRows(); ++row)
    std::memcpy(matrix[row], mesh.values.data() + static_cast<std::size_t>(row) * mesh.columns,
                sizeof(float) * static_cast<std::size_t>(mesh.columns));

  // ROWS and COLS come from the same matrix that is written next, so they agree with the lines
  // that follow. MakeHeader takes rows first, while the matrix constructor above takes columns
  // first.
  WriteParomedHeader(block, MakeHeader(customer, resolution, matrix.GetRows(), matrix.GetColumns()));
  WriteParomedRows(block, matrix);
}
