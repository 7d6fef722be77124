#pragma once

#include <cstdint>
#include <string>

namespace qlx {

// File times: unsigned 64-bit counts of 100 ns units since 1 January 1601.

// The parts of a file time.
struct FileTimeParts {
  uint16_t year = 0;
  uint16_t month = 0;
  uint16_t day = 0;
  uint16_t hour = 0;
  uint16_t minute = 0;
  uint16_t second = 0;
  uint16_t millisecond = 0;

  bool operator==(const FileTimeParts&) const = default;
};

// The current local time (true) or UTC (false).
uint64_t GetFileTimeNow(bool local);
// 0 unless year is 1601–30827 and every other field is in its range.
uint64_t MakeFileTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
                      int32_t millisecond = 0);
// No time-zone change; all zeros for a value of 2^63 or more.
FileTimeParts SplitFileTime(uint64_t fileTime);
// "dd/mm/yyyy hh:mm:ss" with the separator (when not 0) in place of "/" and ":". The date is left out when
// day, month and year are 0; the time when skipZeroTime is set and it is 00:00:00; with milliseconds, "." and
// the milliseconds follow the time.
std::string FormatDateTime(uint64_t fileTime, bool skipZeroTime, bool withMilliseconds, char separator);

}  // namespace qlx
