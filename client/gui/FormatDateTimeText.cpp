/*
 * Formats a file time as date and time, leaving out a part whose fields are zero.
 */
#include "client/gui/FormatDateTimeText.h"

#include "engine/core/tasks/FileTime.h"
#include "engine/core/text/FormatText.h"

namespace qlx {

std::u16string FormatDateTimeText(int64_t fileTime) {
  constexpr size_t kPieceLimit = 100;
  const FileTimeParts parts = SplitFileTime(static_cast<uint64_t>(fileTime));
  std::u16string out;
  if (parts.day != 0 || parts.month != 0 || parts.year != 0)
    out += FormatText(u"%02u/%02u/%04u", {int32_t{parts.day}, int32_t{parts.month}, int32_t{parts.year}},
                      kPieceLimit);
  // Seconds are not looked at, so 00:00:30 counts as midnight; a time without a date keeps its
  // leading space.
  if (parts.hour != 0 || parts.minute != 0)
    out += FormatText(u" %02u:%02u", {int32_t{parts.hour}, int32_t{parts.minute}}, kPieceLimit);
  return out;
}

}  // namespace qlx
