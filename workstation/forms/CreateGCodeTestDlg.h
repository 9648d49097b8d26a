#pragma once
// "Create GCode Test" (template 172): a technician composes a short G-code
// program line by line, from a units header and rapid or feed moves to typed
// X, Y, Z positions and feed rates, and saves it as a text file (".nc"),
// for example to test a machine.
//
// The program list (1100, several lines selectable, a click toggles a line)
// always begins with the three header lines of the selected units; every
// line after them carries its text without the line number as its record
// (the item's data). A line's number is the line count when it was added;
// lines are never renumbered.
//
// The dialog gathers the typed values; the engine's test-program writer
// (engine/GCodeTestProgram.h) makes the lines' text and writes the file;
// a file that cannot be written completely is reported, never saved
// silently in part.
// The coordinate and feed edits keep only digits and dots as they are typed.
//
// Modal; the remembered file path lasts until the dialog closes.

#include <QComboBox>
#include <QListWidget>
#include <cstdio>
#include <optional>

#include "engine/GCodeTestProgram.h"
#include "mfc/MfcTypes.h"
#include "mfcgui/Dialog.h"
#include "workstation/ui/ShellHelpers.h"

class CCreateGCodeTestDlg : public CDialog {
  Q_OBJECT

 public:
  static constexpr UINT IDD = 172;
  static constexpr UINT IDC_INSERT = 1095, IDC_REMOVE = 1096, IDC_CLEAR_ALL = 1097, IDC_SAVE = 1098;
  static constexpr UINT IDC_SAVE_AS = 1099, IDC_LINES = 1100, IDC_COPY = 1101, IDC_HEADER_WORDS = 1102;
  static constexpr UINT IDC_X = 1103, IDC_Y = 1104, IDC_Z = 1105, IDC_FEED = 1107, IDC_G0_MOTION = 1110;
  static constexpr UINT IDC_UNITS = 1113, IDC_FEED_UNIT = 1114;
  // Lines before the program: the units header.
  static constexpr int kHeaderLines = gcodetest::kHeaderLines;

  explicit CCreateGCodeTestDlg(QWidget* parent = nullptr);

  // Units "MM" (selected) and "INCHES"; the metric header.
  bool OnInitDialog() override;
  // Enter neither adds a line nor closes the dialog.
  void OnOK() override;
  // Drops the program lines and closes.
  void OnCancel() override;

  void OnUnitsChanged();
  // The feed edit is enabled exactly while "G0 motion" is unchecked.
  void OnG0Motion();
  // Keeps only the digits and dots of the edit's text, caret at the end.
  void FilterNumericEdit(UINT id);
  void OnInsert();
  void OnCopy();
  void OnRemove();
  void OnClearAll();
  void OnSave();
  void OnSaveAs();

  // The three header lines of the units, the feed unit and the header
  // words; program lines are kept as they are.
  void SetMetricHeader();
  void SetInchHeader();

  // The file "Save" writes (empty until "Save As" chose one).
  const CString& GetFilePath() const { return m_sFilePath; }
  QListWidget& Lines() const { return *m_pLines; }
  QComboBox& Units() const { return *m_pUnits; }
  // The record of a program line (its text without the number); empty for
  // a header line.
  CString GetLineRecord(int index) const;

 protected:
  // Closes a saved program's file: std::fclose's answer (a test stands a
  // disk that refuses the program only at close in).
  virtual int CloseProgramFile(std::FILE* file);

 private:
  void SetHeader(GCodeTestUnits units, const char* feedUnit);
  // The number typed in the edit (read as atof does); none when it is empty.
  std::optional<double> TypedNumber(UINT id);
  // Appends a program line numbered by the current line count.
  void AppendProgramLine(const CString& text);
  // Writes every list line into the open file (the remembered path's) and
  // closes it; a program that does not reach the file completely (a disk
  // full while it is written, or one that refuses it at close, as a network
  // disk over its quota does) gives "Error Saving File <path>" under "File
  // Error", as a batch save does.
  void SaveLines(CStdioFile file);

  CString m_sFilePath;
  QComboBox* m_pUnits = nullptr;
  QListWidget* m_pLines = nullptr;
};

// The characters of the text that belong to "0123456789.", in their order.
CString KeepNumericChars(const CString& text);
// The text with every character of the set deleted.
CString RemoveChars(const CString& text, const char* set);
