#pragma once
// A sheet's program for the 3-D view tests, written as the line writer
// writes it into the sheet's blocks.

#include <QRect>
#include <algorithm>

#include "engine/GCodeLineWriter.h"
#include "engine/batch/PackedSheet.h"

namespace shelltest {

// A sheet's program as the line writer writes it: for two tiles of the
// sheet a raster of feed passes (rows along X 2.5 mm apart, a dome 5 to
// 15 mm high) in the contour block, and a closed trim pass around each tile
// in the trim block, each block with its program header.
inline void WriteSheetProgram(CBasePackedSheet& sheet) {
  CGCodeLineWriter writer;
  CGCodeWriterValues values;
  writer.CopyValues(values);
  CBlockTextArray& contour = sheet.GetContourBlock();
  CBlockTextArray& trim = sheet.GetTrimBlock();
  GCodeLineNumber contourLine = 0, trimLine = 0;
  writer.WriteProgramHeader(contour, contourLine, values);
  writer.WriteProgramHeader(trim, trimLine, values);
  const QRect tiles[] = {QRect(QPoint(1200, 1500), QPoint(3800, 7500)), QRect(QPoint(5200, 8000), QPoint(7800, 14000))};
  for (const QRect& tile : tiles) {
    for (int y = tile.top(); y <= tile.bottom(); y += 25) {
      CShortPointList3d pass;
      for (int x = tile.left(); x <= tile.right(); x += 20) {
        const double u = 2.0 * (x - tile.center().x()) / tile.width(), v = 2.0 * (y - tile.center().y()) / tile.height();
        const short z = static_cast<short>(50 + 100 * std::max(0.0, 1.0 - u * u - v * v));
        pass.Append({static_cast<short>(x), static_cast<short>(y), z, 0});
      }
      writer.WritePreparedFeedPass(contour, contourLine, pass, values);
    }
    CShortPointList2d outline;
    for (const QPoint corner : {tile.topLeft(), tile.topRight(), tile.bottomRight(), tile.bottomLeft()}) {
      outline.Append({static_cast<short>(corner.x()), static_cast<short>(corner.y())});
    }
    writer.WriteClosedTrimPass(trim, trimLine, outline, values);
  }
  writer.WritePullOutToMaxZ(contour, contourLine, values);
  writer.WriteParkPosition(trim, trimLine, values);
}

}  // namespace shelltest
