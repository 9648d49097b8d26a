// The product's workspace views, made by the product's policy.

#include "workstation/shell/ProductViews.h"

#include "workstation/batchtree/WorkOrderView.h"
#include "workstation/tabview/TabFormView.h"
#include "workstation/tabview/WorkstationVariant.h"

namespace {

// The batch tree view as the pane's upper view.
class CWorkOrderPaneView : public CPaneView {
 public:
  CWorkOrderPaneView() : view_(CWorkstationVariant().CreateWorkOrderView()) {}
  QWidget& Window() override { return *view_; }
  bool Create(QWidget& pane, UINT /*id*/) override { return view_->CreateView(&pane); }
  void OnInitialUpdate() override { view_->OnInitialUpdate(); }

 private:
  std::unique_ptr<CWorkOrderView> view_;
};

// The tab view (record search, options, CNC parameters) as the pane's lower
// view: a visible child of the pane with the pane's id for it; the frame's
// initial update reaches its pages through it.
class CTabFormPaneView : public CPaneView {
 public:
  CTabFormPaneView() : view_(CWorkstationVariant().CreateTabFormView()) {}
  QWidget& Window() override { return *view_; }
  bool Create(QWidget& pane, UINT id) override {
    if (!view_->Create(&pane, CRect(), id)) return false;
    view_->show();
    return true;
  }
  void OnInitialUpdate() override { view_->OnInitialUpdate(); }

 private:
  std::unique_ptr<CTabFormView> view_;
};

}  // namespace

PaneViewFactory ProductPaneViews() {
  return {[] { return std::unique_ptr<CPaneView>(std::make_unique<CWorkOrderPaneView>()); },
          [] { return std::unique_ptr<CPaneView>(std::make_unique<CTabFormPaneView>()); }};
}
