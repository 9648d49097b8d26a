#pragma once
// The property sheet of the platform, as a dialog: pages behind a tab
// control (CTabWndCtrl, the pages children of the sheet), and the OK,
// Cancel, Apply and (with PSH_HASHELP) Help buttons in a row below. The
// header's flags and callback are honoured as the platform did: before the
// window is made the callback sees PSCB_PRECREATE with the dialog style,
// which decides whether the sheet can be resized (WS_THICKFRAME).

#include <QDialog>
#include <QIcon>
#include <QPointer>
#include <vector>

#include "controls/pannet/TabWndCtrl.h"

inline constexpr DWORD PSH_USEHICON = 0x2;
inline constexpr DWORD PSH_NOAPPLYNOW = 0x80;
inline constexpr DWORD PSH_USECALLBACK = 0x100;
inline constexpr DWORD PSH_HASHELP = 0x200;
inline constexpr UINT PSCB_INITIALIZED = 1;
inline constexpr UINT PSCB_PRECREATE = 2;
inline constexpr UINT IDHELP = 9;
inline constexpr UINT ID_APPLY_NOW = 0x3021;

using PFNPROPSHEETCALLBACK = int (*)(QWidget* sheet, UINT message, LPARAM lParam);

struct PROPSHEETHEADER {
  DWORD dwFlags = 0;
  QIcon hIcon;
  PFNPROPSHEETCALLBACK pfnCallback = nullptr;
};

class CPropertySheet : public QDialog {
  Q_OBJECT

 public:
  CPropertySheet(const CString& caption, QWidget* parent, UINT selectPage = 0);
  ~CPropertySheet() override;

  // Adds a page. It becomes a child of the sheet's window but stays its
  // creator's: the sheet lets go of its pages when it is destroyed.
  void AddPage(QWidget* page, const CString& title);
  int GetPageCount() const { return static_cast<int>(pages_.size()); }
  // The tab control once the window exists; null before.
  CTabWndCtrl* GetTabControl() { return created_ ? &tabCtrl_ : nullptr; }
  QWidget* GetDlgItem(UINT id) const;
  // The style the sheet's window was made with.
  DWORD GetTemplateStyle() const { return templateStyle_; }

  // Makes the window, initialises it and runs it modally; the dialog's result.
  virtual int DoModal();
  // The framework's callback that a custom callback calls first.
  static int StandardCallback(QWidget* sheet, UINT message, LPARAM lParam);

  PROPSHEETHEADER m_psh;

 protected:
  virtual bool OnInitDialog();
  virtual void OnSize(int cx, int cy);
  void resizeEvent(QResizeEvent* event) override;

 private:
  void CreateSheetWindow();

  struct Page {
    QPointer<QWidget> page;
    CString title;
  };
  std::vector<Page> pages_;
  UINT startPage_;
  CTabWndCtrl tabCtrl_;
  DWORD templateStyle_ = 0;
  bool created_ = false;
};
