// The batch tree view: its form, the tree, the header, the contour boxes,
// the context menus and the drag of sheets. The commands are in
// BatchCommands.cpp.

#include "workstation/batchtree/WorkOrderView.h"

#include <QCursor>
#include <QMouseEvent>

#include "mfc/StringFormat.h"
#include "mfcgui/QtText.h"
#include "mfcgui/Resources.h"
#include "mfcgui/StringTable.h"
#include "mfcgui/Window.h"
#include "workstation/batchtree/BatchCommands.h"
#include "workstation/batchtree/BatchTreeStrings.h"
#include "workstation/ui/ControlHelpers.h"
#include "workstation/ui/IconImageList.h"
#include "workstation/ui/ShowMessageBox.h"

using namespace batchtree;

namespace {

// The template's places of the controls that the layout reads, in pixels:
// the status line gives the header's height and its own; the contour boxes
// their row's height.
constexpr int kHeaderLeft = 32;
// Its top, 26, is the least the status line may have; FitStatusHeaderBelowCaption moves it down
// from there. Its height, 20, stays, while its width is replaced by the pane's in LayoutControls.
const CRect kStatusHeaderRect(32, 26, 232, 46);
// The header paints its caption this far inside its edges.
constexpr int kHeaderInset = 5;
constexpr int kBoxRowHeight = 20;
constexpr int kPictureSize = 32;
// The space added to a contour box's room for its caption.
constexpr int kBoxPadding = 10;

int TreeImageOf(const CBaseRectTile& tile) {
  const CIconImageList& images = CIconImageList::GetReference();
  switch (tile.GetTreeIcon()) {
    case TileTreeImage::kRightFoot:
      return images.GetRightFootImage();
    case TileTreeImage::kLeftSkip:
      return images.GetLeftSkipImage();
    case TileTreeImage::kRightSkip:
      return images.GetRightSkipImage();
    case TileTreeImage::kLeftFoot:
    default:
      return images.GetLeftFootImage();
  }
}

template <class Control>
Control* MakeControl(QWidget& parent, UINT id) {
  // Qt deletes the control together with its parent, so the view keeps plain pointers and its
  // destructor does not delete them.
  auto* control = new Control(&parent);  // a child of the form
  SetControlId(*control, id);
  return control;
}

}  // namespace

CWorkOrderView::CWorkOrderView(CBatchedSheetsController& controller)
    : CBaseTabFormView(IDD), controller_(controller) {
  InstallBatchTreeStrings();
  MakeControls();
  RegisterCommands();
}

CWorkOrderView::~CWorkOrderView() {
  // The view registers in OnInitialUpdate, not in the constructor, so one destroyed before that
  // has nothing to remove. The controller must still exist here.
  if (observing_) controller_.RemoveBatchObserver(this);
}

void CWorkOrderView::MakeControls() {
  picture_ = MakeControl<CStatic>(*this, IDC_PICTURE);
  picture_->ModifyStyle(SS_TYPEMASK, SS_BITMAP);
  picture_->SetBitmap(LoadBitmapResource(IDB_PICTURE));
  MoveWindow(*picture_, CRect(0, 0, kPictureSize, kPictureSize), false);
  header_ = MakeControl<CTextBitmapStatic>(*this, IDC_HEADER);
  statusHeader_ = MakeControl<CTextBitmapStatic>(*this, IDC_STATUS_HEADER);
  MoveWindow(*statusHeader_, kStatusHeaderRect, false);
  leftFiller_ = MakeControl<CToggleTextBitmapStatic>(*this, IDC_LEFT_FILLER);
  rightFiller_ = MakeControl<CToggleTextBitmapStatic>(*this, IDC_RIGHT_FILLER);
  negativeBox_ = MakeControl<CCheckedBoxStatic>(*this, IDC_NEGATIVE_BOX);
  positiveBox_ = MakeControl<CCheckedBoxStatic>(*this, IDC_POSITIVE_BOX);
  for (CCheckedBoxStatic* box : {negativeBox_, positiveBox_}) {
    // A static control reports clicks only with SS_NOTIFY; the boxes need it to act as buttons.
    box->ModifyStyle(0, SS_NOTIFY);
    box->SetDrawFormat(DT_LEFT | DT_SINGLELINE);
  }
  tree_ = MakeControl<CTreeCtrlRedraw>(*this, IDC_BATCH_TREE);
  connect(tree_, &CTreeCtrl::rightClick, this, [this](QPoint screenPoint) { OnTreeRightClick(screenPoint); });
  connect(tree_, &CTreeCtrl::beginDrag, this, [this](QTreeWidgetItem* item) { OnBeginDrag(item); });
}

