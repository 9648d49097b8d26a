// Tab control of the tab views: pages, activation, fitting, the tab strip.

#include "controls/pannet/TabWndCtrl.h"

#include <QPaintEvent>
#include <QSignalBlocker>
#include <QStyleOptionTabWidgetFrame>
#include <QStylePainter>
#include <QTabBar>
#include <cstdint>

#include "mfcgui/DialogUnits.h"
#include "mfcgui/QtGeometry.h"
#include "mfcgui/QtText.h"
#include "mfcgui/Window.h"

namespace {

// The display area lies this far inside the tab widget's pane frame.
constexpr int kPaneMargin = 2;

QTabBar::Shape ShapeOf(DWORD style) {
  const bool second = (style & TCS_BOTTOM) != 0;  // bottom, or right when vertical
  if (style & TCS_VERTICAL) return second ? QTabBar::RoundedEast : QTabBar::RoundedWest;
  return second ? QTabBar::RoundedSouth : QTabBar::RoundedNorth;
}

}  // namespace

CTabWndCtrl::CTabWndCtrl() : tabs_(new QTabBar(this)) {
  // The tabs speak the pages' font, the system's dialog font.
  tabs_->setFont(DialogFont());
  tabs_->setExpanding(false);
  tabs_->setDrawBase(false);
  connect(tabs_, &QTabBar::currentChanged, this, [this](int) { OnSelchange(); });
  // A click on the selected tab after its page was removed changes no
  // selection, but the platform's control had none left: show the page.
  connect(tabs_, &QTabBar::tabBarClicked, this, [this](int index) {
    if (index >= 0 && index == tabs_->currentIndex() && index < GetNumPages() && pages_[index] != current_) {
      OnSelchange();
    }
  });
}

CTabWndCtrl::~CTabWndCtrl() = default;

int CTabWndCtrl::CreateTop(QWidget* parent, DWORD add, DWORD remove) { return Create(parent, 0x54004040, add, remove); }
int CTabWndCtrl::CreateBottom(QWidget* parent, DWORD add, DWORD remove) { return Create(parent, 0x54004042, add, remove); }
int CTabWndCtrl::CreateLeft(QWidget* parent, DWORD add, DWORD remove) { return Create(parent, 0x540040C0, add, remove); }
int CTabWndCtrl::CreateRight(QWidget* parent, DWORD add, DWORD remove) { return Create(parent, 0x540040C2, add, remove); }

int CTabWndCtrl::Create(QWidget* parent, DWORD base, DWORD add, DWORD remove) {
  id_ = static_cast<UINT>(reinterpret_cast<uintptr_t>(this));
  if (parent == nullptr || created_) return 0;
  style_ = (add | base) & ~remove;
  setParent(parent);
  SetControlId(*this, id_);
  tabs_->setShape(ShapeOf(style_));
  setGeometry(0, 0, 0, 0);
  created_ = true;
  if (style_ & WS_VISIBLE) show();
  return 1;
}

std::vector<QWidget*> CTabWndCtrl::GetPages() const {
  std::vector<QWidget*> pages;
  for (const QPointer<QWidget>& page : pages_) pages.push_back(page.data());
  return pages;
}

int CTabWndCtrl::AddWnd(QWidget& page, const char* label) {
  const int index = GetNumPages();
  // The page list grows by two entries at a time.
  if (pages_.size() == pages_.capacity()) pages_.reserve(pages_.size() + 2);
  pages_.emplace_back(&page);
  const QSignalBlocker blocker(tabs_);
  tabs_->insertTab(index, ToQString(label));
  PlaceTabs();
  return index;
}

bool CTabWndCtrl::ActivateWindow(int index) {
  if (index < 0 || index >= GetNumPages()) return false;
  if (current_) current_->hide();
  current_ = pages_[static_cast<size_t>(index)];
  FitChild(current_.data());
  return true;
}

bool CTabWndCtrl::ActivateWindow(QWidget* page) {
  const int index = IndexOf(page);
  if (index < 0) return false;
  SetCurSel(index);
  return ActivateWindow(index);
}

