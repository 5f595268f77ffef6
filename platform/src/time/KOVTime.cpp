/*
 * Holds a calendar time as six separate fields, given by the caller or read from the system clock.
 */
#include "KOVTime.h"

#include <ctime>

#include "control/Faults.h"

KOVTime::KOVTime(int year, int month, int day, int hour, int minute, int second)
    : _year(year), _month(month), _day(day), _hour(hour), _minute(minute), _second(second) {}

KOVTime KOVTime::GetCurrentLocalTime() {
  KOVStandIn::StandInCall standInCall("KOVTime::GetCurrentLocalTime");
  if (standInCall.Fails())
    return KOVTime();
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (now == static_cast<std::time_t>(-1) || !localtime_r(&now, &local))
    return KOVTime();
  // tm counts years from 1900 and months from 0: 125 and 0 become 2025 and 1.
  return KOVTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                 local.tm_sec);
}
