#pragma once
// The sheet G-code job: turns the tiles of a sheet into its contour and
// trim programs, computed on the process-wide virtual mill, item by item
// from the sheet's top edge down (equal tops in the sheet's order).
//
// GCODESGENERATED chooses the programs: 1 the contour program only, 2 the
// trim program only, any other value both, each with its own header and
// line numbers from 0; 3 then appends the trim lines to the contour
// program, numbered on, so the sheet has one program. PASS_DIRECTION
// chooses the contours of an item: 1 side to side, 2 back and forth then
// side to side, any other value back and forth. Skip tiles get no lines.
// An item is milled on its tile: across, the foot's long axis on the tile's
// centre; along, its heel below the tile's top edge by half the free length
// (a clipped item's allowance stays at its clipped end).
//
// The programs are made aside and handed to the sheets (their blocks
// replaced, their file names cleared, the program marked complete) only when the whole run ends neither
// cancelled nor failed: a cancelled or failed run leaves every sheet as it
// was. A mill that cannot be set up for the cutter and path spacing fails
// the run with "Invalid Cut Path Dimensions"; a sheet without tiles keeps
// its programs.

#include <memory>
#include <vector>

#include "engine/batch/BatchProcess.h"
#include "engine/batch/MultiBatchSheetTask.h"
#include "engine/jobs/GCodeProcessor.h"
#include "engine/nctext/BlockTextArray.h"

class CBasePackedSheet;
class CMill;
class CFootBuilder;
class CRectTile;

class CBatchSheetGCodeProcessor : public CBatchProcess, public CGCodeProcessor {
 public:
  // A job without post-processor, its writer loaded from the settings.
  CBatchSheetGCodeProcessor();
  // A job that owns the post-processor.
  explicit CBatchSheetGCodeProcessor(std::unique_ptr<CGCodePostProcessor> postProcessor);
  ~CBatchSheetGCodeProcessor() override;

  // Replaces (and frees) the post-processor. The work does not run it.
  void SetPostProcessor(std::unique_ptr<CGCodePostProcessor> postProcessor);
  CGCodePostProcessor* GetPostProcessor() const { return m_pPostProcessor.get(); }

  // The current sheet's programs, made aside.
  void ProcessSheet() override;

 protected:
  // Drops the programs of an earlier run that did not complete.
  void BeginRun() override;
  // Hands every sheet its new programs.
  void CommitRun() override;

 private:
  // The programs made for one sheet, waiting for the run's end.
  struct SheetPrograms {
    CBasePackedSheet* sheet;
    std::unique_ptr<CBlockTextArray> contour;
    std::unique_ptr<CBlockTextArray> trim;
  };

  // The item's place on the machine (the writer's X and Y offsets): X the
  // tile's horizontal centre; Y puts the heel half the tile spacing and half
  // the height margin (without a clipped item's allowance, which belongs to
  // its clipped end) below the tile's top edge; the foot model's origin lies
  // its negative extent in front of the heel.
  void PlaceItem(CGCodeWriterValues& values, const CRectTile& tile, const CFootBuilder& builder) const;
  // The contours of one item into the block, on the mill that holds the
  // item's foot model.
  void ContourTile(CMill& mill, CBlockTextArray& block, CGCodeWriterValues& values, GCodeLineNumber& line,
                   CRectTile& tile, CFootBuilder& builder);
  // A foot model of the tile's foot handed to the mill; null (and the run
  // failed) for a tile without a foot.
  CFootBuilder* PrepareFoot(CMill& mill, CRectTile& tile);
  // The trim comment and the trim pass of one item.
  void TrimItem(CFootBuilder& builder, CBlockTextArray& block, CGCodeWriterValues& values, GCodeLineNumber& line,
                CRectTile& tile);
  // Slow feed as current and slow feed, the fast feed.
  void RestoreFeeds(CGCodeWriterValues& values) const;

  std::unique_ptr<CGCodePostProcessor> m_pPostProcessor;
  std::vector<SheetPrograms> m_pending;  // touched by the worker only
};

// The job over every sheet of a borrowed sheet array.
using CMultiSheetGCodeTask = CMultiBatchSheetTaskTempl<CBatchSheetGCodeProcessor>;
