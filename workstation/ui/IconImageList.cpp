// The workstation's tree images, loaded from their bitmap resources in a
// fixed order.

#include "workstation/ui/IconImageList.h"

#include "mfcgui/Resources.h"

CIconImageList& CIconImageList::GetReference() {
  // Constructed at the first call and shared by later ones; C++ makes this initialization
  // thread-safe.
  static CIconImageList list;
  return list;
}

CIconImageList::CIconImageList() {
  // 5 is the initial capacity and 2 the growth step, not a limit.
  Create(kImageWidth, kImageHeight, ILC_COLOR32 | ILC_MASK, 5, 2);
  // Images are numbered as they are added, so the order of these calls, not the resource ids,
  // gives globe 0 up to right skip 12.
  globe_ = Load(219);
  sheet_ = Load(220);
  customer_ = Load(147);
  leftFoot_ = Load(152);
  rightFoot_ = Load(151);
  positiveBatch_ = Load(222);
  negativeBatch_ = Load(225);
  spare_ = Load(223);
  folder_ = Load(224);
  file_ = Load(226);
  precise_ = Load(227);
  leftSkip_ = Load(228);
  rightSkip_ = Load(229);
}

int CIconImageList::Load(unsigned bitmapId) { return Add(LoadBitmapResource(bitmapId), RGB(255, 255, 255)); }
