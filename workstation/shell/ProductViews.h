#pragma once
// The views the product's policy puts into the workspace pane: the batch
// tree view above and the tab view below.

#include "workstation/shell/PaneView.h"

PaneViewFactory ProductPaneViews();
