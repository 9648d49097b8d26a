#pragma once
// Rectangles and points between the system's values and Qt's. A CRect's right
// and bottom edges lie outside it; QRect::right() is the last column inside, so
// the conversions go through the width and height.

#include <QPoint>
#include <QRect>
#include <QSize>

#include "mfc/Geometry.h"

inline QRect ToQRect(const CRect& rect) { return QRect(rect.left, rect.top, rect.Width(), rect.Height()); }
inline CRect FromQRect(const QRect& rect) {
  return CRect(rect.x(), rect.y(), rect.x() + rect.width(), rect.y() + rect.height());
}
inline QPoint ToQPoint(const POINT& point) { return QPoint(point.x, point.y); }
inline CPoint FromQPoint(const QPoint& point) { return CPoint(point.x(), point.y()); }
inline QSize ToQSize(const SIZE& size) { return QSize(size.cx, size.cy); }
inline CSize FromQSize(const QSize& size) { return CSize(size.width(), size.height()); }
