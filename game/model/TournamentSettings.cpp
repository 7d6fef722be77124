/*
 * Reads, writes and corrects a tournament's settings, and interprets the bit masks of battle
 * slots. Read and Write must keep the same field order and widths, as the record carries no field
 * names or version. Read checks only that the record is complete; ranges are enforced separately
 * by Validate, which Read does not call.
 */
#include "game/model/TournamentSettings.h"

#include <algorithm>
#include <bit>

#include "engine/core/files/BaseFile.h"
#include "engine/core/files/ByteStream.h"
#include "engine/core/log/LogLine.h"
#include "game/model/LocationArea.h"
#include "game/model/LocationManager.h"

namespace qlx {

namespace {

constexpr uint8_t kSlotBits = 0x1F;

template <typename T>
T ClampTo(T value, int32_t low, int32_t high) {
  // The clamp is done in int32 so that narrow fields and int bounds share one type. The cast back
  // is lossless as long as both bounds fit T.
  return static_cast<T>(std::clamp<int32_t>(value, low, high));
}

}  // namespace

bool RoundMaskRange(uint8_t mask, uint8_t& first, uint8_t& last) {
  first = 0;
  last = 0;
  const auto slots = static_cast<uint8_t>(mask & kSlotBits);
  if (slots == 0) return false;
  // Slots are numbered from 1. Mask 0x16 (binary 00010110) has one trailing zero, so first is 2,
  // and three leading zeros, so last is 8 - 3 = 5.
  first = static_cast<uint8_t>(std::countr_zero(slots) + 1);
  last = static_cast<uint8_t>(8 - std::countl_zero(slots));
  return true;
}

bool TournamentSettings::Read(const IntrusivePtr<BaseFile>& file) {
  if (!file || file->HasReadError()) return false;
  BaseFile& stream = *file;
  TournamentSettings read;
  stream >> read.id >> read.state >> read.areaId >> read.levelMin >> read.levelMax >> read.roundHours >>
      read.startTime;
  for (size_t place = 0; place < read.prizes.size(); ++place) {
    Prize& prize = read.prizes[place];
    stream >> prize.money >> prize.artA >> prize.artB >> prize.artC >> read.prizeStuff[place];
  }
  if (stream.HasReadError()) {
    LogLine(LogLevel::Error) << "TournamentSettings::Read: truncated record";
    return false;
  }
  *this = read;
  return true;
}

void TournamentSettings::Write(const IntrusivePtr<BaseFile>& file) const {
  if (!file) return;
  BaseFile& stream = *file;
  stream << id << state << areaId << levelMin << levelMax << roundHours << startTime;
  for (size_t place = 0; place < prizes.size(); ++place) {
    const Prize& prize = prizes[place];
    stream << prize.money << prize.artA << prize.artB << prize.artC << prizeStuff[place];
  }
}

// The order matters: levelMin is settled first because the upper level and the area lookup depend
// on it. The id, state, startTime and prizeStuff are not changed.
void TournamentSettings::Validate() {
  levelMin = ClampTo(levelMin, 3, 50);
  // A maximum below the minimum is raised to it: levels 60 and 5 become 50 and 50.
  levelMax = levelMax < levelMin ? levelMin : ClampTo(levelMax, levelMin, 50);
  if (areaId == 0) areaId = 1;
  const auto open = LocationManager::Instance().CollectForLevel(levelMin);
  const bool known =
      std::any_of(open.begin(), open.end(), [this](const auto& area) { return area->id == areaId; });
  if (!known) areaId = 1;
  roundHours = ClampTo(roundHours, 6, 96);
  for (Prize& prize : prizes) {
    prize.money = std::clamp<int32_t>(prize.money, 0, 1000000);
    prize.artA = ClampTo(prize.artA, 0, 10);
    prize.artB = ClampTo(prize.artB, 1, 15);
    prize.artC = ClampTo(prize.artC, 0, 50);
  }
}

bool TournamentSettings::IsValidRoundMask(uint8_t mask) {
  // Higher bits are masked off before counting, so 0xE7 counts as 0x07 and passes with three
  // slots.
  return std::popcount(static_cast<uint8_t>(mask & kSlotBits)) == 3;
}

}  // namespace qlx
