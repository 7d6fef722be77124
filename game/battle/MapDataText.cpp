/*
 * Parses a count from text and caps it, so callers get at most 65535.
 */
#include "game/battle/MapDataText.h"

#include "engine/core/log/LogLine.h"
#include "engine/core/text/Parsing.h"

namespace qlx {

namespace {

constexpr int32_t kMaxGenerationCount = 65535;

}  // namespace

int32_t TextToCount(std::string_view text, std::string_view owner) {
  const int32_t count = ToInt(text);
  // 65535 passes silently, while 65536 logs and returns 65535; no lower bound applies.
  if (count <= kMaxGenerationCount) return count;
  LogLine(LogLevel::Warning) << owner << ": maxcount too large: " << count << ", using "
                             << kMaxGenerationCount;
  return kMaxGenerationCount;
}

}  // namespace qlx
