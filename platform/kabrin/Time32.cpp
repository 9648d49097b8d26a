/*
 * Converts between a 32-bit count of seconds and local calendar fields through the C library. The
 * constructor goes one way with mktime; the field getters and Format go the other way through
 * LocalFields, which breaks the count down afresh at each call.
 */
#include "kabrin/Time32.h"

#include <locale.h>
#include <time.h>

#include <ctime>

namespace {

locale_t ClassicLocale() {
  // Made at the first call and kept for the life of the process, so it is not freed.
  static const locale_t classic = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return classic;
}

std::tm LocalFields(int32_t time) {
  const time_t value = time;
  std::tm fields{};
  localtime_r(&value, &fields);
  return fields;
}

}  // namespace

CTime32::CTime32(int year, int month, int day, int hour, int minute, int second, int daylightFlag) {
  std::tm fields{};
  fields.tm_year = year - 1900;
  fields.tm_mon = month - 1;
  fields.tm_mday = day;
  fields.tm_hour = hour;
  fields.tm_min = minute;
  fields.tm_sec = second;
  fields.tm_isdst = daylightFlag;
  const time_t value = mktime(&fields);
  // The range test comes before the cast, so a value too large for 32 bits gives 0 instead of
  // wrapping to another date.
  time_ = (value == static_cast<time_t>(-1) || value < INT32_MIN || value > INT32_MAX) ? 0 : static_cast<int32_t>(value);
}

CTime32 CTime32::GetCurrentTime() { return CTime32(static_cast<int32_t>(std::time(nullptr))); }

int CTime32::Field(int which) const {
  const std::tm fields = LocalFields(time_);
  switch (which) {
    // The C library counts years from 1900 and months from 0: March 2009 is held as 109 and 2.
    case 0: return fields.tm_year + 1900;
    case 1: return fields.tm_mon + 1;
    case 2: return fields.tm_mday;
    case 3: return fields.tm_hour;
    case 4: return fields.tm_min;
    case 5: return fields.tm_sec;
    default: return fields.tm_wday + 1;
  }
}

int CTime32::GetYear() const { return Field(0); }
int CTime32::GetMonth() const { return Field(1); }
int CTime32::GetDay() const { return Field(2); }
int CTime32::GetHour() const { return Field(3); }
int CTime32::GetMinute() const { return Field(4); }
int CTime32::GetSecond() const { return Field(5); }
int CTime32::GetDayOfWeek() const { return Field(6); }

CString CTime32::Format(const char* format) const {
  if (format == nullptr || *format == '\0') return CString();
  const std::tm fields = LocalFields(time_);
  char text[512];
  // A text that does not fit in 512 bytes gives length 0, hence an empty result.
  const size_t length = strftime_l(text, sizeof text, format, &fields, ClassicLocale());
  return CString(text, length);
}
