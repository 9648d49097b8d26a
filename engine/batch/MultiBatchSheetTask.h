#pragma once
// A single-sheet job made to work through every sheet of a borrowed sheet
// array in order, on one worker. Progress runs across the sheets: the
// index of a tile is the tiles of the sheets before it plus its index on
// its own sheet. A cancellation or a failure stops the run before the next
// sheet.

#include <utility>

#include "engine/batch/BatchTexts.h"
#include "engine/batch/PackedSheet.h"
#include "mfc/CriticalSection.h"
#include "mfc/StringFormat.h"

template <class T>
class CMultiBatchSheetTaskTempl : public T {
 public:
  // The array is borrowed (normally a non-owning copy of the batch's
  // sheets); the remaining arguments construct the single-sheet job.
  template <class... Args>
  explicit CMultiBatchSheetTaskTempl(CBasePackedSheetArray* sheetArray, Args&&... args)
      : T(std::forward<Args>(args)...), m_pSheets(sheetArray) {}
  ~CMultiBatchSheetTaskTempl() override { this->StopAndJoin(); }
  CMultiBatchSheetTaskTempl(const CMultiBatchSheetTaskTempl&) = delete;
  CMultiBatchSheetTaskTempl& operator=(const CMultiBatchSheetTaskTempl&) = delete;

  // The tiles of all sheets.
  int GetTotal() override {
    CSingleLock lock(this->m_lock);
    return m_pSheets != nullptr ? m_pSheets->GetTotalTileCount() : 0;
  }
  // "Batch b  Total Elements n" with the first sheet's batch number, or
  // "Batch is empty" without sheets.
  void GetTitle(CString& title) override {
    CSingleLock lock(this->m_lock);
    if (m_pSheets == nullptr || m_pSheets->GetSize() == 0) {
      title = batchtext::kBatchIsEmpty;
      return;
    }
    title = mfc::FormatString(batchtext::kBatchTotalElements, m_pSheets->GetAt(0)->GetBatchNumber(),
                              m_pSheets->GetTotalTileCount());
  }
  void SetProgressIndex(int index) override { this->StoreProgressIndex(m_nOffset + index); }
  void Run() override {
    m_nOffset = 0;
    const int count = m_pSheets != nullptr ? static_cast<int>(m_pSheets->GetSize()) : 0;
    for (int i = 0; i < count; ++i) {
      if (this->IsCancelled() || this->HasFailed()) break;
      CBasePackedSheet* sheet = m_pSheets->GetAt(i);
      this->SetCurrentSheet(sheet);
      this->ProcessSheet();
      m_nOffset += sheet->GetTileCount();
    }
    this->EndRun();
  }

  CBasePackedSheetArray* GetSheets() const { return m_pSheets; }

 private:
  CBasePackedSheetArray* m_pSheets;  // borrowed
  int32_t m_nOffset = 0;             // touched by the worker only
};
