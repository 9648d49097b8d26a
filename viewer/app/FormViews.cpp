/*
 * Implements the viewer's form panes: a base that handles setup and layout, an editor with a Save
 * button, its PIM variant, and the main form with picture, slider and zoom. Constructors create
 * and connect the controls, OnInitialUpdate finishes them once, and later size changes go through
 * Resize. Program lines reach an editor as joined text, while the main form hands lines, points
 * and zoom steps to its tool path pane. Closing the file there also clears the panes of the
 * enclosing splitter.
 */
#include "viewer/app/FormViews.h"

#include <QCheckBox>
#include <QLabel>
#include <QPalette>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QSlider>
#include <QSpinBox>

#include <algorithm>
#include <limits>
#include <utility>

#include "foldane/BitmapButtonAuto.h"
#include "mfcgui/GLWidgetSupport.h"
#include "viewer/app/FileRoads.h"
#include "viewer/app/SplitterWnd3Way.h"
#include "viewer/app/ViewerTexts.h"
#include "viewer/app/WaitCursor.h"
#include "viewer/nc/PimNumber.h"
#include "viewer/nc/ViewerConversion.h"
#include "viewer/pane/OGLStatic.h"
#include "viewer/pane/ToolPathPane.h"

namespace glimrow {

namespace {

// The Save button's caption: 4 pixels right of the bitmap, one pixel lower.
constexpr int kSaveCaptionGap = 4;
constexpr int kSaveCaptionOffset = 1;
constexpr int kCaptionRightOfSave = 32;
constexpr int kCloseRightMargin = 2;
constexpr int kSliderRightMargin = 10;

}  // namespace

// --- CBaseFormView ---

CBaseFormView::CBaseFormView(unsigned templateId, QWidget* parent) : QWidget(parent), templateId_(templateId) {
  setObjectName(QString::number(templateId));
  // The form's own font, as a dialog template names one: its controls
  // measure their captions in it.
  QFont own = font();
  // Setting family and size to their present values looks idle, but it marks them as set on this
  // widget, so a later change of the parent's font does not replace them.
  own.setFamily(own.family());
  own.setPointSizeF(own.pointSizeF());
  setFont(own);
}

// Changing the parent hides a widget, so show() has to come after it. The empty geometry lasts
// until the form is given a size.
bool CBaseFormView::Create(QWidget* parent) {
  setParent(parent);
  setGeometry(QRect());
  show();
  return true;
}

void CBaseFormView::Resize(int, int) {}

// Runs the derived form's setup once; later calls return at the flag. This cannot be done in the
// base constructor, where the derived part does not exist yet. The closing Resize lays the
// controls out again, since setup may have changed them after an earlier resize event.
void CBaseFormView::OnInitialUpdate() {
  if (initialised_) return;
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);
  // A child widget does not paint its Window colour unless this is set.
  setAutoFillBackground(true);
  InitialUpdate();
  initialised_ = true;
  Resize(width(), height());
}

// The id becomes the object name, by which a control can be looked up, and also selects the tool
// tip text. Controls with id 0 are named "0" and get no tip.
void CBaseFormView::SetControlId(QWidget* control, unsigned id) {
  control->setObjectName(QString::number(id));
  if (id == 0) return;
  const CString tip = CStringTable::Load(id);
  if (!tip.empty()) control->setToolTip(QString::fromStdString(tip));
}

void CBaseFormView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Resize(event->size().width(), event->size().height());
}

// --- CEditFormView ---

CEditFormView::CEditFormView(QWidget* parent, const char* caption)
    : CBaseFormView(IDD_EDIT_FORM, parent),
      edit_(new QPlainTextEdit(this)),
      save_(new foldane::CBitmapButtonWithText(this, kSaveCaptionGap, kSaveCaptionOffset)),
      caption_(new QLabel(this)),
      captionText_(caption) {
  SetControlId(edit_, IDC_EDIT);
  SetControlId(save_, IDC_SAVE);
  SetControlId(caption_, IDC_CAPTION);
  edit_->setLineWrapMode(QPlainTextEdit::NoWrap);
  save_->move(2, 2);
  caption_->setGeometry(120, 8, 120, 18);
  edit_->move(0, 34);
  connect(save_, &QPushButton::clicked, this, &CEditFormView::OnSave);
}

