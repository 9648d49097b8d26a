#pragma once
// A push button that pops a menu and shows the chosen item's text as its
// caption. Its menus are menu templates kept in code, registered by id
// (RegisterMenuTemplate); a template is a list of items, each a command
// (id and text) or a popup with items of its own.
//
// LoadMenuResource (id, index) takes the template's first popup as the
// button's menu when index >= 0, else the whole template; the first item of
// that menu becomes the selection. After the user chose an item from the
// button's menu, an item other than the selection becomes the selection.

#include <QMenu>
#include <memory>
#include <span>

#include "mfcgui/Button.h"

struct MenuTemplateItem {
  UINT id;            // the command; 0 for a popup
  const char* text;   // '&' before the access key
  std::span<const MenuTemplateItem> popup = {};
};

// Registers the template under the id for the program's lifetime (the items
// stay the caller's, normally constants); a second registration replaces it.
void RegisterMenuTemplate(UINT menuId, std::span<const MenuTemplateItem> items);

class CMFCMenuButtonEx : public CButton {
  Q_OBJECT

 public:
  explicit CMFCMenuButtonEx(QWidget* parent = nullptr);
  // Loads the menu at once (LoadMenuResource with index 0).
  CMFCMenuButtonEx(UINT menuId, QWidget* parent = nullptr);
  ~CMFCMenuButtonEx() override;

  // Drops the previous menu and loads the template; false when no template
  // has that id or (index >= 0) it has no popup. The first item becomes the
  // selection.
  bool LoadMenuResource(UINT menuId, int index);
  // When the menu has a command of that id, its text (at most 255
  // characters) becomes the caption and the id the selection.
  void SetSelection(UINT id);
  UINT GetSelection() const { return m_nSelection; }
  QMenu* GetMenu() const { return menu_.get(); }

  // Pops the menu below the button; the chosen command (0 for none), which
  // becomes the selection when it differs from it.
  UINT ShowMenu();

 protected:
  // Pops the menu at the global point and answers the chosen command.
  virtual UINT TrackMenu(QPoint globalPoint);

 private:
  std::unique_ptr<QMenu> menu_;
  UINT m_nSelection = 0;
};
