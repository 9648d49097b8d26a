// The main sheet: hidden dialog buttons, resizing.

#include "controls/pannet/BaseMainSheet.h"

#include <QPushButton>
#include <map>

#include "mfcgui/StringTable.h"
#include "mfcgui/Window.h"

// Runs a property sheet whose standard buttons are hidden and which may be resizable. DoModal
// installs the callback that adds the sizing styles before the window exists. OnInitDialog then
// hides the buttons, shrinks the sheet and records its client size, and OnSize spreads each later
// difference from that size over the children.
CBaseMainSheet::CBaseMainSheet(UINT captionId, QWidget* parent)
    : CPropertySheet(CStringTable::Load(captionId), parent, 0) {}

CBaseMainSheet::CBaseMainSheet(const char* caption, QWidget* parent)
    : CPropertySheet(caption == nullptr ? CString() : CString(caption), parent, 0) {}

int CBaseMainSheet::DoModal() {
  if (resizable_) {
    m_psh.dwFlags |= PSH_USECALLBACK;
    m_psh.pfnCallback = &CBaseMainSheet::DoModalCallback;
  }
  return CPropertySheet::DoModal();
}

int CBaseMainSheet::DoModalCallback(QWidget* sheet, UINT message, LPARAM lParam) {
  const int result = StandardCallback(sheet, message, lParam);
  if (message == PSCB_PRECREATE && lParam != 0) {
    // A resizable popup with caption, system menu and sizing frame.
    *reinterpret_cast<DWORD*>(lParam) |= 0x90CC0144;
  }
  return result;
}

void CBaseMainSheet::InstallPages() {
  m_psh.hIcon = m_icon;
  m_psh.dwFlags |= PSH_USEHICON | PSH_NOAPPLYNOW;
  m_psh.dwFlags &= ~PSH_HASHELP;
}

bool CBaseMainSheet::OnInitDialog() {
  const bool result = CPropertySheet::OnInitDialog();
  int height = -1;
  for (UINT id : {IDOK, IDCANCEL, IDHELP}) {
    QWidget* button = GetDlgItem(id);
    if (button == nullptr) continue;
    button->hide();
    // Only the first button found gives the height, so the sheet shrinks by one button height
    // however many are hidden.
    if (height < 0) height = button->height();
  }
  if (height > 0) resize(width(), this->height() - height);
  // Recorded after the shrinking, so the minimum and the base for OnSize leave out the hidden
  // buttons. Clearing initialising_ comes last, because until then OnSize ignores size changes.
  if (resizable_) {
    minimumWidth_ = width();
    minimumHeight_ = this->height();
    setMinimumSize(minimumWidth_, minimumHeight_);
    client_ = GetClientRect(*this);
    initialising_ = false;
  }
  return result;
}

void CBaseMainSheet::OnSize(int cx, int cy) {
  if (!resizable_ || initialising_) return;
  CTabWndCtrl* tabs = GetTabControl();
  if (tabs == nullptr) return;
  // Differences from the last handled size: going from 500 x 400 to 550 x 380 gives dx 50 and dy
  // -20.
  const int dx = cx - client_.Width();
  const int dy = cy - client_.Height();
  client_ = CRect(0, 0, cx, cy);
  // One batch: every new place is computed from the places before it; the
  // buttons move, every other child (tab control and pages) grows.
  std::map<QWidget*, CRect> places;
  CRect grown = GetRectInParent(*tabs);
  grown.right += dx;
  grown.bottom += dy;
  places[tabs] = grown;
  for (QObject* object : children()) {
    auto* child = qobject_cast<QWidget*>(object);
    if (child == nullptr || child->isWindow()) continue;
    CRect place = GetRectInParent(*child);
    if (qobject_cast<QPushButton*>(child) != nullptr) {
      place.OffsetRect(dx, dy);
    } else {
      place.right += dx;
      place.bottom += dy;
    }
    places[child] = place;
  }
  // Nothing moves before this loop, so a tab control met again among the children gets the same
  // rectangle, not a second growth.
  for (const auto& [child, place] : places) MoveWindow(*child, place, false);
}