void CEditFormView::InitialUpdate() {
  save_->SetupWithText(IDB_SAVE, kSave);
  caption_->setText(QString::fromStdString(captionText_));
}

void CEditFormView::Resize(int width, int height) {
  // The edit's corner stays fixed and its size takes the rest of the form. A form 20 high would
  // give 20 - 34 = -14, which is raised to 0.
  const QPoint topLeft = edit_->pos();
  edit_->resize(std::max(0, width - topLeft.x()), std::max(0, height - topLeft.y()));
  // QRect::right() is the last column inside the button, hence the + 1: a button at 2 and 60 wide
  // has right() 61, which puts the caption at 94. Working from the button's geometry lets the
  // caption follow its width.
  caption_->move(save_->geometry().right() + 1 + kCaptionRightOfSave, caption_->y());
}

CString CEditFormView::GetText() const { return edit_->toPlainText().toStdString(); }

void CEditFormView::Clear() { edit_->clear(); }

// The text comes from the edit control, so changes typed by the user are saved too. An empty edit
// opens no dialog.
void CEditFormView::OnSave() {
  const CString text = GetText();
  if (!text.empty()) Save(text);
}

void CEditFormView::Save(const CString& text) {
  const CString path = SaveFileDialog(this, BuildFileFilter("nc", "nc"), CString(), CString());
  // An empty path means the dialog was cancelled. The result of the write is not needed here,
  // because WriteTextFile shows its own message on failure.
  if (!path.empty()) WriteTextFile(path, text, this);
}

void CEditFormView::ShowText(const CString& text) { edit_->setPlainText(QString::fromStdString(text)); }

void CEditFormView::SetLines(const CBlockTextArray& lines) { ShowText(JoinLines(lines)); }

// --- CFagorEditFormView ---

CFagorEditFormView::CFagorEditFormView(QWidget* parent) : CEditFormView(parent, kPIMCaption) {}

void CFagorEditFormView::Save(const CString& text) {
  CString number = "000001";
  FindNextPIMNumber(kPIMFolder, number);  // on failure the number stays 000001
  // The number becomes the suggested file name, "000001.pim" for instance, which the user may
  // still change in the dialog.
  const CString path = SaveFileDialog(this, BuildFileFilter("pim", "pim"), number + ".pim", kPIMFolder);
  if (!path.empty()) WriteTextFile(path, text, this);
}

// The conversion fills a separate block and leaves the caller's lines as they are. The edit then
// holds the converted program, and that is the text a later save writes.
void CFagorEditFormView::SetLines(const CBlockTextArray& lines) {
  CBlockTextArray program;
  ConvertLinesToPIM(lines, program);
  ShowText(JoinLines(program));
}

// Unlike SetLines, this shows the lines without converting them.
void CFagorEditFormView::ShowLines(const CBlockTextArray& lines) { ShowText(JoinLines(lines)); }

// --- CMainFormView ---

namespace {

// What stands in the GL static's place where no GL widget can be shown.
QLabel* NoPictureNote(QWidget* parent) {
  auto* note = new QLabel(QString::fromUtf8(kNoGLPicture), parent);
  note->setAlignment(Qt::AlignCenter);
  note->setWordWrap(true);
  return note;
}

}  // namespace

