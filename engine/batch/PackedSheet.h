#pragma once
// Sheets of a batch: the tiles placed on one sheet of material and, once the
// sheet's program has been made, its contour and trim text blocks with the
// names of the files they were saved to.
//
// A sheet owns its tile list (and through it the tiles while the list owns
// them) and, on a packed sheet, its free-space region. The sheet word holds
// the sheet number in bits 0 to 30 and the heel-counter mark in bit 31; the
// batch number is -1 until the layout numbers the sheet.
//
// Insets are the border kept free along X and Y, in tenths of a millimetre
// like the sheet's width and length.

#include <cstdint>
#include <memory>

#include "containers/SmartPtrArray.h"
#include "engine/batch/RectTile.h"
#include "engine/batch/Region.h"
#include "engine/nctext/BlockTextArray.h"
#include "mfc/MfcTypes.h"

class CBasePackedSheet {
 public:
  // Pool sizes of the blocks reserved for a sheet's programs.
  static constexpr unsigned kContourBlockBytes = 1280000;
  static constexpr unsigned kTrimBlockBytes = 166400;
  static constexpr int kBlockLinesGrowBy = 1300;
  // Bit 31 of the sheet word.
  static constexpr uint32_t kHeelCounterBit = 0x80000000u;
  // What the blocks hold.
  enum PimState : int16_t { PIM_GCODE = 0, PIM_PAROMED = 1, PIM_CONVERTED = 2 };

  // Insets from the settings "X_INSET_10MM" and "Y_INSET_10MM".
  CBasePackedSheet(int32_t width, int32_t length);
  // Insets 0.
  CBasePackedSheet(int32_t width, int32_t length, uint32_t sheetWord, int32_t batchNumber);
  virtual ~CBasePackedSheet();
  CBasePackedSheet(const CBasePackedSheet&) = delete;
  CBasePackedSheet& operator=(const CBasePackedSheet&) = delete;

  // ---- what each kind of sheet does its own way --------------------------------
  virtual void PrepareFreeSpace();
  // Places the sheet's tiles again for its current size; true.
  virtual bool Relayout();
  // Takes tiles from the pool onto the sheet. The base appends every tile
  // of the pool, which keeps its entries.
  virtual void PlaceTiles(CRectTilesList& pool);
  // The free rectangles in sheet coordinates and their count; none (null,
  // count 0) on a sheet without free space.
  virtual std::unique_ptr<RECT[]> GetFreeRects(int& count) const;
  // "SHEET n  TOTAL ITEMS m", "  positive" added for a positive batch with tiles.
  virtual CString GetInfo() const;
  // Inserts the tile by height; true.
  virtual bool AddTile(CBaseRectTile* tile);
  // Unlinks the tile; it is not deleted.
  virtual void RemoveTile(CBaseRectTile* tile);
  virtual CRectTilesList& GetTiles() const;
  virtual CRegion* GetRegion() const;
  // Stores the size, then Relayout.
  virtual void SetSize(int32_t width, int32_t length);
  // Blocks rewound, file names emptied, tiles flushed.
  virtual void Reset();
  // How much a tile's room on this sheet differs from the sheet's size.
  virtual void GetMarginAdjustment(int& dx, int& dy) const;
  virtual int16_t GetInsetX() const { return m_nInsetX; }
  virtual int16_t GetInsetY() const { return m_nInsetY; }

  // ---- files and blocks ------------------------------------------------------------
  CString GetContourFileName() const { return m_sContourFile; }
  void SetContourFileName(const CString& name) { m_sContourFile = name; }
  CString GetTrimFileName() const { return m_sTrimFile; }
  void SetTrimFileName(const CString& name) { m_sTrimFile = name; }
  void ClearFileNames();
  int16_t GetPIMState() const { return m_nPIMState; }
  void SetPIMState(int16_t state) { m_nPIMState = state; }
  // Without reserve: the contour block rewound, the trim block freed. With
  // reserve: both blocks take fresh pools for a new program. The PIM state
  // returns to G-code and the program counts as incomplete either way.
  void ResetBlocks(bool reserve);
  // The block; an empty block with a saved file behind it is loaded from
  // that file first (the contour file for the contour, the trim file for
  // the trim).
  CBlockTextArray& GetContourBlock();
  CBlockTextArray& GetTrimBlock();
  // The blocks as the last job left them, never loaded from a file: what a
  // saver writes.
  CBlockTextArray& GetContourBlockAsWritten() { return m_contourBlock; }
  CBlockTextArray& GetTrimBlockAsWritten() { return m_trimBlock; }
  // Set by a job that wrote the sheet's whole program (or matrices); every
  // reset of the blocks clears it. A saver writes only a complete sheet.
  bool IsProgramComplete() const { return m_bProgramComplete; }
  void SetProgramComplete(bool complete) { m_bProgramComplete = complete; }

  // ---- numbers and size ---------------------------------------------------------------
  uint32_t GetSheetId() const { return m_nSheetWord; }
  void SetSheetId(uint32_t word) { m_nSheetWord = word; }
  uint32_t GetSheetNumber() const { return m_nSheetWord & ~kHeelCounterBit; }
  bool IsHeelCounterSheet() const { return (m_nSheetWord & kHeelCounterBit) != 0; }
  int32_t GetBatchNumber() const { return m_nBatchNumber; }
  void SetBatchNumber(int32_t number) { m_nBatchNumber = number; }
  int32_t GetWidth() const { return m_nWidth; }
  int32_t GetLength() const { return m_nLength; }
  int GetTileCount() const { return m_pTiles->Count(); }
  bool IsEmpty() const { return m_pTiles->IsEmpty(); }
  // "BATCH b SHEET n " with its trailing blank; "BATCH b SHEET n HC " on a
  // heel-counter sheet.
  CString GetTitle() const;

 protected:
  // "n " or "n HC ": the sheet number and its marker.
  CString GetNumberText() const;

  CBlockTextArray m_contourBlock;
  CBlockTextArray m_trimBlock;
  CString m_sContourFile;
  CString m_sTrimFile;
  std::unique_ptr<CRectTilesList> m_pTiles;  // owning
  std::unique_ptr<CRegion> m_pFreeSpace;     // packed sheets only
  int32_t m_nWidth;
  int32_t m_nLength;
  int16_t m_nInsetX;
  int16_t m_nInsetY;
  uint32_t m_nSheetWord = 0;
  int32_t m_nBatchNumber = -1;
  int16_t m_nPIMState = PIM_GCODE;
  bool m_bProgramComplete = false;
};

// The sheets of a batch in sheet-number order; deletes them while owning.
// A non-owning array is how callers borrow the current sheets.
class CBasePackedSheetArray : public CSmartPtrArray<CBasePackedSheet> {
 public:
  static constexpr int kGrowBy = 4;

  explicit CBasePackedSheetArray(bool owning = true) : CSmartPtrArray<CBasePackedSheet>(owning, kGrowBy) {}
  ~CBasePackedSheetArray() override;

  // Takes the sheet out (deleting it when asked); its former index, or -1
  // when it is not in the array.
  int RemoveSheet(CBasePackedSheet* sheet, bool deleteSheet);
  int IndexOf(const CBasePackedSheet* sheet) const;
  int GetTotalTileCount() const;
};