bool CWorkOrderView::CreateView(QWidget* parent) { return Create(parent); }

// The order matters: RebuildTree needs the image list from SetupTree, and the fonts and
// fileNamesCaption_ from SetupHeader. Registering as an observer comes after the setup, so a
// notification finds the controls ready.
void CWorkOrderView::OnInitialUpdate() {
  CBaseRectTile::LoadTileSpacing();
  SetupTree();
  SetupHeader();
  UpdateStatusHeader();
  controller_.AddBatchObserver(this);
  observing_ = true;
  RebuildTree();
  const CRect client = GetClientRect(*this);
  LayoutControls(client.Width(), client.Height());
}

// ---- setup -----------------------------------------------------------------------------

void CWorkOrderView::SetupTree() {
  tree_->ModifyStyle(0, TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS);
  tree_->SetImageList(&CIconImageList::GetReference(), TVSIL_NORMAL);
}

void CWorkOrderView::SetupHeader() {
  header_->CreateInstallFont("MS SANS SERIF", -14, 900, 1);
  // A caption wider than the pane goes on in a second line.
  header_->SetDrawFormat(DT_WORDBREAK);
  statusHeader_->CreateInstallFont("MS SANS SERIF", -12, 900, 0);
  statusHeader_->SetDrawFormat(0);
  statusHeader_->SetInfoString("");
  header_->SetInfoString(GetBatchCaption().c_str());
  fileNamesCaption_ = CStringTable::Load(IDS_FILE_NAMES);
  SetupContourBoxes();
}

CString CWorkOrderView::GetBatchCaption() { return controller_.GetCaption(); }

void CWorkOrderView::UpdateStatusHeader() { statusHeader_->SetInfoString(""); }

// The two boxes show one flag of the controller, so exactly one of them is on. The same pair is
// set again in RebuildTree and ChooseContourKind.
void CWorkOrderView::SetupContourBoxes() {
  const QCursor cursor = LoadGroupCursor();
  negativeBox_->SetCursorHandle(cursor);
  positiveBox_->SetCursorHandle(cursor);
  negativeBox_->SetInfoString(CStringTable::Load(IDS_NEGATIVE_BOX).c_str());
  positiveBox_->SetInfoString(CStringTable::Load(IDS_POSITIVE_BOX).c_str());
  negativeBox_->SetOn(!controller_.IsPositive());
  positiveBox_->SetOn(controller_.IsPositive());
}

bool CWorkOrderView::HasSheets() { return controller_.GetSheetCount() > 0; }

void CWorkOrderView::AdjustContextMenu(QMenu& /*menu*/) {}

// ---- layout ----------------------------------------------------------------------------

void CWorkOrderView::resizeEvent(QResizeEvent* event) {
  // A resize that arrives while the layout is moving controls goes to the base class only;
  // inLayout_ keeps this handler from starting a second layout inside the first.
  CBaseTabFormView::resizeEvent(event);
  if (inLayout_) return;
  inLayout_ = true;
  LayoutControls(width(), height());
  inLayout_ = false;
}

void CWorkOrderView::FitStatusHeaderBelowCaption(int cx) {
  // With cx 300 the caption has 300 - 32 - 10 = 258 pixels to wrap in. The lower limit of 1 keeps
  // the width positive in a very narrow pane.
  const int room = std::max(cx - kHeaderLeft - 2 * kHeaderInset, 1);
  // A text height of 14 needs 24 pixels, so the top stays at 26; a height of 34 needs 44, so the
  // status line moves down to 44.
  const int top = std::max(static_cast<int>(kStatusHeaderRect.top), header_->GetTextHeight(room) + 2 * kHeaderInset);
  const CRect status = GetRectInParent(*statusHeader_);
  if (status.top != top) MoveWindow(*statusHeader_, CRect(status.left, top, status.right, top + status.Height()), false);
}

