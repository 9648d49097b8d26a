// Dialog bars with images from a folder.

#include "controls/pannet/DialogBarEx.h"

CDialogBarEx::CDialogBarEx(const char* imageFolder) { SetImageFolder(imageFolder); }

CDialogBarEx::~CDialogBarEx() = default;

// The result of OnBarCreated is passed on unchanged, so a derived bar that answers 0 there looks
// to the caller like a bar that could not be made.
int CDialogBarEx::Create(QWidget* parent, UINT barStyle) {
  if (!CDialogBar::Create(parent, GetTemplateId(), barStyle, AFX_IDW_DIALOGBAR)) return 0;
  return OnBarCreated();
}

// Nothing is put between the parts: "images/" and "a.bmp" give "images/a.bmp". A null name gives
// the folder text alone.
CString CDialogBarEx::Join(const char* fileName) const { return imageFolder_ + (fileName != nullptr ? fileName : ""); }

CButton* CDialogBarEx::SetupButton(CButton& button, const char* fileName) {
  // A new CBitmapEx for each call, because one that already holds a picture refuses another load.
  CBitmapEx image(RGB(255, 255, 255));
  return image.SetupButton(button, Join(fileName).c_str());
}

CStatic* CDialogBarEx::SetupStatic(CStatic& control, const char* fileName) {
  CBitmapEx image(RGB(255, 255, 255));
  return image.SetupStatic(control, Join(fileName).c_str());
}

CSimpleBitmapButton* CDialogBarEx::SetupButton(CSimpleBitmapButton& button, const char* fileName) {
  return button.SetBitmap(Join(fileName).c_str()) ? &button : nullptr;
}

CBitmapButtonEx* CDialogBarEx::SetupButton(CBitmapButtonEx& button, const char* normal, const char* selected,
                                           const char* focused) {
  // The empty string stands for the disabled image; the other names always get the folder in
  // front. The sizing below has to wait until the normal image is loaded.
  if (!button.LoadBitmaps(Join(normal), Join(selected), Join(focused), CString())) return nullptr;
  button.SizeToContent();
  return &button;
}

int CDialogBarEx::ToolTipHandler(UINT /*id*/, NMTTDISPINFO* request, LRESULT* /*result*/) {
  return AnswerToolTipByControlId(request);
}

CString CDialogBarEx::ToolTipTextAt(const QPoint& point) {
  // The handler uses neither its id nor its result argument, so 0 and null will do.
  return ControlToolTipText(*this, point, [this](NMTTDISPINFO* request) { return ToolTipHandler(0, request, nullptr); });
}

bool CDialogBarEx::event(QEvent* event) {
  // A tooltip event dealt with here must not reach the base class as well.
  if (HandleToolTipEvent(*this, event, [this](const QPoint& point) { return ToolTipTextAt(point); })) return true;
  return CDialogBar::event(event);
}
