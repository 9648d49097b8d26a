#pragma once
// The load of a dropped program for the viewer's window, so that the
// window keeps painting and taking its events however large the program:
//  - the program is read on a worker thread (CProgramRead: lines, points,
//    conversions) and its two texts are made there, as pieces of whole
//    lines, exactly as the panes show them (the lines joined with CR LF);
//  - Read is signalled on the window's thread when the worker is done; the
//    caller takes the points and asks FillPanes to put the texts into the
//    panes' edit controls, a few pieces at a time between the window's
//    events; the result is that of setting each text at once (no undo
//    history, not modified, the cursor at the start);
//  - Finished is signalled after the last piece.
// For as long as the load lives the wait cursor shows and the window takes
// no input (mouse, keys, wheel, drops), as under a modal dialog; a load
// that lasts longer than about a second shows a progress dialog over the
// window. Destroying the load stops its worker and waits for it.

#include <QObject>
#include <QPointer>
#include <QProgressDialog>
#include <QStringList>

#include <atomic>
#include <memory>
#include <thread>

#include "mfc/MfcTypes.h"
#include "viewer/nc/ProgramRead.h"

class QPlainTextEdit;
class QTimer;
class QWidget;

namespace glimrow {

class CWaitCursor;

// How a load paces itself; tests shorten the delay and the steps.
struct LoadPacing {
  int progressDelayMs = 1000;  // a load still running then shows the progress dialog
  int fillStepMs = 25;         // the longest a step of filling the panes runs
  int sliceLines = CProgramRead::kSliceLines;  // lines read or converted between two reports
  int pieceLines = 1024;       // lines of a text piece, the least a step puts into a pane
};

class CProgramLoad : public QObject {
  Q_OBJECT

 public:
  // The progress dialog's range.
  static constexpr int kProgressSteps = 1000;

  // window: the frame whose input is held back and over which the progress
  // shows (not owned).
  CProgramLoad(QWidget* window, CString path, bool isNC, bool inchBox, LoadPacing pacing = LoadPacing());
  ~CProgramLoad() override;
  CProgramLoad(const CProgramLoad&) = delete;
  CProgramLoad& operator=(const CProgramLoad&) = delete;

  // Starts the worker.
  void Start();
  // Gives back the cursor and the window's input and closes the progress
  // dialog (the caller then lets the load go); the destructor does the same.
  void End();

  // After Read: false when the file could not be read.
  bool WasRead() const { return m_result == CProgramRead::Result::kRead; }
  std::unique_ptr<CSmartPOINT3DArray> TakePoints() { return std::move(m_points); }
  // Fills the NC pane's edit control (null: none) and then the PIM pane's.
  void FillPanes(QPlainTextEdit* nc, QPlainTextEdit* pim);

  // How far the load has come, 0 to 1.
  double Progress() const { return m_progress.load(); }
  // The progress dialog while it shows; null before.
  QProgressDialog* ProgressDialog() const { return m_dialog; }

 signals:
  void Read();
  void Finished();

 private:
  class InputHold;
  struct PaneFill;

  void Work();
  void ShowProgress();
  void FillStep();
  void SetProgress(double done);

  QPointer<QWidget> m_window;
  CString m_path;
  bool m_isNC;
  bool m_inchBox;
  LoadPacing m_pacing;
  std::unique_ptr<CWaitCursor> m_wait;
  std::unique_ptr<InputHold> m_hold;
  QPointer<QProgressDialog> m_dialog;
  QTimer* m_progressTimer;  // child: shows and then updates the dialog

  // Made by the worker, read on the window's thread after Read.
  CProgramRead::Result m_result = CProgramRead::Result::kStopped;
  std::unique_ptr<CSmartPOINT3DArray> m_points;
  QStringList m_ncPieces;
  QStringList m_pimPieces;
  std::atomic<double> m_progress{0.0};
  std::atomic<bool> m_stop{false};
  std::thread m_worker;

  std::unique_ptr<PaneFill> m_fill;
};

}  // namespace glimrow
