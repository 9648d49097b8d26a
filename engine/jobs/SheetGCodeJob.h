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
// Items are computed on every core: each of up to
// std::thread::hardware_concurrency() threads (SetTileThreads) takes the
// next item of the sheet, computes it on a mill of its own (made as the
// virtual mill is) and writes its lines aside, numbered from 0. The job's
// thread takes the items in order (progress, cancel, failure) and gives
// each the line numbers it continues from; a thread numbers its lines on
// and the job's thread joins them to the programs without copying them. The
// programs are byte for byte those of one thread. One thread computes the
// items in turn on the process-wide virtual mill. A failing item fails the
// run with its text when its turn comes (the first in order first).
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

class CBaseRectTile;
class CBasePackedSheet;
class CMill;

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

  // Threads that compute items at once (at least 1); 1 computes them in
  // turn on the process-wide virtual mill.
  void SetTileThreads(int threads);
  int GetTileThreads() const { return m_nTileThreads; }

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

  // The programs of a sheet being written.
  struct SheetOutput {
    CBlockTextArray* contour;  // null: not written
    CBlockTextArray* trim;     // null: not written
    GCodeLineNumber contourLine;
    GCodeLineNumber trimLine;
    CGCodeWriterValues values;
  };
  // The items one after the other on the virtual mill; false when the run
  // was cancelled or failed.
  bool WriteItemsInTurn(const std::vector<CBaseRectTile*>& items, SheetOutput& output);
  // The items on several threads, their lines numbered on in order; false
  // when the run was cancelled or failed.
  bool WriteItemsAtOnce(const std::vector<CBaseRectTile*>& items, SheetOutput& output, int threads);

  std::unique_ptr<CGCodePostProcessor> m_pPostProcessor;
  std::vector<SheetPrograms> m_pending;  // touched by the worker only
  int m_nTileThreads;
  std::vector<std::unique_ptr<CMill>> m_tileMills;  // one per item thread, made on first use
};

// The job over every sheet of a borrowed sheet array.
using CMultiSheetGCodeTask = CMultiBatchSheetTaskTempl<CBatchSheetGCodeProcessor>;
