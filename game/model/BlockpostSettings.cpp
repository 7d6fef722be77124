/*
 * Loads the outpost settings of an area from XML and works out how long it is until the daily
 * battle. The constructor runs the children through a static key table, and a field without a
 * child keeps its default.
 */
#include "game/model/BlockpostSettings.h"

#include <algorithm>
#include <limits>

#include "engine/core/log/LogLine.h"
#include "engine/core/tasks/FileTime.h"
#include "engine/core/text/Parsing.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/core/xml/XMLKeyTable.h"

namespace qlx {

namespace {

constexpr int64_t kBlockpostSecondsPerDay = 86400;

const XMLKeyTable<BlockpostSettings>& BlockpostKeys() {
  using B = BlockpostSettings;
  static const XMLKeyTable<B> keys = {
      {"mainareaid", XMLField(&B::mainAreaId, StringToUShort)},
      {"time", XMLField(&B::time, ToInt)},
      {"levelmin", XMLField(&B::levelMin, StringToUShort)},
      {"levelmax", XMLField(&B::levelMax, StringToUShort)},
      {"bonusid", XMLField(&B::bonusId, StringToUShort)},
      {"score_win", XMLField(&B::scoreWin, ToInt)},
      {"score_lose", XMLField(&B::scoreLose, ToInt)},
      {"score_skip", XMLField(&B::scoreSkip, ToInt)},
  };
  return keys;
}

}  // namespace

BlockpostSettings::BlockpostSettings(const IntrusivePtr<XMLElement>& element) {
  if (!element || element->GetChildren().empty()) {
    LogLine(LogLevel::Warning) << "Invalid or empty BlockpostSettings found";
    return;
  }
  BlockpostKeys().Read(*this, *element);
}

int32_t BlockpostSettings::SecondsUntilStart(int64_t fileTime) const {
  const FileTimeParts parts = SplitFileTime(static_cast<uint64_t>(fileTime));
  // With time 1200 (20:00) at 19:30:15 this is (1200 − 1140 − 30) · 60 − 15 = 1785. At 21:00:00 it
  // is −3600, which becomes 82800 below.
  int64_t seconds = (static_cast<int64_t>(time) - parts.hour * 60 - parts.minute) * 60 - parts.second;
  // One day is enough for a time of 0 or more, as the lowest difference is then −86399. At the
  // exact start the result stays 0.
  if (seconds < 0) seconds += kBlockpostSecondsPerDay;
  return static_cast<int32_t>(
      std::clamp<int64_t>(seconds, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace qlx
