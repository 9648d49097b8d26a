// The G-code test dialog: composing, editing and saving a small program.

#include "workstation/forms/CreateGCodeTestDlg.h"

#include <QLineEdit>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/GCodeTestProgram.h"
#include "engine/save/SaveTexts.h"
#include "mfc/StringFormat.h"
#include "mfcgui/MessageBox.h"
#include "mfcgui/QtText.h"
#include "mfcgui/Window.h"
#include "workstation/forms/FormControls.h"
#include "workstation/forms/FormStrings.h"
#include "workstation/forms/FormTemplates.h"
#include "workstation/ui/ShellHelpers.h"
#include "workstation/ui/ShowMessageBox.h"
#include "workstation/windowservices/DialogControls.h"

namespace {

// Holds a program line's text without its number. Header lines are inserted without this data, so
// their record reads as empty.
constexpr int kRecordRole = Qt::UserRole;

// Set while the numeric filter changes an edit's text, so the change it
// makes itself is not filtered again.
bool s_filtering = false;

}  // namespace

// The test for '\0' is needed because strchr also finds the terminator of its search string and
// would let a null character through. For example, "1a2.5" becomes "12.5".
CString KeepNumericChars(const CString& text) {
  CString kept;
  for (char c : text) {
    if (c != '\0' && std::strchr("0123456789.", c) != nullptr) kept += c;
  }
  return kept;
}

// A null set deletes nothing. Null characters are kept explicitly, since strchr would match them
// against the set's terminator.
CString RemoveChars(const CString& text, const char* set) {
  if (set == nullptr) return text;
  CString kept;
  for (char c : text) {
    if (c == '\0' || std::strchr(set, c) == nullptr) kept += c;
  }
  return kept;
}

// Only registers the command handlers; the list and units pointers stay null until OnInitDialog
// fetches them.
CCreateGCodeTestDlg::CCreateGCodeTestDlg(QWidget* parent) : CDialog(IDD, parent) {
  forms::InstallFormStrings();
  forms::InstallFormTemplates();
  OnCommand(IDC_INSERT, [this] { OnInsert(); });
  OnCommand(IDC_COPY, [this] { OnCopy(); });
  OnCommand(IDC_REMOVE, [this] { OnRemove(); });
  OnCommand(IDC_CLEAR_ALL, [this] { OnClearAll(); });
  OnCommand(IDC_SAVE, [this] { OnSave(); });
  OnCommand(IDC_SAVE_AS, [this] { OnSaveAs(); });
  OnCommand(IDC_G0_MOTION, [this] { OnG0Motion(); });
}

bool CCreateGCodeTestDlg::OnInitDialog() {
  m_pUnits = qobject_cast<QComboBox*>(GetDlgItem(IDC_UNITS));
  m_pLines = qobject_cast<QListWidget*>(GetDlgItem(IDC_LINES));
  m_pLines->setSelectionMode(QAbstractItemView::MultiSelection);
  // The edit only displays what SetHeader writes into it.
  if (auto* words = qobject_cast<QLineEdit*>(GetDlgItem(IDC_HEADER_WORDS))) words->setReadOnly(true);
  forms::ConnectEditAndListNotifications(*this, [this](UINT id, forms::ControlNotification what) {
    if (id == IDC_UNITS && what == forms::ControlNotification::kSelectionChanged) {
      OnUnitsChanged();
    } else if (what == forms::ControlNotification::kTextChanged &&
               (id == IDC_X || id == IDC_Y || id == IDC_Z || id == IDC_FEED)) {
      FilterNumericEdit(id);
    }
  });
  m_pUnits->addItem(QStringLiteral("MM"));
  m_pUnits->addItem(QStringLiteral("INCHES"));
  m_pUnits->setCurrentIndex(0);
  // Set directly, so the header does not depend on the index change raising a notification. If one
  // did run the handler, this call replaces that header instead of adding a second.
  SetMetricHeader();
  return true;
}

