// Typed values of the forms: reading, refusing, comparing with the stored
// values.

#include "workstation/forms/FormEntries.h"

#include <QLineEdit>
#include <cmath>
#include <limits>

#include "mfc/StringFormat.h"
#include "mfcgui/MessageBox.h"
#include "mfcgui/Window.h"
#include "workstation/forms/FormStrings.h"
#include "workstation/services/TextHelpers.h"
#include "workstation/ui/ShowMessageBox.h"
#include "workstation/windowservices/DialogControls.h"
#include "workstation/windowservices/FormHelpers.h"

namespace forms {

namespace {

// Callers pass values without a fraction: 32767.5 would be refused here, but truncated to 32767 it
// fits.
bool FitsShort(double value) { return value >= -32768.0 && value <= 32767.0; }

// (short)(double(float(value)) x 10 + 0.5), when it fits.
std::optional<short> TruncatedTenths(double value) {
  // The half is added for negative values too, so they do not round away from zero: -1.26 gives
  // -12.6 + 0.5 = -12.1 and is stored as -12, where ReadRoundedTenthsEntry gives -13.
  const double product = static_cast<double>(static_cast<float>(value)) * 10.0 + 0.5;
  const double truncated = std::trunc(product);
  if (!std::isfinite(truncated) || !FitsShort(truncated)) return std::nullopt;
  return static_cast<short>(truncated);
}

// trunc(double(float(value)) x 10), when it fits.
std::optional<short> TowardZeroTenths(double value) {
  // Nothing is added before the cut: 1.26 gives 12 and -1.26 gives -12.
  const double truncated = std::trunc(static_cast<double>(static_cast<float>(value)) * 10.0);
  if (!std::isfinite(truncated) || !FitsShort(truncated)) return std::nullopt;
  return static_cast<short>(truncated);
}

}  // namespace

std::optional<double> ReadNumber(QWidget& form, UINT id) {
  const std::optional<double> value = mfc::ParseDouble(GetText(form, id));
  if (!value || !std::isfinite(*value)) return std::nullopt;
  return value;
}

// The focus and the selection follow the message, so that the next key typed replaces the refused
// text. A control that is missing or no edit gets the message only.
void RefuseEntry(QWidget& form, UINT id) {
  const CString text = GetText(form, id);
  ShowMessageBox(&form, FillText(LoadFormString(IDS_NOT_A_LEGAL_VALUE), {text}), IDS_INVALID_ENTRY, MB_ICONSTOP);
  if (auto* edit = qobject_cast<QLineEdit*>(FindControl(form, id))) {
    edit->setFocus();
    edit->selectAll();
  }
}

std::optional<float> ReadFloatEntry(QWidget& form, UINT id) {
  const std::optional<double> value = ReadNumber(form, id);
  // A number can be finite as a double and still too large for a float, such as 1e39.
  if (!value || !std::isfinite(static_cast<float>(*value))) {
    RefuseEntry(form, id);
    return std::nullopt;
  }
  return static_cast<float>(*value);
}

std::optional<short> ReadRoundedTenthsEntry(QWidget& form, UINT id) {
  const std::optional<double> value = ReadNumber(form, id);
  if (value) {
    // Repeats the rounding in single precision to test the range before the cast to short: 3276.7
    // reaches 32767.5 and passes as 32767, 3276.8 reaches 32768.5 and is refused.
    const float product = static_cast<float>(*value) * 10.0f;
    const float shifted = product > 0.0f ? product + 0.5f : product - 0.5f;
    if (std::isfinite(shifted) && FitsShort(std::trunc(static_cast<double>(shifted)))) {
      return static_cast<short>(RoundProduct(static_cast<float>(*value), 10.0f, 0.5f));
    }
  }
  RefuseEntry(form, id);
  return std::nullopt;
}

std::optional<short> ReadTruncatedTenthsEntry(QWidget& form, UINT id) {
  const std::optional<double> value = ReadNumber(form, id);
  std::optional<short> tenths = value ? TruncatedTenths(*value) : std::nullopt;
  if (!tenths) RefuseEntry(form, id);
  return tenths;
}

std::optional<short> ReadTowardZeroTenthsEntry(QWidget& form, UINT id) {
  const std::optional<double> value = ReadNumber(form, id);
  std::optional<short> tenths = value ? TowardZeroTenths(*value) : std::nullopt;
  if (!tenths) RefuseEntry(form, id);
  return tenths;
}

std::optional<short> ReadShortEntry(QWidget& form, UINT id) {
  const std::optional<long long> value = mfc::ParseInteger(GetText(form, id));
  // The conversion to double can round only integers far beyond 16 bits, so it cannot bring one
  // into range.
  if (!value || !FitsShort(static_cast<double>(*value))) {
    RefuseEntry(form, id);
    return std::nullopt;
  }
  return static_cast<short>(*value);
}

bool IsFloatEntryChanged(QWidget& form, UINT id, float stored, const char* format) {
  const std::optional<double> value = ReadNumber(form, id);
  if (!value) return true;
  const CString text = GetText(form, id);
  // Two comparisons, first with the stored float, then with its shown form. With 1.23456 stored
  // and "%.3f" as format, the text "1.235" differs from the stored value but equals the shown one,
  // so it is no change; "1.236" is.
  if (!IsFloatTextChanged(text.c_str(), stored)) return false;
  CString shown;
  SetDlgItemFloat(shown, stored, format);
  return IsFloatTextChanged(text.c_str(), static_cast<float>(mfc::ParseLeadingDouble(shown.c_str())));
}

// Uses the same conversion as ReadTruncatedTenthsEntry; with another one, a value just stored
// could count as changed. It shows no message, and a number beyond 16 bits counts as changed.
bool IsTruncatedTenthsEntryChanged(QWidget& form, UINT id, short stored) {
  const std::optional<double> value = ReadNumber(form, id);
  if (!value) return true;
  const std::optional<short> tenths = TruncatedTenths(*value);
  return !tenths || *tenths != stored;
}

// The conversion matters: with 12 stored, 1.26 is unchanged here, while
// IsTruncatedTenthsEntryChanged would get 13 and report a change.
bool IsTowardZeroTenthsEntryChanged(QWidget& form, UINT id, short stored) {
  const std::optional<double> value = ReadNumber(form, id);
  if (!value) return true;
  const std::optional<short> tenths = TowardZeroTenths(*value);
  return !tenths || *tenths != stored;
}

}  // namespace forms
