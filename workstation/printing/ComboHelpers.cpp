// Drop-down lists of numbers and names.

#include "workstation/printing/ComboHelpers.h"

#include <QSignalBlocker>

#include "mfc/AsciiText.h"
#include "mfc/StringFormat.h"
#include "mfcgui/QtText.h"
#include "workstation/ui/ControlHelpers.h"

namespace {

// The first index from the third item on, round to the first two, whose
// text answers true.
template <class Match>
int FindFromThirdItem(const QComboBox& list, Match match) {
  const int count = list.count();
  for (int step = 0; step < count; ++step) {
    // Five items are tried in the order 2, 3, 4, 0, 1. A single item gives 2 % 1 = 0, and an empty
    // list never reaches the division.
    const int index = (step + 2) % count;
    if (match(FromQString(list.itemText(index)))) return index;
  }
  return -1;
}

}  // namespace

int AddComboNumber(QComboBox& list, int32_t value, const char* format) {
  const QSignalBlocker quiet(list);
  // Qt selects the first item added to an empty list. Putting the old index back, here -1, undoes
  // that, and the blocker hides both changes.
  const int selected = list.currentIndex();
  list.addItem(ToQString(mfc::FormatInteger(format, value).value_or(CString())));
  list.setCurrentIndex(selected);
  return list.count() - 1;
}

int SelectComboString(QComboBox& list, const CString& text) {
  const CString wanted = mfc::MakeUpper(text);
  int index = FindFromThirdItem(list, [&](const CString& item) { return mfc::MakeUpper(item) == wanted; });
  // The search by beginning runs only after the whole list has no equal text. An empty text begins
  // every item, so without an empty item it takes the first one tried.
  if (index < 0) {
    index = FindFromThirdItem(list, [&](const CString& item) { return mfc::MakeUpper(item).starts_with(wanted); });
  }
  const QSignalBlocker quiet(list);
  list.setCurrentIndex(index);
  return index;
}

bool ComboSelectionDiffers(QComboBox& list, const CString& text) {
  CString selected;
  // The index is tested first, so an empty selection never counts as a difference.
  return GetComboSelection(&list, selected) >= 0 && selected != text;
}

int32_t GetComboValue(QComboBox& list) {
  CString selected;
  if (GetComboSelection(&list, selected) < 0) return 0;
  return static_cast<int32_t>(mfc::ParseLeadingInteger(selected.c_str()));
}
