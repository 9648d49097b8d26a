// The product's workspace views.

#include "workstation/shell/ProductViews.h"

PaneViewFactory ProductPaneViews() {
  return {[] { return std::unique_ptr<CPaneView>(std::make_unique<CBlankPaneView>()); },
          [] { return std::unique_ptr<CPaneView>(std::make_unique<CBlankPaneView>()); }};
}
