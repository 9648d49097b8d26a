#pragma once
// A small dialog that runs numbered steps one after another, 200 ms apart,
// and lists what each found (template 170, "Process"). A derived dialog runs
// its steps in RunStep and starts the timer again for the next one; the
// dialog stays open after the last step until the operator closes it, and
// closing it earlier stops the sequence.
//
// CVerifyConnectionsDlg (Verify Application): step 0 pings the data service
// and lists the answer (" - Failed" appended when no exchange was made, with
// details); step 1 says "Test complete." and lists the details, if any.

#include <QListWidget>
#include <QTimer>

#include "mfcgui/Dialog.h"

class CSerialTaskDlg : public CDialog {
  Q_OBJECT

 public:
  static constexpr int kStepTimerMs = 200;

  CSerialTaskDlg(const CString& title, QWidget* parent);

  bool OnInitDialog() override;
  // Runs the step of the current number; the base runs nothing.
  virtual void RunStep() {}

  int GetStep() const { return step_; }
  QListWidget* GetList() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  // Starts the timer for the next step.
  void StartTimer() { timer_.start(kStepTimerMs); }

  CString title_;
  int step_ = 0;

 private:
  QTimer timer_;
};

class CVerifyConnectionsDlg : public CSerialTaskDlg {
  Q_OBJECT

 public:
  CVerifyConnectionsDlg(const CString& title, QWidget* parent) : CSerialTaskDlg(title, parent) {}

  void RunStep() override;
  const CStringArray& GetDetails() const { return details_; }

 private:
  CStringArray details_;
};
