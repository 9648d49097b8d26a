/*
 * Builds the viewer's three panes and carries one dropped file at a time from its extension check
 * to the filled panes. LoadDroppedFile starts a CProgramLoad and returns; its Read signal leads to
 * OnProgramRead, its Finished signal to EndLoad. The shared state is load_: while it is set a load
 * is running. OnProgramRead calls EndLoad itself where it stops early, and otherwise leaves the
 * end to Finished.
 */
#include "viewer/app/SplitterWnd3Way.h"

#include <algorithm>
#include <cctype>

#include "mfc/StringFormat.h"
#include "mfcgui/MessageBox.h"
#include "viewer/app/FileRoads.h"
#include "viewer/app/FormViews.h"
#include "viewer/app/ViewerTexts.h"
#include "viewer/app/WaitCursor.h"

namespace glimrow {

namespace {

constexpr double kViewerShare = 0.7;
// Floor for the width asked for the right column: a client 300 wide gives the viewer 210 and
// leaves 90, so 100 is asked instead.
constexpr int kTextPaneWidth = 100;

}  // namespace

CSplitterWnd3Way::CSplitterWnd3Way(QWidget* parent) : QSplitter(Qt::Horizontal, parent) {
  setObjectName("splitter");
  setChildrenCollapsible(false);
}

bool CSplitterWnd3Way::CreatePanes(QWidget* parentFrame) {
  // A set nested_ means the panes exist; a second call would add another set to the splitter.
  if (parentFrame == nullptr || nested_ != nullptr) return false;
  const QRect client = parentFrame->contentsRect();
  const int viewerWidth = static_cast<int>(kViewerShare * client.width());
  const int halfHeight = client.height() / 2;

  auto* viewer = new CMainFormView();
  addWidget(viewer);
  nested_ = new QSplitter(Qt::Vertical);
  nested_->setObjectName("nested splitter");
  nested_->setChildrenCollapsible(false);
  auto* nc = new CEditFormView();
  auto* pim = new CFagorEditFormView();
  nested_->addWidget(nc);
  nested_->addWidget(pim);
  addWidget(nested_);
  setSizes({viewerWidth, std::max(kTextPaneWidth, client.width() - viewerWidth)});
  nested_->setSizes({halfHeight, std::max(halfHeight, client.height() - halfHeight)});
  viewer->OnInitialUpdate();
  nc->OnInitialUpdate();
  pim->OnInitialUpdate();
  return true;
}

// The panes are found by position, so the order of the addWidget calls in CreatePanes must stay as
// it is.
CMainFormView* CSplitterWnd3Way::MainPane() const { return count() > 0 ? qobject_cast<CMainFormView*>(widget(0)) : nullptr; }

CEditFormView* CSplitterWnd3Way::NCPane() const {
  return nested_ != nullptr && nested_->count() > 0 ? qobject_cast<CEditFormView*>(nested_->widget(0)) : nullptr;
}

CFagorEditFormView* CSplitterWnd3Way::PIMPane() const {
  return nested_ != nullptr && nested_->count() > 1 ? qobject_cast<CFagorEditFormView*>(nested_->widget(1)) : nullptr;
}

void CSplitterWnd3Way::ClearPanes() {
  if (CEditFormView* nc = NCPane()) nc->Clear();
  if (CFagorEditFormView* pim = PIMPane()) pim->Clear();
}

void CSplitterWnd3Way::LoadDroppedFile(const CString& path) {
  if (load_ != nullptr) return;
  CWaitCursor wait;
  CString ext = GetExtension(path);
  // Taken as unsigned char because toupper is undefined for negative values, which bytes above 127
  // can be.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  const bool isNC = ext.find("NC") != CString::npos;
  if (!isNC && ext.find("PIM") == CString::npos) {
    MessageBox(this, kWrongType, kWrongTypeCaption, MB_ICONHAND);
    return;
  }
  const CMainFormView* viewer = MainPane();
  // The box is read here, once per load; without a viewer pane it counts as unchecked.
  load_ = std::make_unique<CProgramLoad>(window(), path, isNC, viewer != nullptr && viewer->IsInchConversionChecked(),
                                         pacing_);
  // The path is captured by copy, since the caller's string may be gone when the signal comes.
  connect(load_.get(), &CProgramLoad::Read, this, [this, path, isNC] { OnProgramRead(path, isNC); });
  connect(load_.get(), &CProgramLoad::Finished, this, &CSplitterWnd3Way::EndLoad);
  load_->Start();
}

void CSplitterWnd3Way::OnProgramRead(const CString& path, bool isNC) {
  // load_ stays set until EndLoad, so a drop made while the box is up is refused.
  if (!load_->WasRead()) {
    MessageBox(this, mfc::FormatString(kFileError, path.c_str()), kErrorCaption, MB_ICONHAND);
    EndLoad();
    return;
  }
  window()->setWindowTitle(QString::fromStdString(path));

  CMainFormView* viewer = MainPane();
  if (viewer == nullptr) {
    EndLoad();
    return;
  }
  viewer->ShowPoints(load_->TakePoints());
  CEditFormView* nc = NCPane();
  CFagorEditFormView* pim = PIMPane();
  if (nc == nullptr || pim == nullptr) {
    EndLoad();
    return;
  }
  // FillPanes gets no NC edit for a PIM file, so the old NC text is emptied here.
  if (!isNC) nc->Clear();
  // The texts the load made: for an NC file its lines (in inches when the
  // box is checked and the program converts) and the PIM program made from
  // the inch lines whenever the program converts; for a PIM file its lines.
  load_->FillPanes(isNC ? nc->Edit() : nullptr, pim->Edit());
}

void CSplitterWnd3Way::EndLoad() {
  if (load_ == nullptr) return;
  // The load may be in the middle of telling: it goes once the events of
  // the moment are done.
  load_->End();
  // release() empties load_ before the signal, so a slot of LoadFinished can start the next load.
  load_.release()->deleteLater();
  emit LoadFinished();
}

}  // namespace glimrow
