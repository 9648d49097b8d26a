#pragma once
// A tree control whose owner suspends its drawing during bulk changes:
// BeginUpdate stops redrawing and hides the scroll bars; EndUpdate brings
// both back and repaints the tree once, at once.

#include "mfcgui/TreeCtrl.h"

class CTreeCtrlRedraw : public CTreeCtrl {
  Q_OBJECT

 public:
  explicit CTreeCtrlRedraw(QWidget* parent = nullptr) : CTreeCtrl(parent) {}

  void BeginUpdate();
  void EndUpdate();
};
