// The tree whose redrawing is suspended around bulk changes.

#include "workstation/ui/TreeCtrlRedraw.h"

void CTreeCtrlRedraw::BeginUpdate() {
  SetRedraw(false);
  ModifyStyle(0, TVS_NOSCROLL);
}

void CTreeCtrlRedraw::EndUpdate() {
  ModifyStyle(TVS_NOSCROLL, 0);
  SetRedraw(true);
  update();
  repaint();
}