void CWorkOrderView::LayoutControls(int cx, int cy) {
  FitStatusHeaderBelowCaption(cx);
  const CRect r = GetRectInParent(*statusHeader_);
  MoveWindow(*header_, CRect(kHeaderLeft, 0, cx, r.top));
  MoveWindow(*statusHeader_, CRect(kHeaderLeft, r.top, cx, r.top + r.Height()));
  const int rowTop = r.top + r.Height();
  const int rowBottom = rowTop + kBoxRowHeight;
  CRect negativeRoom, positiveRoom;
  negativeBox_->GetBoxTextRect(negativeRoom);
  positiveBox_->GetBoxTextRect(positiveRoom);
  const int negativeLeft = kHeaderLeft;
  // Each box is as wide as its text room plus the padding, and the next control starts where it
  // ends. Rooms of 80 and 70 put the negative box at 32 to 122, the positive one at 122 to 202,
  // and the right filler from 202 on.
  const int positiveLeft = negativeLeft + negativeRoom.Width() + kBoxPadding;
  const int rightFillerLeft = positiveLeft + positiveRoom.Width() + kBoxPadding;
  MoveWindow(*leftFiller_, CRect(0, rowTop, negativeLeft, rowBottom));
  MoveWindow(*negativeBox_, CRect(negativeLeft, rowTop, positiveLeft, rowBottom));
  MoveWindow(*positiveBox_, CRect(positiveLeft, rowTop, rightFillerLeft, rowBottom));
  // When the pane is narrower than the boxes, the filler gets width 0 instead of a negative one.
  // The tree's bottom is limited in the same way.
  MoveWindow(*rightFiller_, CRect(rightFillerLeft, rowTop, std::max(cx, rightFillerLeft), rowBottom));
  MoveWindow(*tree_, CRect(0, rowBottom, cx, std::max(cy, rowBottom)));
  for (QWidget* control : {static_cast<QWidget*>(negativeBox_), static_cast<QWidget*>(positiveBox_),
                           static_cast<QWidget*>(rightFiller_)}) {
    control->update();
  }
}

// ---- the tree --------------------------------------------------------------------------

void CWorkOrderView::RebuildTree() {
  // A drag cannot outlive the items it started from.
  if (drag_.IsDragging()) EndDrag(QPoint(), false);
  // The tree is built anew rather than patched, so item handles taken before this call are no
  // longer valid. BeginUpdate must be matched by the EndUpdate below.
  tree_->BeginUpdate();
  tree_->DeleteAllItems();
  header_->SetInfoString(GetBatchCaption().c_str());
  // A longer caption may take another line.
  LayoutControls(width(), height());
  // The boxes follow the batch's kind, which closing resets.
  negativeBox_->SetOn(!controller_.IsPositive());
  positiveBox_->SetOn(controller_.IsPositive());
  const int sheets = controller_.GetSheetCount();
  // A batch without sheets leaves the tree empty, without even a root.
  if (sheets > 0) {
    const CIconImageList& images = CIconImageList::GetReference();
    int image = 0;
    // GetRootText also sets the image, so it must run before the root is inserted with it.
    const CString rootText = GetRootText(image);
    HTREEITEM root = tree_->InsertItem(rootText, image, image);
    for (int index = 0; index < sheets; ++index) {
      InsertSheetNode(*tree_, root, controller_.GetSheet(index), images.GetSheetImage());
    }
    // This comes after the loop so that the expanded branch already has its sheets.
    ExpandBranch(*tree_, root, TVE_EXPAND);
  }
  tree_->EndUpdate();
  UpdateCommandActions();
}

// A positive batch takes precedence over precise trim, and a batch that is neither counts as
// negative. The image is set in each case, so the caller's initial value is not used.
CString CWorkOrderView::GetRootText(int& image) {
  const CIconImageList& images = CIconImageList::GetReference();
  UINT kind = IDS_NEGATIVE_CONTOURS;
  image = images.GetNegativeBatchImage();
  if (controller_.IsPositive()) {
    kind = IDS_POSITIVE_CONTOURS;
    image = images.GetPositiveBatchImage();
  } else if (CBatchedSheetsController::IsPreciseTrim()) {
    kind = IDS_PRECISE_TRIM;
    image = images.GetPreciseImage();
  }
  return CStringTable::Load(kind) + " " + controller_.GetDescription();
}

