/*
 * Stores raw award counters with their flags and derives scaled values and levels from them. The
 * factors and thresholds come from the award manager, so both results are computed afresh on each
 * call and follow its settings. The level is judged by the scaled value, not by the raw counter.
 */
#include "game/model/AwardCounters.h"

#include <algorithm>
#include <cmath>

#include "engine/core/files/BaseFile.h"
#include "engine/core/files/ByteStream.h"
#include "engine/core/log/LogLine.h"
#include "engine/scene/graph/SaturatingInt.h"
#include "game/model/AwardManager.h"

namespace qlx {

void AwardCounters::Clear() {
  counters.fill(0);
  flags.fill(0);
}

void AwardCounters::Zero() { Clear(); }

void AwardCounters::Assign(const AwardCounters& other) {
  counters = other.counters;
  flags = other.flags;
}

bool AwardCounters::Read(const IntrusivePtr<BaseFile>& file) {
  if (!file || file->HasReadError()) return false;
  BaseFile& stream = *file;
  // Starts as a copy of this object, not empty, so that the old flags survive when the record
  // carries none.
  AwardCounters read(*this);
  for (uint16_t& counter : read.counters) stream >> counter;
  bool flagsPresent = false;
  stream >> flagsPresent;
  if (flagsPresent && !stream.HasReadError()) {
    for (uint8_t& flag : read.flags) stream >> flag;
  }
  if (stream.HasReadError()) {
    LogLine(LogLevel::Error) << "AwardCounters::Read: truncated record";
    return false;
  }
  Assign(read);
  return true;
}

bool AwardCounters::AnyFlag() const {
  return std::any_of(flags.begin(), flags.end(), [](uint8_t flag) { return flag != 0; });
}

int32_t AwardCounters::GetScaledValue(int32_t id) const {
  const AwardSetting* setting = AwardManager::Instance().Find(id);
  // This also guards the array access below, since the id is used as an index just after a setting
  // was found.
  if (setting == nullptr) return 0;
  const float scaled = static_cast<float>(counters[static_cast<size_t>(id)]) * setting->factor;
  // A counter of 7 with factor 0.5 gives 3.5, then 4.0 after adding the half, and so 4.
  const double rounded = std::floor(static_cast<double>(scaled + 0.5f));
  return SaturateToInt32(static_cast<double>(static_cast<float>(rounded)));
}

int32_t AwardCounters::GetLevel(int32_t id) const {
  const AwardSetting* setting = AwardManager::Instance().Find(id);
  if (setting == nullptr) return 0;
  const int32_t value = GetScaledValue(id);
  // Without this return a threshold of 0 would grant a level to a player who has earned nothing.
  if (value <= 0) return 0;
  // Searches from the top so the highest reached level wins: with thresholds 10, 20, 30 and 40, a
  // value of 25 misses levels 4 and 3 and returns 2.
  for (int32_t level = 4; level >= 1; --level) {
    if (value >= setting->levels[static_cast<size_t>(level)].counter) return level;
  }
  return 0;
}

}  // namespace qlx