bool CTabWndCtrl::RemoveWindow(QWidget* page) {
  const int index = IndexOf(page);
  if (index < 0) return false;
  if (index >= tabs_->count()) return false;  // no such tab to delete
  {
    const QSignalBlocker blocker(tabs_);
    tabs_->removeTab(index);
  }
  pages_.erase(pages_.begin() + index);
  PlaceTabs();
  return true;
}

void CTabWndCtrl::Resize(int cx, int cy) {
  if (!created_) return;
  MoveWindow(*this, CRect(0, 0, cx, cy), true);
  FitChild(current_.data());
}

int CTabWndCtrl::GetCurSel() const { return tabs_->currentIndex(); }

int CTabWndCtrl::SetCurSel(int index) {
  const int previous = tabs_->currentIndex();
  if (index < 0 || index >= tabs_->count()) return -1;
  const QSignalBlocker blocker(tabs_);
  tabs_->setCurrentIndex(index);
  return previous;
}

int CTabWndCtrl::GetItemCount() const { return tabs_->count(); }

int CTabWndCtrl::HitTest(const CPoint& point) const { return tabs_->tabAt(tabs_->mapFrom(this, ToQPoint(point))); }

CRect CTabWndCtrl::AdjustRect(const CRect& client) const {
  CRect display = client;
  const QSize strip = tabs_->count() > 0 ? tabs_->sizeHint() : QSize(0, 0);
  switch (tabs_->shape()) {
    case QTabBar::RoundedSouth:
      display.bottom -= strip.height();
      break;
    case QTabBar::RoundedWest:
      display.left += strip.width();
      break;
    case QTabBar::RoundedEast:
      display.right -= strip.width();
      break;
    default:
      display.top += strip.height();
      break;
  }
  display.DeflateRect(kPaneMargin, kPaneMargin);
  return display;
}

void CTabWndCtrl::FitChild(QWidget* page) {
  if (page == nullptr || page->parentWidget() == nullptr) return;
  const CRect client = GetClientRect(*this);
  if (client.Width() == 0 && client.Height() == 0) return;
  // The control lies at (0, 0) of a tab view, so its client coordinates are
  // the pages'; a control placed elsewhere (a property sheet) offsets them.
  CRect display = AdjustRect(client);
  if (page->parentWidget() == parentWidget()) display.OffsetRect(x(), y());
  MoveWindow(*page, display, true);
  page->show();
  page->raise();
}

void CTabWndCtrl::OnSelchange() { ActivateWindow(GetCurSel()); }

void CTabWndCtrl::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  PlaceTabs();
}

void CTabWndCtrl::PlaceTabs() {
  const QSize hint = tabs_->sizeHint();
  switch (tabs_->shape()) {
    case QTabBar::RoundedSouth:
      tabs_->setGeometry(0, height() - hint.height(), width(), hint.height());
      break;
    case QTabBar::RoundedWest:
      tabs_->setGeometry(0, 0, hint.width(), height());
      break;
    case QTabBar::RoundedEast:
      tabs_->setGeometry(width() - hint.width(), 0, hint.width(), height());
      break;
    default:
      tabs_->setGeometry(0, 0, width(), hint.height());
      break;
  }
}

void CTabWndCtrl::paintEvent(QPaintEvent* event) {
  QStylePainter painter(this);
  // The control paints all of itself, the strip around the tabs too: the
  // view below it erases nothing, so what a removed tab left there would
  // stay on the screen.
  painter.fillRect(event->rect(), palette().color(QPalette::Window));
  QStyleOptionTabWidgetFrame frame;
  frame.initFrom(this);
  CRect pane = AdjustRect(GetClientRect(*this));
  pane.InflateRect(kPaneMargin, kPaneMargin);
  frame.rect = ToQRect(pane);
  frame.shape = tabs_->shape();
  painter.drawPrimitive(QStyle::PE_FrameTabWidget, frame);
}

int CTabWndCtrl::IndexOf(const QWidget* page) const {
  if (page == nullptr) return -1;
  for (size_t i = 0; i < pages_.size(); ++i) {
    if (pages_[i].data() == page) return static_cast<int>(i);
  }
  return -1;
}
