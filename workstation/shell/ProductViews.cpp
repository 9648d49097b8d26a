// The product's workspace views.

#include "workstation/shell/ProductViews.h"

#include "workstation/batchtree/WorkOrderView.h"

namespace {

// The batch tree view as the pane's upper view.
class CWorkOrderPaneView : public CPaneView {
 public:
  CWorkOrderPaneView() : view_(std::make_unique<CWorkOrderView>()) {}
  QWidget& Window() override { return *view_; }
  bool Create(QWidget& pane, UINT /*id*/) override { return view_->CreateView(&pane); }
  void OnInitialUpdate() override { view_->OnInitialUpdate(); }

 private:
  std::unique_ptr<CWorkOrderView> view_;
};

}  // namespace

PaneViewFactory ProductPaneViews() {
  return {[] { return std::unique_ptr<CPaneView>(std::make_unique<CWorkOrderPaneView>()); },
          [] { return std::unique_ptr<CPaneView>(std::make_unique<CBlankPaneView>()); }};
}
