#pragma once
// Control bars: bars a window lays along its edges (a tool bar of command
// buttons, a dialog bar built from a dialog template), known by their ids
// (AFX_IDW_CONTROLBAR_FIRST..LAST) and placed by RepositionBars, which hands
// the rest of the client area back.
//
// A tool bar template (kept in code like the dialog templates) lists the
// buttons' commands from the left, 0 for a separator; the bitmap resource of
// the same id holds the buttons' images side by side, one per button. A
// clicked button sends its command to the nearest window above the bar that
// is a command target; the button's tooltip is the string of its command
// (the part after a '\n' when there is one).

#include <QToolBar>
#include <QWidget>
#include <span>

#include "mfc/Geometry.h"
#include "mfcgui/CmdTarget.h"
#include "mfcgui/CodeResources.h"
#include "mfcgui/Gdi.h"
#include "mfcgui/WindowStyles.h"

// Bar styles.
inline constexpr DWORD CBRS_TOOLTIPS = 0x0010;
inline constexpr DWORD CBRS_FLYBY = 0x0020;
inline constexpr DWORD CBRS_BORDER_LEFT = 0x0100;
inline constexpr DWORD CBRS_BORDER_TOP = 0x0200;
inline constexpr DWORD CBRS_BORDER_RIGHT = 0x0400;
inline constexpr DWORD CBRS_BORDER_BOTTOM = 0x0800;
inline constexpr DWORD CBRS_ALIGN_LEFT = 0x1000;
inline constexpr DWORD CBRS_ALIGN_TOP = 0x2000;
inline constexpr DWORD CBRS_ALIGN_RIGHT = 0x4000;
inline constexpr DWORD CBRS_ALIGN_BOTTOM = 0x8000;
inline constexpr DWORD CBRS_ALIGN_ANY = 0xF000;
inline constexpr DWORD CBRS_TOP = CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM;
inline constexpr DWORD CBRS_BOTTOM = CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP;
inline constexpr DWORD CBRS_LEFT = CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT;
inline constexpr DWORD CBRS_RIGHT = CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT;

struct ToolBarTemplate {
  UINT id;
  int buttonWidth;
  int buttonHeight;
  std::span<const UINT> commands;  // 0: a separator
};

using CToolBarTemplates = CCodeResources<ToolBarTemplate>;
using CToolBarTemplateRegistration = CCodeResourceRegistration<ToolBarTemplate>;
extern template class CCodeResources<ToolBarTemplate>;

// What every control bar answers about itself.
class CControlBar {
 public:
  virtual ~CControlBar() = default;
  DWORD GetBarStyle() const { return barStyle_; }
  void SetBarStyle(DWORD style) { barStyle_ = style; }
  // The size the bar takes along its edge (the other side is stretched).
  virtual CSize CalcFixedLayout() const = 0;

 private:
  DWORD barStyle_ = 0;
};

class CToolBar : public QToolBar, public CControlBar {
  Q_OBJECT

 public:
  explicit CToolBar(QWidget* parent = nullptr);

  // Makes the bar a child of the parent with the bar style (the CBRS_ bits
  // of the style) and the id; false without a parent. WS_VISIBLE shows it.
  bool Create(QWidget* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT id = AFX_IDW_TOOLBAR);
  // Replaces the buttons with those of the tool bar template and the images
  // of its bitmap; false (buttons unchanged) when either is missing.
  bool LoadToolBar(UINT id);

  // Updates every button with the target; without an update handler, with
  // disableIfNoHandler, a button is enabled exactly when the target handles
  // its command.
  void OnUpdateCmdUI(CCmdTarget* target, bool disableIfNoHandler);

  // The index of the button (separators count) of a command; -1 when none.
  int CommandToIndex(UINT id) const;
  // The button at an index; null when none.
  QAction* GetButton(int index) const;
  int GetCount() const;

  CSize CalcFixedLayout() const override;

 private:
  void SendCommand(UINT id);
};

class CDialogBar : public QWidget, public CControlBar {
  Q_OBJECT

 public:
  CDialogBar();

  // Makes the bar a child of the parent from the dialog template, with the
  // bar style (WS_VISIBLE shows it) and the id; false when the template is
  // unknown or there is no parent. Its buttons send their ids as commands to
  // the nearest command target above the bar.
  bool Create(QWidget* parent, UINT templateId, DWORD style, UINT id);

  // The template's size in pixels.
  CSize CalcFixedLayout() const override { return templateSize_; }

 private:
  CSize templateSize_;
};

// The nearest window above (or at) this one that is a command target; null
// when none.
CCmdTarget* FindCommandTarget(QWidget* window);

// Lays the parent's control bars with ids in [first, last] along its edges
// (top and bottom bars across the width, in child order; then left and
// right bars down the rest), and answers the client area they leave free.
// With queryOnly nothing moves.
CRect RepositionBars(QWidget& parent, UINT first, UINT last, bool queryOnly);