// The initializer of picture_ reads glStatic_, so glStatic_ must be declared first in the class.
// Layout code uses picture_, which is the GL widget or the note, and so needs no case for a
// missing GL; glStatic_ itself may be null, and is passed on like that to the tool path pane.
CMainFormView::CMainFormView(QWidget* parent)
    : CBaseFormView(IDD_MAIN_FORM, parent),
      glStatic_(CanShowGLWidgets(COGLStatic::SurfaceFormat()) ? new COGLStatic(this) : nullptr),
      picture_(glStatic_ != nullptr ? static_cast<QWidget*>(glStatic_) : NoPictureNote(this)),
      hint_(new QLabel(QString::fromUtf8(kDragHint), this)),
      close_(new foldane::CBitmapButtonAuto(this)),
      inches_(new QCheckBox(QString::fromUtf8(kConvertInches), this)),
      slider_(new QSlider(Qt::Horizontal, this)),
      zoomLabel_(new QLabel(QString::fromUtf8(kZoom), this)),
      zoom_(new QSpinBox(this)),
      toolPath_(nullptr) {
  SetControlId(picture_, IDC_GL_STATIC);
  SetControlId(hint_, 0);
  SetControlId(close_, IDC_CLOSE_FILE);
  SetControlId(inches_, IDC_CONVERT_INCHES);
  SetControlId(slider_, IDC_SLIDER);
  SetControlId(zoomLabel_, 0);
  SetControlId(zoom_, IDC_ZOOM);

  hint_->setGeometry(6, 6, 230, 18);
  inches_->move(244, 4);
  // The caption's width decides where the zoom controls go: if right() is 400, the label starts at
  // 416 and ends at 451, and the arrows start at 453.
  inches_->adjustSize();
  zoomLabel_->setGeometry(inches_->geometry().right() + 16, 6, 36, 18);
  // An up-down control: only its arrows show; each step is one change.
  zoom_->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  zoom_->setGeometry(zoomLabel_->geometry().right() + 2, 2, 20, 24);
  zoom_->setWrapping(false);
  close_->move(400, 2);
  slider_->setGeometry(5, 30, 300, 24);
  slider_->setTickPosition(QSlider::TicksBelow);
  picture_->move(0, 58);
  // The pane is given the slider, so it is created after it, and before the zoom connection that
  // calls it.
  toolPath_ = new CToolPathPane(this, glStatic_, slider_);
  // The spin box reports its absolute value, but the pane wants steps, so the last value is
  // remembered: going from 3 to 4 sends 1, then from 4 to 2 sends -2.
  connect(zoom_, &QSpinBox::valueChanged, this, [this](int value) {
    const int change = value - zoomValue_;
    zoomValue_ = value;
    if (change != 0) toolPath_->OnZoomDeltaPos(change);
  });
  connect(close_, &QPushButton::clicked, this, &CMainFormView::OnCloseFile);
}

void CMainFormView::InitialUpdate() {
  close_->Setup(IDB_CLOSE, true);
  inches_->setChecked(true);
  toolPath_->ShowPoints(nullptr);
}

void CMainFormView::Resize(int width, int height) {
  const QPoint glTopLeft = picture_->pos();
  picture_->resize(std::max(0, width - glTopLeft.x()), std::max(0, height - glTopLeft.y()));
  // The button keeps its height on the form and follows the right edge: in a form 600 wide, a
  // button 24 wide stands at 600 - 2 - 24 = 574.
  close_->move(width - kCloseRightMargin - close_->width(), close_->y());
  // The slider grows between its fixed left edge at 5 and the right margin, so a width of 600
  // gives it 585.
  slider_->resize(std::max(0, width - slider_->x() - kSliderRightMargin), slider_->height());
}

bool CMainFormView::IsInchConversionChecked() const { return inches_->isChecked(); }

void CMainFormView::ShowNCPoints(const CBlockTextArray& lines) { toolPath_->ShowNCPoints(lines); }

// Ownership of the points passes on to the tool path pane.
void CMainFormView::ShowPoints(std::unique_ptr<CSmartPOINT3DArray> points) { toolPath_->ShowPoints(std::move(points)); }

void CMainFormView::OnCloseFile() {
  CWaitCursor wait;
  toolPath_->ShowPoints(nullptr);
  // The splitter need not be the direct parent, so the search climbs until it meets the nearest
  // one and stops there. In a form without such an ancestor only its own tool path is reset.
  for (QWidget* up = parentWidget(); up != nullptr; up = up->parentWidget()) {
    if (auto* splitter = qobject_cast<CSplitterWnd3Way*>(up)) {
      splitter->ClearPanes();
      break;
    }
  }
}

}  // namespace glimrow
