#pragma once
// A property sheet without OK, Cancel and Help buttons (they are hidden and
// the sheet loses their height) that can be made resizable: a resizable
// sheet grows its tab control and page with the window and moves its
// remaining buttons, and cannot be made smaller than its size after
// initialisation. A sheet that is not resizable never reacts to size
// changes.

#include "controls/pannet/PropertySheet.h"

class CBaseMainSheet : public CPropertySheet {
  Q_OBJECT

 public:
  CBaseMainSheet(UINT captionId, QWidget* parent);
  CBaseMainSheet(const char* caption, QWidget* parent);

  void SetResizable(bool resizable) { resizable_ = resizable; }
  bool IsResizable() const { return resizable_; }
  bool IsInitialising() const { return initialising_; }
  CSize GetMinimumSize() const { return CSize(minimumWidth_, minimumHeight_); }

  // A resizable sheet installs its callback, which makes the window
  // resizable before it is created.
  int DoModal() override;
  static int DoModalCallback(QWidget* sheet, UINT message, LPARAM lParam);
  // Puts the icon into the header and removes the Apply and Help buttons.
  virtual void InstallPages();

 protected:
  bool OnInitDialog() override;
  void OnSize(int cx, int cy) override;

  QIcon m_icon;

 private:
  bool initialising_ = true;
  bool resizable_ = false;
  CRect client_;
  int minimumWidth_ = 0;
  int minimumHeight_ = 0;
};