void CCreateGCodeTestDlg::OnOK() {}

void CCreateGCodeTestDlg::OnCancel() {
  // The pointer is still null if the dialog is cancelled before OnInitDialog has run.
  if (m_pLines != nullptr) m_pLines->clear();
  CDialog::OnCancel();
}

CString CCreateGCodeTestDlg::GetLineRecord(int index) const {
  const QListWidgetItem* item = m_pLines->item(index);
  // The list returns null for an index out of range, which gives an empty record like that of a
  // header line.
  if (item == nullptr) return CString();
  return item->data(kRecordRole).toByteArray().toStdString();
}

// Relies on the list being empty or starting with a complete header, because it deletes the top
// lines without looking at them. takeItem hands over ownership, hence the delete. Program lines
// below keep their text and numbers; nothing is converted to the new units.
void CCreateGCodeTestDlg::SetHeader(GCodeTestUnits units, const char* feedUnit) {
  for (int i = 0; i < kHeaderLines && m_pLines->count() > 0; ++i) delete m_pLines->takeItem(0);
  for (int i = 0; i < kHeaderLines; ++i) m_pLines->insertItem(i, ToQString(gcodetest::HeaderLine(units, i)));
  SetText(*this, IDC_FEED_UNIT, feedUnit);
  SetText(*this, IDC_HEADER_WORDS, gcodetest::JoinedHeaderWords(units).c_str());
}

void CCreateGCodeTestDlg::SetMetricHeader() { SetHeader(GCodeTestUnits::kMillimetres, "mm\\min"); }

void CCreateGCodeTestDlg::SetInchHeader() { SetHeader(GCodeTestUnits::kInches, "in\\min"); }

void CCreateGCodeTestDlg::OnUnitsChanged() {
  // Index 0 is "MM", by the order in which OnInitDialog adds the items.
  if (m_pUnits->currentIndex() == 0) {
    SetMetricHeader();
  } else {
    SetInchHeader();
  }
}

void CCreateGCodeTestDlg::OnG0Motion() {
  // Only the edit's enabled state changes. Its text stays, and OnInsert still reads it into the
  // move along with the rapid flag.
  if (QWidget* feed = GetDlgItem(IDC_FEED)) feed->setEnabled(!IsChecked(*this, IDC_G0_MOTION));
}

void CCreateGCodeTestDlg::FilterNumericEdit(UINT id) {
  // Setting the text below can raise another change notification for the same edit; the flag ends
  // that nested call here.
  if (s_filtering) return;
  s_filtering = true;
  auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(id));
  if (edit != nullptr) {
    edit->setText(ToQString(KeepNumericChars(GetText(*this, id))));
    edit->setFocus();
    edit->selectAll();
    edit->end(false);  // the caret at the end, nothing selected
  }
  s_filtering = false;
}

void CCreateGCodeTestDlg::AppendProgramLine(const CString& text) {
  // The number is the count before the item is added: with just the three header lines present,
  // the first program line gets 3.
  auto* item = new QListWidgetItem(ToQString(gcodetest::ProgramLine(m_pLines->count(), text)));
  item->setData(kRecordRole, QByteArray::fromStdString(text));
  m_pLines->addItem(item);  // the list owns the item and its record
}

std::optional<double> CCreateGCodeTestDlg::TypedNumber(UINT id) {
  const CString text = GetText(*this, id);
  // An empty edit means the value was not given, which differs from a typed "0", a real position.
  if (text.empty()) return std::nullopt;
  return mfc::ParseLeadingDouble(text.c_str());
}