void CWorkOrderView::InsertSheetNode(CTreeCtrl& tree, HTREEITEM parent, CBasePackedSheet* sheet, int image) {
  // A null sheet and a failed insertion end the same way: a message, and no node. RebuildTree then
  // goes on with the next sheet.
  HTREEITEM node = sheet == nullptr ? nullptr : tree.InsertItem(sheet->GetInfo(), image, image, parent);
  if (node == nullptr) {
    ShowMessageBox(this, IDS_ERROR_INSERTING_SHEET, IDS_SYSTEM_ERROR, MB_OK | MB_ICONERROR);
    return;
  }
  // The node carries the sheet's address for SheetOfNode to read back. The tree does not own the
  // sheet, so a node must not be used once its sheet is gone.
  tree.SetItemData(node, reinterpret_cast<DWORD_PTR>(sheet));

  const CIconImageList& images = CIconImageList::GetReference();
  // This folder node stands at the same depth as the tiles but gets no item data.
  // ChooseContextMenu and TileOfNode rely on that to tell it from a tile.
  HTREEITEM names = tree.InsertItem(fileNamesCaption_, images.GetFolderImage(), images.GetFolderImage(), node);
  // An empty name gets no line, so the folder may have no children at all.
  for (const CString& file : {sheet->GetContourFileName(), sheet->GetTrimFileName()}) {
    if (!file.empty()) tree.InsertItem(file, images.GetFileImage(), images.GetFileImage(), names);
  }
  tree.Expand(names, TVE_EXPAND);

  int number = 1;
  const CRectTilesList& tiles = sheet->GetTiles();
  // GetNext returns the tile at pos and moves pos on; it becomes null after the last tile. An
  // empty list starts with null and adds nothing.
  for (POSITION pos = tiles.GetHeadPosition(); pos != nullptr;) {
    CBaseRectTile* tile = tiles.GetNext(pos);
    const int tileImage = TreeImageOf(*tile);
    // The number is padded on the right to two places so that the texts line up: tile 3 begins "#3
    // " and tile 12 begins "#12 ".
    HTREEITEM item =
        tree.InsertItem(mfc::FormatString("#%-2d %s", number, tile->GetUnitsText().c_str()), tileImage, tileImage, node);
    tree.SetItemData(item, reinterpret_cast<DWORD_PTR>(tile));
    ++number;
  }
}

CBasePackedSheet* CWorkOrderView::SheetOfNode(HTREEITEM item) const {
  // Sheets and tiles share the same untyped item data, so the depth decides which cast is valid.
  // Without this test a tile's address could be taken for a sheet's.
  if (item == nullptr || GetItemDepth(*tree_, item) != kSheetLevel) return nullptr;
  return reinterpret_cast<CBasePackedSheet*>(tree_->GetItemData(item));
}

CBaseRectTile* CWorkOrderView::TileOfNode(HTREEITEM item) const {
  // The folder of file names passes this test too, but its data is 0, so the answer is null for it
  // as well.
  if (item == nullptr || GetItemDepth(*tree_, item) != kTileLevel) return nullptr;
  return reinterpret_cast<CBaseRectTile*>(tree_->GetItemData(item));
}

CFootCustomerStruct* CWorkOrderView::GetSelectedFootCustomer() const {
  // The cast gives null both when no tile is selected and when the tile is of another kind than
  // CRectTile, so one test covers both.
  auto* tile = dynamic_cast<CRectTile*>(TileOfNode(tree_->GetSelectedItem()));
  return tile == nullptr ? nullptr : tile->GetFootCustomer(false);
}

// ---- observer --------------------------------------------------------------------------

void CWorkOrderView::OnConfigurationChanged() { RebuildTree(); }

void CWorkOrderView::OnStatusChanged() { UpdateStatusHeader(); }

void CWorkOrderView::OnBatchChanged(CBatchObserver* sender) {
  // A change this view announced itself does not rebuild its tree here; the code that made the
  // change has to bring the tree up to date.
  if (sender != this) RebuildTree();
}

CBatchObserver* CWorkOrderView::HitTest(CBatchObserver* sender, int x, int y) {
  // The view does not offer itself as a target, so a sheet dropped back where it came from is not
  // handed to its own OnDrop.
  if (sender == this) return nullptr;
  // The point is in screen coordinates, as the window rectangle is. A point on the right or bottom
  // edge counts as outside.
  return GetWindowRect(*this).PtInRect(CPoint(x, y)) ? this : nullptr;
}

CBatchObserver* CWorkOrderView::GetBatchView(CBatchObserver* sender) { return sender == this ? nullptr : this; }

// ---- contour boxes ---------------------------------------------------------------------

void CWorkOrderView::OnNegativeContours() { ChooseContourKind(false); }

void CWorkOrderView::OnPositiveContours() { ChooseContourKind(true); }

void CWorkOrderView::ChooseContourKind(bool positive) {
  CCheckedBoxStatic* clicked = positive ? positiveBox_ : negativeBox_;
  CCheckedBoxStatic* other = positive ? negativeBox_ : positiveBox_;
  // A click on the box that is already on changes nothing, so the pair cannot end up with both
  // off. A locked batch keeps its kind.
  if (clicked->IsOn() || controller_.IsLocked()) return;
  clicked->SetOn(true);
  other->SetOn(false);
  // The controller is told last, when both boxes already show the new kind; a rebuild set off by
  // this call reads the same kind back from it.
  controller_.SetPositive(positive);
}

