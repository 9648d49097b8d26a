// The property sheet: window creation, buttons, pages.

#include "controls/pannet/PropertySheet.h"

#include <QPushButton>
#include <QResizeEvent>
#include <algorithm>

#include "mfcgui/QtText.h"
#include "mfcgui/Window.h"

namespace {

constexpr int kMargin = 7;
constexpr int kButtonWidth = 75;
constexpr int kButtonGap = 6;

}  // namespace

CPropertySheet::CPropertySheet(const CString& caption, QWidget* parent, UINT selectPage)
    : QDialog(parent), startPage_(selectPage) {
  setWindowTitle(ToQString(caption));
}

CPropertySheet::~CPropertySheet() {
  // Qt deletes a widget's children with it, so pages still parented to the sheet are detached
  // first. A page its creator has already deleted reads as null through the QPointer and is
  // skipped.
  for (const Page& page : pages_) {
    if (page.page && page.page->parentWidget() == this) page.page->setParent(nullptr);
  }
}

void CPropertySheet::AddPage(QWidget* page, const CString& title) {
  if (page == nullptr) return;
  pages_.push_back({page, title});
  // Before the window exists a page is only listed, and CreateSheetWindow adopts it later.
  // Afterwards it has to join the tab control here, because that loop does not run again.
  if (created_) {
    page->setParent(this);
    tabCtrl_.AddWnd(*page, title.c_str());
  }
}

QWidget* CPropertySheet::GetDlgItem(UINT id) const { return FindControl(*this, id); }

int CPropertySheet::StandardCallback(QWidget* /*sheet*/, UINT /*message*/, LPARAM /*lParam*/) { return 0; }

void CPropertySheet::CreateSheetWindow() {
  templateStyle_ = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_3DLOOK;
  if ((m_psh.dwFlags & PSH_USECALLBACK) && m_psh.pfnCallback != nullptr) {
    // The callback gets the address of templateStyle_ and may change the style in place. DoModal
    // later reads WS_THICKFRAME from it to decide whether the size is fixed.
    m_psh.pfnCallback(nullptr, PSCB_PRECREATE, reinterpret_cast<LPARAM>(&templateStyle_));
  }
  if ((m_psh.dwFlags & PSH_USEHICON) && !m_psh.hIcon.isNull()) setWindowIcon(m_psh.hIcon);

  // The tab control around the largest page, the buttons in a row below it.
  tabCtrl_.CreateTop(this);
  QSize pageSize(0, 0);
  for (const Page& page : pages_) {
    page.page->setParent(this);
    page.page->hide();
    tabCtrl_.AddWnd(*page.page, page.title.c_str());
    // A page that was never given a usable size counts with its size hint. Width and height grow
    // separately: pages of 300x100 and 200x250 give 300x250.
    const QSize size = page.page->size().isEmpty() ? page.page->sizeHint() : page.page->size();
    pageSize = pageSize.expandedTo(size);
  }
  // A trial rectangle measures what the tabs and borders take up. If 1000 pixels leave a pane 992
  // wide, the control is made 8 pixels wider than the largest page.
  const CRect pane = tabCtrl_.AdjustRect(CRect(0, 0, 1000, 1000));
  const int tabWidth = pageSize.width() + (1000 - pane.Width());
  const int tabHeight = pageSize.height() + (1000 - pane.Height());
  tabCtrl_.setGeometry(kMargin, kMargin, tabWidth, tabHeight);

  struct ButtonSpec {
    UINT id;
    const char* text;
    bool shown;
  };
  const ButtonSpec buttons[] = {{IDOK, "OK", true},
                                {IDCANCEL, "Cancel", true},
                                {ID_APPLY_NOW, "&Apply", !(m_psh.dwFlags & PSH_NOAPPLYNOW)},
                                {IDHELP, "Help", (m_psh.dwFlags & PSH_HASHELP) != 0}};
  std::vector<QPushButton*> row;
  for (const ButtonSpec& spec : buttons) {
    if (!spec.shown) continue;
    auto* button = new QPushButton(QString::fromLatin1(spec.text), this);  // owned by the sheet
    // GetDlgItem finds the buttons by this id.
    SetControlId(*button, spec.id);
    if (spec.id == IDOK) connect(button, &QPushButton::clicked, this, &QDialog::accept);
    if (spec.id == IDCANCEL) connect(button, &QPushButton::clicked, this, &QDialog::reject);
    if (spec.id == ID_APPLY_NOW) button->setEnabled(false);
    row.push_back(button);
  }
  const int buttonHeight = row.empty() ? 0 : row.front()->sizeHint().height();
  const int width = kMargin + tabWidth + kMargin;
  // Right-aligns the row. Three buttons in a width of 400 start at 400 - 7 - 3 * 81 + 6 = 156, and
  // the last one ends at 393, which leaves the margin of 7. The added gap makes up for the one
  // counted after the last button.
  int x = width - kMargin - static_cast<int>(row.size()) * (kButtonWidth + kButtonGap) + kButtonGap;
  const int y = kMargin + tabHeight + kMargin;
  for (QPushButton* button : row) {
    button->setGeometry(x, y, kButtonWidth, buttonHeight);
    x += kButtonWidth + kButtonGap;
  }
  resize(width, y + buttonHeight + kMargin);
  created_ = true;
  // A start page past the end falls back to the last one: 5 with three pages gives index 2. The
  // page count is checked before the subtraction, since 0 - 1 would wrap around in size_t.
  const int start = static_cast<int>(std::min<size_t>(startPage_, pages_.empty() ? 0 : pages_.size() - 1));
  if (!pages_.empty()) tabCtrl_.ActivateWindow(pages_[static_cast<size_t>(start)].page.data());
}

int CPropertySheet::DoModal() {
  // The window is made once, so a second run reuses it with its pages and buttons, while
  // OnInitDialog runs every time.
  if (!created_) CreateSheetWindow();
  OnInitDialog();
  // The size is fixed only after OnInitDialog, so an override can still resize the sheet.
  if (!(templateStyle_ & WS_THICKFRAME)) setFixedSize(size());
  if ((m_psh.dwFlags & PSH_USECALLBACK) && m_psh.pfnCallback != nullptr) m_psh.pfnCallback(this, PSCB_INITIALIZED, 0);
  return exec();
}

bool CPropertySheet::OnInitDialog() { return true; }

void CPropertySheet::OnSize(int /*cx*/, int /*cy*/) {}

void CPropertySheet::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  OnSize(event->size().width(), event->size().height());
}
