// The message-box family: string ids resolved, then the system's box.

#include "workstation/ui/ShowMessageBox.h"

#include "mfcgui/StringTable.h"

// The overloads with an owner do the string lookups; whatever is given as text is passed on
// unchanged, and the pressed button's id comes straight back.
int ShowMessageBox(QWidget* owner, UINT textId, UINT captionId, UINT type) {
  return MessageBox(owner, CStringTable::Load(textId), CStringTable::Load(captionId), type);
}

int ShowMessageBox(QWidget* owner, UINT textId, const CString& caption, UINT type) {
  return MessageBox(owner, CStringTable::Load(textId), caption, type);
}

int ShowMessageBox(QWidget* owner, const CString& text, UINT captionId, UINT type) {
  return MessageBox(owner, text, CStringTable::Load(captionId), type);
}

// The forms without an owner hand a null one to the matching overload above, so ids are resolved
// in a single place.
int ShowMessageBox(UINT textId, UINT captionId, UINT type) { return ShowMessageBox(nullptr, textId, captionId, type); }

int ShowMessageBox(const CString& text, UINT captionId, UINT type) {
  return ShowMessageBox(nullptr, text, captionId, type);
}

int ShowMessageBox(UINT textId, const CString& caption, UINT type) {
  return ShowMessageBox(nullptr, textId, caption, type);
}