// ---- context menus ---------------------------------------------------------------------

UINT CWorkOrderView::ChooseContextMenu(HTREEITEM item) const {
  if (item == nullptr) return 0;
  const bool locked = controller_.IsLocked();
  // Depth 0 is the root, 1 a sheet, 2 a tile or the folder of file names, and 3 a file name. The
  // cases depend on the shape that RebuildTree and InsertSheetNode give the tree.
  switch (GetItemDepth(*tree_, item)) {
    case 0:
      return locked ? IDR_BATCH_LOCKED_MENU : IDR_BATCH_TREE_MENU;
    case 1:
      // Sheets of a positive batch get the locked menu even when the batch is not locked.
      return locked || controller_.IsPositive() ? IDR_SHEET_LOCKED_MENU : IDR_SHEET_MENU;
    case 2:
      // Item data 0 marks the folder, which can only be copied; a tile gets the same menu while
      // the batch is locked.
      return locked || tree_->GetItemData(item) == 0 ? IDR_COPY_MENU : IDR_FOOT_MENU;
    case 3:
      // The folder is recognized by its caption, so this must be the very text InsertSheetNode
      // inserted.
      return tree_->GetItemText(tree_->GetParentItem(item)) == fileNamesCaption_ ? IDR_COPY_OPEN_MENU : 0;
    default:
      return 0;
  }
}

std::unique_ptr<QMenu> CWorkOrderView::MakeContextMenu(UINT menuId) {
  auto menu = std::make_unique<QMenu>(this);
  for (const UINT command : ContextMenuCommands(menuId)) {
    // Commands without an action are left out. The menu does not take ownership of the actions it
    // is given, so they outlive it and serve the next menu.
    if (QAction* action = GetCommandAction(command)) menu->addAction(action);
  }
  AdjustContextMenu(*menu);
  return menu;
}

void CWorkOrderView::OnTreeRightClick(QPoint screenPoint) {
  // The tree's hit test expects a point relative to its viewport, while the signal gives a screen
  // point.
  const QPoint point = tree_->viewport()->mapFromGlobal(screenPoint);
  HTREEITEM item = tree_->HitTest(CPoint(point.x(), point.y()));
  if (item == nullptr) return;
  // Selecting comes before the menu is built and updated, because commands work on the selected
  // item, as GetSelectedFootCustomer does. The item stays selected even when it has no menu.
  tree_->SelectItem(item);
  const UINT menuId = ChooseContextMenu(item);
  if (menuId == 0) return;
  std::unique_ptr<QMenu> menu = MakeContextMenu(menuId);
  UpdateMenu(*menu);
  // exec returns when the menu has closed, so the local pointer keeps it alive just long enough.
  menu->exec(screenPoint);
}

// ---- dragging a sheet ------------------------------------------------------------------

void CWorkOrderView::OnBeginDrag(HTREEITEM item) {
  // The drag starts in the tree, a child window; grabbing the mouse brings the moves and the
  // release to this view, even from outside it. EndDrag gives the mouse back.
  if (drag_.Begin(*tree_, item)) grabMouse();
}

void CWorkOrderView::mouseMoveEvent(QMouseEvent* event) {
  if (drag_.IsDragging()) {
    drag_.Move(event->globalPosition().toPoint());
    return;
  }
  CBaseTabFormView::mouseMoveEvent(event);
}

void CWorkOrderView::mouseReleaseEvent(QMouseEvent* event) {
  if (drag_.IsDragging() && event->button() == Qt::LeftButton) {
    EndDrag(event->globalPosition().toPoint(), true);
    return;
  }
  releaseMouse();
  CBaseTabFormView::mouseReleaseEvent(event);
}

void CWorkOrderView::EndDrag(QPoint screenPoint, bool drop) {
  releaseMouse();
  // The drag is ended and the sheet read from its node before the target is called, since a drop
  // may change the batch and rebuild the tree, which deletes the node. RebuildTree passes drop as
  // false to abandon a drag.
  HTREEITEM item = drag_.End(drop);
  CBasePackedSheet* sheet = item != nullptr ? SheetOfNode(item) : nullptr;
  if (sheet == nullptr) return;
  // With no target under the point the sheet stays where it is. Otherwise the target's OnDrop
  // carries out the transfer and learns from the first argument which view the sheet came from.
  if (CBatchObserver* target = controller_.FindDropTarget(this, screenPoint.x(), screenPoint.y())) {
    target->OnDrop(this, sheet);
  }
}
