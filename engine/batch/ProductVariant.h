#pragma once
// The policy of this build: which layout and insertion filter the batch
// uses, and a few fixed answers. It has no state; callers make one on the
// stack whenever they need a decision.
//
// The workstation's windows (the batch tree view, the options page and the
// tab view of the workspace pane) are chosen by the same policy, but the
// engine knows no window: the workstation derives its own policy from this
// one and adds the window factories there.

#include <memory>

class CBaseBatchedSheets;
class CBatchInsertionFilter;

class CProductVariant {
 public:
  static constexpr int kTitleStringId = 128;

  CProductVariant() = default;
  virtual ~CProductVariant() = default;

  // A new layout for the current settings: fixed pair rows when "BATCHTYPE"
  // is not 0 (sheet size, "PAIRSPERROW", "ROWLENGTH"), else automatic
  // packing (sheet size).
  virtual std::unique_ptr<CBaseBatchedSheets> CreateBatchedSheets() const;
  // The null filter.
  virtual std::unique_ptr<CBatchInsertionFilter> CreateInsertionFilter() const;
  // The resource number of the title, menu, frame and settings key.
  virtual int GetTitleStringId() const { return kTitleStringId; }
  // Called by the start-up; nothing to do in this build.
  virtual void OnStartup() const {}
  // The use-local-database bit of "USEFEATURES".
  virtual bool UsesLocalDatabase() const;
  // File import is offered only with the local database.
  virtual bool AlwaysAllowFileImport() const { return false; }
};
