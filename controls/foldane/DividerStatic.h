#pragma once
// A static that shows the vertical sizing cursor (north-south) over itself.

#include "mfcgui/Static.h"

namespace foldane {

class CDividerStatic : public CStatic {
  Q_OBJECT

 public:
  explicit CDividerStatic(QWidget* parent = nullptr) : CStatic(parent) { setCursor(Qt::SizeVerCursor); }
};

}  // namespace foldane
