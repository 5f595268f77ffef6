#pragma once
// A moment of local time, to the second, as the platform's clock gives it.
#include "KOVPlatformExport.h"

class KOV_PLATFORM_API KOVTime {
 public:
  // 1 January 1970, midnight.
  KOVTime() = default;
  KOVTime(int year, int month, int day, int hour, int minute, int second);

  // The clock's local time now; the default time when the clock cannot be read.
  static KOVTime GetCurrentLocalTime();

  int GetYear() const { return _year; }
  int GetMonth() const { return _month; }
  int GetDay() const { return _day; }
  int GetHour() const { return _hour; }
  int GetMinute() const { return _minute; }
  int GetSecond() const { return _second; }

  friend bool operator==(const KOVTime&, const KOVTime&) = default;

 private:
  int _year = 1970;
  int _month = 1;
  int _day = 1;
  int _hour = 0;
  int _minute = 0;
  int _second = 0;
};
