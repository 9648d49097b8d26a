#pragma once
// The programs of one item of a sheet: its foot model handed to a mill, the
// item placed on its tile, its contours computed on that mill and its trim
// pass, written through a line writer of its own (a copy of the job's).
//
// The job runs it on the process-wide virtual mill, or on several threads
// at once, each with a mill of its own (SheetGCodeJob.h). An item's lines
// depend only on the sheet's starting writer values and the tile, never on
// the items before it, so each thread may number its item's lines from 0
// and the job numbers them on (AppendNumberedFrom, ProgramRenumbering.h).
//
// A tile without a foot record gives no lines and answers false with the
// text "<tile>: an item without a foot record cannot be milled".

#include "engine/jobs/GCodeProcessor.h"
#include "mfc/Geometry.h"

class CBlockTextArray;
class CFootBuilder;
class CMill;
class CRectTile;

class CSheetTileWriter : public CGCodeProcessor {
 public:
  // Writes on the mill (borrowed) with the writer, feeds and settings of
  // the job.
  CSheetTileWriter(CMill& mill, const CGCodeProcessor& job);

  // The lines of one item into the blocks asked for (null: that program is
  // not written), each numbered from its counter. values is the job's
  // working copy: the item's offsets are set and the feeds restored.
  // False (with the error text) for a tile without a foot.
  bool WriteTile(CRectTile& tile, CGCodeWriterValues& values, CBlockTextArray* contour, GCodeLineNumber& contourLine,
                 CBlockTextArray* trim, GCodeLineNumber& trimLine, CString& error);

  // Slow feed as current and slow feed, the fast feed.
  void RestoreFeeds(CGCodeWriterValues& values) const;

  // Where the origin of the item's foot frame lies on its sheet, in tenths
  // (builder: the foot model made from the tile's foot, not yet realised):
  // X the tile's horizontal centre; Y puts the heel half the tile spacing
  // and half the height margin (without a clipped item's allowance, which
  // belongs to its clipped end) below the tile's top edge; the foot model's
  // origin lies its negative extent in front of the heel.
  static CPoint ItemOrigin(const CRectTile& tile, const CFootBuilder& builder);

 private:
  // The item's place on the machine (the writer's X and Y offsets): its
  // origin plus X and Y zero.
  void PlaceItem(CGCodeWriterValues& values, const CRectTile& tile, const CFootBuilder& builder) const;
  // The contours of one item into the block, on the mill that holds the
  // item's foot model.
  void ContourTile(CBlockTextArray& block, CGCodeWriterValues& values, GCodeLineNumber& line, CRectTile& tile,
                   CFootBuilder& builder);
  // The trim comment and the trim pass of one item.
  void TrimItem(CFootBuilder& builder, CBlockTextArray& block, CGCodeWriterValues& values, GCodeLineNumber& line,
                CRectTile& tile);

  CMill& m_mill;
};