void CCreateGCodeTestDlg::OnInsert() {
  GCodeTestMove move;
  move.x = TypedNumber(IDC_X);
  move.y = TypedNumber(IDC_Y);
  move.z = TypedNumber(IDC_Z);
  move.feed = TypedNumber(IDC_FEED);
  move.rapid = IsChecked(*this, IDC_G0_MOTION);
  const std::optional<CString> text = gcodetest::MoveText(move);
  // Without a move text nothing is appended, and the typed values stay in the edits to be
  // completed.
  if (!text) {
    ShowMessageBox(this, forms::IDS_ONE_AXIS_REQUIRED, forms::IDS_INVALID_ENTRY, MB_ICONSTOP);
    return;
  }
  AppendProgramLine(*text);
}

void CCreateGCodeTestDlg::OnCopy() {
  std::vector<CString> records;
  for (int i = kHeaderLines; i < m_pLines->count(); ++i) {
    if (m_pLines->item(i)->isSelected()) records.push_back(GetLineRecord(i));
  }
  for (const CString& record : records) AppendProgramLine(record);
}

void CCreateGCodeTestDlg::OnRemove() {
  CString kept;
  // Runs backwards so that a deletion does not shift rows still to be visited. Going upwards with
  // rows 3 and 4 selected, deleting 3 would move 4 into its place and the loop would pass it by.
  for (int i = m_pLines->count() - 1; i >= 0; --i) {
    if (!m_pLines->item(i)->isSelected()) continue;
    if (i >= kHeaderLines) delete m_pLines->takeItem(i);
  }
  // Selected header lines survive the loop above and are reported by index in ascending order,
  // such as 0 and 2.
  for (int i = 0; i < kHeaderLines && i < m_pLines->count(); ++i) {
    if (m_pLines->item(i)->isSelected()) kept += mfc::FormatString("%d\n", i);
  }
  if (!kept.empty()) MessageBox(this, "Selections not deleted\n\n" + kept, "Attention", MB_ICONINFORMATION);
}

void CCreateGCodeTestDlg::OnClearAll() {
  m_pLines->clear();
  // Clearing removed the header too; this puts back the one for the selected units. The remembered
  // file path is untouched.
  OnUnitsChanged();
}

int CCreateGCodeTestDlg::CloseProgramFile(std::FILE* file) { return std::fclose(file); }

// Takes over the open file. m_sFilePath must already name it, as the error message uses that path.
void CCreateGCodeTestDlg::SaveLines(CStdioFile file) {
  std::vector<CString> lines;
  lines.reserve(static_cast<std::size_t>(m_pLines->count()));
  for (int i = 0; i < m_pLines->count(); ++i) lines.push_back(FromQString(m_pLines->item(i)->text()));
  // The result is kept instead of returning early, so the file is closed even after a failed
  // write. release() gives up the wrapper's ownership, so it does not close the file a second
  // time.
  const bool written = gcodetest::WriteProgram(file.get(), lines);
  // A network disk may report a full disk or an exceeded quota only here.
  const bool closed = CloseProgramFile(file.release()) == 0;
  if (!written || !closed) {
    ShowMessageBox(this, CString(savetext::kErrorSavingFile) + " " + m_sFilePath, forms::IDS_FILE_ERROR, MB_ICONSTOP);
  }
}

void CCreateGCodeTestDlg::OnSaveAs() {
  CStdioFile file;
  const CString path = AskSaveGCodeFile(file);
  // An empty path ends the command and leaves the previously remembered path in force.
  if (path.empty()) return;
  m_sFilePath = path;
  SaveLines(std::move(file));
}

void CCreateGCodeTestDlg::OnSave() {
  if (m_sFilePath.empty()) {
    OnSaveAs();
    return;
  }
  // "wb" empties an existing file before the lines are written, and writes line ends without
  // translation.
  CStdioFile file(std::fopen(m_sFilePath.c_str(), "wb"));
  if (!file) {
    ShowMessageBox(this, forms::FillText(forms::LoadFormString(forms::IDS_ERROR_OPENING), {m_sFilePath}),
                   forms::IDS_FILE_ERROR, MB_ICONSTOP);
    return;
  }
  SaveLines(std::move(file));
}
