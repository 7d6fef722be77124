/*
 * Converts between file times and calendar dates and prints file times as text. MakeFileTime and
 * SplitFileTime go in opposite directions through a day count from 1970, which the civil-date
 * helpers compute in integer arithmetic, so neither a system calendar nor a time zone takes part.
 * GetFileTimeNow reads the clock, and a local time is simply a shifted count. FormatDateTime
 * splits its input first and leaves the date out when the split yields zeros.
 */
#include "engine/core/tasks/FileTime.h"

#include <charconv>

#include "engine/core/tasks/Clock.h"
#include "platform/SystemTime.h"

namespace qlx {

namespace {

constexpr uint64_t kTicksPerMillisecond = 10000;
constexpr uint64_t kTicksPerSecond = 10000000;
constexpr uint64_t kTicksPerDay = 86400 * kTicksPerSecond;
// 369 years of 365 days plus 89 leap days: 92 multiples of four, less 1700, 1800 and 1900.
constexpr int64_t kDaysFrom1601To1970 = 134774;

bool IsLeapYear(int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int32_t DaysInMonth(int32_t year, int32_t month) {
  static constexpr int32_t kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Days since 1 January 1970 of a proleptic Gregorian date.
int64_t DaysFromCivil(int64_t year, int64_t month, int64_t day) {
  // The year is taken to start in March, so the leap day comes last and cannot shift the months
  // after it. January and February count to the year before.
  year -= month <= 2 ? 1 : 0;
  // Division truncates toward zero, so negative years are moved down first: year -1 gives -400 /
  // 400 = -1, not 0.
  const int64_t era = (year >= 0 ? year : year - 399) / 400;
  const int64_t yearOfEra = year - era * 400;
  // The fraction gives the days before a month counted from March: April is 1, and (153 + 2) / 5 =
  // 31, the length of March.
  const int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // 400 years have 146097 days; 719468 days lie between 1 March of year 0 and 1 January 1970.
  return era * 146097 + dayOfEra - 719468;
}

void CivilFromDays(int64_t days, int64_t& year, int64_t& month, int64_t& day) {
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t dayOfEra = days - era * 146097;
  // Takes the leap days out before dividing by 365. The last term matters on the final day of an
  // era: 146096 - 100 + 4 - 1 = 145999 gives year 399, where 146000 would give 400.
  const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const int64_t monthIndex = (5 * dayOfYear + 2) / 153;
  day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
  month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
  year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
}

void AppendNumber(std::string& out, uint32_t value, size_t width) {
  char digits[16];
  const auto result = std::to_chars(digits, digits + sizeof(digits), value);
  const size_t length = static_cast<size_t>(result.ptr - digits);
  // Width is a minimum: a longer number is written whole.
  if (length < width) out.append(width - length, '0');
  out.append(digits, length);
}

}  // namespace

uint64_t GetFileTimeNow(bool local) {
  Clock& clock = GetClock();
  const uint64_t utc = clock.FileTimeNow();
  if (!local) return utc;
  // A negative offset wraps to a large unsigned value, and the addition modulo 2^64 then subtracts
  // it.
  return utc + static_cast<uint64_t>(clock.LocalOffsetSeconds() * static_cast<int64_t>(kTicksPerSecond));
}

uint64_t MakeFileTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
                      int32_t millisecond) {
  // The month must be checked before DaysInMonth uses it as an array index.
  if (year < 1601 || year > 30827 || month < 1 || month > 12) return 0;
  if (day < 1 || day > DaysInMonth(year, month)) return 0;
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return 0;
  if (millisecond < 0 || millisecond > 999) return 0;
  const uint64_t days = static_cast<uint64_t>(DaysFromCivil(year, month, day) + kDaysFrom1601To1970);
  const uint64_t seconds =
      static_cast<uint64_t>(hour) * 3600 + static_cast<uint64_t>(minute) * 60 + static_cast<uint64_t>(second);
  return days * kTicksPerDay + seconds * kTicksPerSecond +
         static_cast<uint64_t>(millisecond) * kTicksPerMillisecond;
}

FileTimeParts SplitFileTime(uint64_t fileTime) {
  FileTimeParts parts;
  // From here on the value fits a signed integer, which the day arithmetic needs.
  if (fileTime >= (uint64_t{1} << 63)) return parts;
  int64_t year = 0;
  int64_t month = 0;
  int64_t day = 0;
  CivilFromDays(static_cast<int64_t>(fileTime / kTicksPerDay) - kDaysFrom1601To1970, year, month, day);
  const uint64_t inDay = fileTime % kTicksPerDay;
  parts.year = static_cast<uint16_t>(year);
  parts.month = static_cast<uint16_t>(month);
  parts.day = static_cast<uint16_t>(day);
  parts.hour = static_cast<uint16_t>(inDay / (3600 * kTicksPerSecond));
  parts.minute = static_cast<uint16_t>(inDay / (60 * kTicksPerSecond) % 60);
  parts.second = static_cast<uint16_t>(inDay / kTicksPerSecond % 60);
  parts.millisecond = static_cast<uint16_t>(inDay / kTicksPerMillisecond % 1000);
  return parts;
}

std::string FormatDateTime(uint64_t fileTime, bool skipZeroTime, bool withMilliseconds, char separator) {
  const FileTimeParts parts = SplitFileTime(fileTime);
  const char dateSeparator = separator != 0 ? separator : '/';
  const char timeSeparator = separator != 0 ? separator : ':';
  std::string text;
  // A file time of 0 still prints 01/01/1601; the date parts are all zero just for values that
  // SplitFileTime rejects.
  if (parts.day != 0 || parts.month != 0 || parts.year != 0) {
    AppendNumber(text, parts.day, 2);
    text.push_back(dateSeparator);
    AppendNumber(text, parts.month, 2);
    text.push_back(dateSeparator);
    AppendNumber(text, parts.year, 4);
  }
  if (!skipZeroTime || parts.hour != 0 || parts.minute != 0 || parts.second != 0) {
    text.push_back(' ');
    AppendNumber(text, parts.hour, 2);
    text.push_back(timeSeparator);
    AppendNumber(text, parts.minute, 2);
    text.push_back(timeSeparator);
    AppendNumber(text, parts.second, 2);
    if (withMilliseconds) {
      text.push_back('.');
      AppendNumber(text, parts.millisecond, 1);
    }
  }
  return text;
}

}  // namespace qlx
