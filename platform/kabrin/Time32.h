#pragma once
// A local calendar time held as a signed 32-bit count of seconds since 1970.

#include <cstdint>

#include "mfc/MfcTypes.h"

class CTime32 {
 public:
  CTime32() = default;
  explicit CTime32(int32_t time) : time_(time) {}
  // Local calendar time; daylight -1 lets the C library decide, 0 or 1 force it.
  // An impossible date gives time 0.
  CTime32(int year, int month, int day, int hour, int minute, int second, int daylightFlag = -1);

  static CTime32 GetCurrentTime();

  int32_t GetTime() const { return time_; }
  int GetYear() const;
  int GetMonth() const;
  int GetDay() const;
  int GetHour() const;
  int GetMinute() const;
  int GetSecond() const;
  int GetDayOfWeek() const;  // 1 = Sunday

  // strftime-style text of the local time; names of days and months are the
  // C locale's ("Mon", "Jan") whatever the process locale.
  CString Format(const char* format) const;

 private:
  int Field(int which) const;
  int32_t time_ = 0;
};
