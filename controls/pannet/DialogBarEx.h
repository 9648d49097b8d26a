#pragma once
// A dialog bar whose buttons and statics take their images from files of
// one folder: the helpers join the folder (which carries its own trailing
// separator) and a file name by plain concatenation. Its tooltips name the
// strings numbered like its controls. A derived bar names its template and
// sets its controls up in OnBarCreated.

#include "controls/pannet/Bitmaps.h"
#include "mfcgui/ControlBars.h"
#include "mfcgui/ToolTips.h"

class CDialogBarEx : public CDialogBar {
  Q_OBJECT

 public:
  explicit CDialogBarEx(const char* imageFolder);
  ~CDialogBarEx() override;

  void SetImageFolder(const char* imageFolder) { imageFolder_ = imageFolder != nullptr ? imageFolder : ""; }
  const CString& GetImageFolder() const { return imageFolder_; }

  // Makes the bar from GetTemplateId's template with the bar style and id
  // AFX_IDW_DIALOGBAR and answers OnBarCreated; 0 when the bar cannot be
  // made.
  int Create(QWidget* parent, UINT barStyle);

  virtual int OnBarCreated() = 0;
  virtual UINT GetTemplateId() const = 0;

  int ToolTipHandler(UINT id, NMTTDISPINFO* request, LRESULT* result);
  CString ToolTipTextAt(const QPoint& point);

 protected:
  // The image file's bitmap (background white) on a button, sized to it,
  // or on a static; null when the file does not load.
  CButton* SetupButton(CButton& button, const char* fileName);
  CStatic* SetupStatic(CStatic& control, const char* fileName);
  // The file as the simple button's bitmap; null when it does not load.
  CSimpleBitmapButton* SetupButton(CSimpleBitmapButton& button, const char* fileName);
  // The normal, selected and focused images of the button (no disabled
  // one), the button sized to the normal image; null when that does not
  // load.
  CBitmapButtonEx* SetupButton(CBitmapButtonEx& button, const char* normal, const char* selected, const char* focused);

  bool event(QEvent* event) override;

 private:
  CString Join(const char* fileName) const;

  CString imageFolder_;
};
