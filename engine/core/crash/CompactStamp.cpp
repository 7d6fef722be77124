/*
 * Turns a file time, counted in 100 ns steps since 1601, into the digits used in dump file names,
 * by two separate routes. FormatCompactStamp builds a string for ordinary code such as
 * MakeDumpPath, while AppendCompactStamp writes into the caller's buffer on the fault path. Both
 * must give the same text, so a change to one has to be matched in the other.
 */
#include "engine/core/crash/CompactStamp.h"

#include "engine/core/tasks/FileTime.h"
#include "engine/core/text/FormatText.h"
#include "platform/SafeText.h"
#include "platform/SignalSafe.h"

namespace qlx {

namespace {

// Seconds from 1 January 1601 to 1 January 1970.
constexpr int64_t kUnixEpochIn1601Seconds = 11644473600;

}  // namespace

std::string FormatCompactStamp(uint64_t file_time, std::string_view separator) {
  const FileTimeParts parts = SplitFileTime(file_time);
  const std::string separator_text(separator);
  return FormatText("%02u%02u%02u%s%02u%02u%02u", {parts.year, parts.month, parts.day, separator_text,
                                                   parts.hour, parts.minute, parts.second});
}

void AppendCompactStamp(platform::SafeText& text, uint64_t file_time, const char* separator) {
  // Dividing before the cast keeps the value within int64_t: 116444736000000000 becomes
  // 11644473600 and then 0, the start of 1970.
  const int64_t seconds = static_cast<int64_t>(file_time / 10000000ull) - kUnixEpochIn1601Seconds;
  const platform::SafeDate date = platform::SafeSplitUnixSeconds(seconds);
  text.AppendDecimal(static_cast<uint64_t>(date.year), 2)
      .AppendDecimal(date.month, 2)
      .AppendDecimal(date.day, 2)
      .Append(separator)
      .AppendDecimal(date.hour, 2)
      .AppendDecimal(date.minute, 2)
      .AppendDecimal(date.second, 2);
}

}  // namespace qlx
