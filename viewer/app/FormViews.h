#pragma once
// The viewer's three panes, built in code; each control's id is its object
// name.
//
// CBaseFormView: a white form without scroll bars whose controls show the
// string of their id as tooltip (id 0: none). Its own template (101) holds
// no control and nothing shows it. Create makes it a visible child of the
// parent; every resize calls Resize with the new size.
//
// CEditFormView (the NC pane): the text (1007), the Save button (1004,
// bitmap 312 and "Save") and the pane caption (1005, "NC File"). Save with
// text in the edit offers an ".nc" file; SetLines shows lines.
// CFagorEditFormView (the PIM pane, "PIM File"): SetLines shows the PIM
// program of NC lines, ShowLines shows lines as they are; Save offers the
// next free "<number>.pim" in "C:\GCODE\PIM\".
//
// CMainFormView (the viewer pane): the GL static (1000) with the tool-path
// handlers, the hint text, the close button (1001, bitmap 311), the check
// box "Convert NC to Inches On Load" (1003, checked), the slider (1009) and
// the zoom control (1010). Close empties the viewer and the frame's text
// panes.

#include <QWidget>

#include <memory>

#include "engine/nctext/BlockTextArray.h"
#include "mfc/MfcTypes.h"

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QSlider;
class QSpinBox;

namespace foldane {
class CBitmapButtonAuto;
class CBitmapButtonWithText;
}  // namespace foldane

namespace glimrow {

class COGLStatic;
class CSmartPOINT3DArray;
class CToolPathPane;

class CBaseFormView : public QWidget {
  Q_OBJECT

 public:
  explicit CBaseFormView(unsigned templateId = 101, QWidget* parent = nullptr);

  // A visible child of the parent (empty rectangle); true.
  virtual bool Create(QWidget* parent);
  // The form's new client size; nothing in the base.
  virtual void Resize(int width, int height);
  // Once: the base steps (white, no scroll bars, tooltips of the controls by
  // id), then the pane's own; later calls return at once.
  void OnInitialUpdate();

  unsigned TemplateId() const { return templateId_; }
  bool IsInitialised() const { return initialised_; }

 protected:
  // The pane's own steps of the first OnInitialUpdate.
  virtual void InitialUpdate() {}
  // Names the control by its id and gives it the string of its id as tooltip.
  void SetControlId(QWidget* control, unsigned id);
  void resizeEvent(QResizeEvent* event) override;

 private:
  unsigned templateId_;
  bool initialised_ = false;
};

class CEditFormView : public CBaseFormView {
  Q_OBJECT

 public:
  explicit CEditFormView(QWidget* parent = nullptr, const char* caption = "NC File");

  void Resize(int width, int height) override;
  // Offers the text's file and writes it there.
  virtual void Save(const CString& text);
  // Shows the lines in the edit control.
  virtual void SetLines(const CBlockTextArray& lines);

  // The text shown (as the edit control holds it) and emptying it.
  CString GetText() const;
  void Clear();
  void OnSave();

  QPlainTextEdit* Edit() const { return edit_; }
  foldane::CBitmapButtonWithText* SaveButton() const { return save_; }
  QLabel* Caption() const { return caption_; }

 protected:
  void InitialUpdate() override;
  void ShowText(const CString& text);

 private:
  QPlainTextEdit* edit_;
  foldane::CBitmapButtonWithText* save_;
  QLabel* caption_;
  CString captionText_;
};

class CFagorEditFormView : public CEditFormView {
  Q_OBJECT

 public:
  explicit CFagorEditFormView(QWidget* parent = nullptr);

  // Offers "<next free number>.pim" in the PIM folder.
  void Save(const CString& text) override;
  // Shows the PIM program of the NC lines.
  void SetLines(const CBlockTextArray& lines) override;
  // Shows the lines as they are.
  void ShowLines(const CBlockTextArray& lines);
};

class CMainFormView : public CBaseFormView {
  Q_OBJECT

 public:
  explicit CMainFormView(QWidget* parent = nullptr);

  void Resize(int width, int height) override;
  bool IsInchConversionChecked() const;
  // The viewer shows the points of the lines (read in inches).
  void ShowNCPoints(const CBlockTextArray& lines);
  // The viewer shows the points (in inches; null counts as none).
  void ShowPoints(std::unique_ptr<CSmartPOINT3DArray> points);
  // Close file: an empty point array, then the frame's text panes emptied.
  void OnCloseFile();

  // Null where no GL widget can be shown (mfcgui/GLWidgetSupport.h): the
  // pane's picture control is then a note that the path cannot be drawn.
  COGLStatic* GLStatic() const { return glStatic_; }
  // The control 1000: the GL static, or the note in its place.
  QWidget* Picture() const { return picture_; }
  QSlider* Slider() const { return slider_; }
  QSpinBox* Zoom() const { return zoom_; }
  QCheckBox* InchBox() const { return inches_; }
  foldane::CBitmapButtonAuto* CloseButton() const { return close_; }
  CToolPathPane* ToolPath() const { return toolPath_; }

 protected:
  void InitialUpdate() override;

 private:
  COGLStatic* glStatic_;
  QWidget* picture_;
  QLabel* hint_;
  foldane::CBitmapButtonAuto* close_;
  QCheckBox* inches_;
  QSlider* slider_;
  QLabel* zoomLabel_;
  QSpinBox* zoom_;
  CToolPathPane* toolPath_;
  int zoomValue_ = 0;
};

}  // namespace glimrow
