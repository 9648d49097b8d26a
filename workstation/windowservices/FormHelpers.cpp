// Numbers in form edits and the comparisons with stored settings; drop-down
// lists whose items carry 16-bit values.

#include "workstation/windowservices/FormHelpers.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "mfc/StringFormat.h"
#include "mfcgui/QtText.h"
#include "workstation/windowservices/DialogControls.h"

namespace {

// Whether the format holds exactly one conversion, of one of the letters
// given, with flags, a width and a precision written out (no "*") and no
// length modifier beyond the ones allowed; "%%" is text.
bool IsSingleConversion(const char* format, const char* letters, const char* lengths) {
  if (format == nullptr) return false;
  int conversions = 0;
  for (const char* p = format; *p != '\0'; ++p) {
    if (*p != '%') continue;
    ++p;
    if (*p == '%') continue;
    while (*p != '\0' && std::strchr("-+ #0", *p) != nullptr) ++p;
    while (*p >= '0' && *p <= '9') ++p;
    if (*p == '.') {
      ++p;
      while (*p >= '0' && *p <= '9') ++p;
    }
    while (*p != '\0' && std::strchr(lengths, *p) != nullptr) ++p;
    if (*p == '\0' || std::strchr(letters, *p) == nullptr) return false;
    ++conversions;
  }
  return conversions == 1;
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
// The formats below were checked to hold exactly one conversion of the
// argument's kind.
CString FormatDouble(const char* format, double value) {
  if (!IsSingleConversion(format, "fFeEgG", "l")) return CString();
  return mfc::FormatString(format, value);
}
CString FormatInt(const char* format, int value) {
  if (!IsSingleConversion(format, "di", "h")) return CString();
  return mfc::FormatString(format, value);
}
CString FormatText(const char* format, const char* text) {
  if (!IsSingleConversion(format, "s", "")) return CString();
  return mfc::FormatString(format, text == nullptr ? "" : text);
}
#pragma GCC diagnostic pop

short ItemValue(const QComboBox& list, int index) { return static_cast<short>(list.itemData(index).toInt()); }

// Appends an item without selecting it (Qt selects the first item added to
// an empty list; the system's lists select nothing until told to).
int AppendItem(QComboBox& list, const CString& text, short value) {
  const int selected = list.currentIndex();
  list.addItem(ToQString(text), QVariant(static_cast<int>(value)));
  if (list.currentIndex() != selected) list.setCurrentIndex(selected);
  return list.count() - 1;
}

}  // namespace

void SetDlgItemFloat(QWidget& form, UINT controlId, float value, const char* format) {
  SetText(form, controlId, FormatDouble(format, static_cast<double>(value)).c_str());
}

void SetDlgItemFloat(CString& text, float value, const char* format) {
  text = FormatDouble(format, static_cast<double>(value));
}

void SetDlgItemShort(QWidget& form, UINT controlId, short value, const char* format) {
  SetText(form, controlId, FormatInt(format, value).c_str());
}

bool IsFloatTextChanged(const char* text, float storedValue) {
  const auto typed = static_cast<float>(mfc::ParseLeadingDouble(text));
  return !(typed == storedValue);
}

bool IsScaledTextChanged(const char* text, short storedValue, double scale) {
  const double product = mfc::ParseLeadingDouble(text) * scale;
  const double shifted = product > 0.0 ? product + 0.5 : product - 0.5;
  // Beyond the range of an int (or a NaN) it cannot be any 16-bit value.
  if (!(shifted > -2147483648.0 && shifted < 2147483648.0)) return true;
  return static_cast<int>(shifted) != storedValue;
}

bool IsIntTextChanged(const char* text, short storedValue) {
  const auto typed = static_cast<uint16_t>(static_cast<unsigned long long>(mfc::ParseLeadingInteger(text)) & 0xFFFFu);
  return static_cast<short>(typed) != storedValue;
}

bool IsCheckStateChanged(bool checked, short onValue, short storedValue) {
  if (checked && storedValue == onValue) return false;
  if (!checked && storedValue != onValue) return false;
  return true;
}

int AddComboItem(QComboBox& list, const char* text, short value, const char* format) {
  return AppendItem(list, FormatText(format, text), value);
}

int AddComboFloatItem(QComboBox& list, float number, short value, const char* format) {
  return AppendItem(list, FormatDouble(format, static_cast<double>(number)), value);
}

int SelectComboItemByData(QComboBox& list, short value) {
  for (int i = 0; i < list.count(); ++i) {
    if (ItemValue(list, i) == value) {
      list.setCurrentIndex(i);
      return i;
    }
  }
  return -1;
}

int GetComboSelectedData(const QComboBox& list, short& value) {
  const int index = list.currentIndex();
  if (index < 0) return -1;
  value = ItemValue(list, index);
  return index;
}

bool IsComboSelectionChanged(const QComboBox& list, short value) {
  short selected = 0;
  if (GetComboSelectedData(list, selected) < 0) return false;
  return selected != value;
}

void FillPercentCombo(QComboBox& list, double fraction) {
  list.clear();
  for (int percent = 1; percent <= 100; ++percent) AppendItem(list, mfc::FormatString("%3d", percent), 0);
  const double position = std::trunc(fraction * 100.0 + 0.05) - 1.0;
  list.setCurrentIndex(position >= 0.0 && position < 100.0 ? static_cast<int>(position) : -1);
}
