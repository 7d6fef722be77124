/*
 * Holds a player's account record, loads it from a stream and derives values from it. Read fills a
 * copy and assigns it only at the end, while the setters edit fields in place and raise the dirty
 * flag. Added experience goes through the statistics and from there into the level. The won, lost
 * and quit statistics together give the rank stage. The free functions at the end look up and sum
 * reward points by level from the global settings.
 */
#include "game/model/Player.h"

#include <utility>

#include "engine/core/files/BaseFile.h"
#include "engine/core/files/ByteStream.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/tasks/FileTime.h"
#include "game/model/Experience.h"
#include "game/model/GameSettings.h"
#include "game/model/PlayerTables.h"

namespace qlx {

namespace {

constexpr int32_t kTimeCreated = 5;
constexpr int32_t kTimeClanChange = 6;
constexpr int32_t kStatExperience = 0;
constexpr int32_t kStatWon = 5;
constexpr int32_t kStatLost = 6;
constexpr int32_t kStatQuit = 7;
constexpr int32_t kStatMoney = 9;
constexpr int32_t kStatMoney2 = 10;
constexpr size_t kAwardDevoted = 7;

// Adds as unsigned because signed overflow is undefined behaviour; 2147483647 + 1 gives
// -2147483648.
int32_t WrappingSum(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

// Clamps the level into the table, so -3 reads row 0 and a level past the last row reads the last
// row. The reference points into the settings singleton.
const GameSettings::LevelRewards& RewardRow(int16_t level) {
  const GameSettings& settings = GameSettings::Instance();
  int32_t row = level < 0 ? 0 : level;
  if (row > GameSettings::kMaxRewardLevel) row = GameSettings::kMaxRewardLevel;
  return settings.levelRewards[static_cast<size_t>(row)];
}

}  // namespace

Player::Player(int64_t tailValue, std::string nickValue, bool male)
    : tail(tailValue), nick(std::move(nickValue)) {
  // Written directly rather than through SetTime, so a new record does not start out dirty.
  times[kTimeCreated] = static_cast<int64_t>(GetFileTimeNow(true));
  if (male) flags |= kFlagMale;
}

bool Player::Read(const IntrusivePtr<BaseFile>& file) {
  if (!file || file->HasReadError()) return false;
  BaseFile& stream = *file;
  const auto truncated = [] {
    LogLine(LogLevel::Error) << "Player::Read: truncated record";
    return false;
  };
  // The nested records log their own failures.
  Player read(*this);
  // From here on the order of the reads is the stream layout. The target is a copy of this record,
  // so fields the stream lacks keep their values and an early return discards only the copy.
  stream >> read.id;
  if (stream.HasReadError()) return truncated();
  if (!read.abilities.Read(file)) return false;
  for (int64_t& unitId : read.unitIds) stream >> unitId;
  stream >> read.flags >> read.area >> read.clanId >> read.clanRole >> read.nick >> read.level >>
      read.statusText >> read.affiliate >> read.ref;
  for (int64_t& time : read.times) stream >> time;
  for (int16_t& counter : read.counters) stream >> counter;
  for (int32_t& statistic : read.statistics) stream >> statistic;
  // Check before the nested reads: PlayerAddressLog::Read returns false without logging when the
  // stream has already failed.
  if (stream.HasReadError()) return truncated();
  if (!read.awards.Read(file) || !read.addressLog.Read(file)) return false;
  bool hasTail = false;
  stream >> hasTail;
  // Without the flag the tail copied from this record survives.
  if (hasTail) stream >> read.tail;
  if (stream.HasReadError()) return truncated();
  *this = std::move(read);
  return true;
}

// The statistic must be updated first, since the level is computed from the new total. Read takes
// the level as sent, so the result can also be true merely because the recomputed level differs
// from the sent one.
bool Player::AddExperience(int32_t amount) {
  if (amount < 1) return false;
  const int16_t oldLevel = level;
  AddStat(kStatExperience, amount);
  const GameSettings& settings = GameSettings::Instance();
  level = LevelFromExperience(statistics[kStatExperience], settings.e_base, settings.e_factor, kMaxLevel);
  return level != oldLevel;
}

void Player::AddStat(int32_t index, int32_t delta) {
  if (index < 0 || index >= static_cast<int32_t>(statistics.size())) {
    LogLine(LogLevel::Error) << "Player::AddStat: bad index " << index;
    return;
  }
  // A zero delta leaves the dirty flag as it was.
  if (delta == 0) return;
  int32_t& value = statistics[static_cast<size_t>(index)];
  value = WrappingSum(value, delta);
  dirty = true;
}

void Player::AddAbility(uint8_t kind, int16_t delta) {
  if (delta == 0) return;
  abilities.Add(kind, delta);
  dirty = true;
}

// Marks the record dirty even when the value stays the same, unlike setters such as SetCounter.
void Player::SetFlags(uint16_t value) {
  flags = value;
  dirty = true;
}

void Player::AddFlags(uint16_t bits) {
  flags = static_cast<uint16_t>(flags | bits);
  dirty = true;
}

void Player::ClearFlags(uint16_t bits) {
  flags = static_cast<uint16_t>(flags & ~bits);
  dirty = true;
}

void Player::SetArea(int16_t value) {
  area = value;
  dirty = true;
}

// Both comparisons need the old clanId, so it is assigned last. Going from 7 to 9 clears the role
// and the award counter and stamps the time; 0 to 0 clears them without a stamp; 7 to 7 only sets
// dirty.
void Player::SetClanId(int16_t newId) {
  if (newId != clanId || newId == 0) {
    awards.counters[kAwardDevoted] = 0;
    clanRole = 0;
  }
  if (newId != clanId) SetTime(kTimeClanChange, static_cast<int64_t>(GetFileTimeNow(true)));
  clanId = newId;
  dirty = true;
}

// Call after SetClanId: without a clan the role is stored as 0, and a change of clan clears it.
void Player::SetClanRole(int8_t role) {
  if (role == clanRole) return;
  clanRole = clanId == 0 ? 0 : role;
  dirty = true;
}

void Player::SetStatusText(const std::u16string& text) {
  if (text == statusText) return;
  statusText = text;
  dirty = true;
}

void Player::SetCounter(int32_t index, int16_t value) {
  if (index < 0 || index >= static_cast<int32_t>(counters.size())) {
    LogLine(LogLevel::Error) << "Player::SetCounter: bad index " << index;
    return;
  }
  int16_t& counter = counters[static_cast<size_t>(index)];
  if (counter == value) return;
  counter = value;
  dirty = true;
}

void Player::SetTime(int32_t index, int64_t value) {
  if (index < 0 || index >= static_cast<int32_t>(times.size())) {
    LogLine(LogLevel::Error) << "Player::SetTime: bad index " << index;
    return;
  }
  int64_t& time = times[static_cast<size_t>(index)];
  if (time == value) return;
  time = value;
  dirty = true;
}

void Player::SetAway(uint8_t value) {
  if (away == value) return;
  away = value;
  dirty = true;
}

void Player::SetCountry(uint8_t value) {
  if (country == value) return;
  country = value;
  dirty = true;
}

int32_t Player::GetMoney(int32_t kind) const {
  if (kind == 1) return statistics[kStatMoney];
  if (kind == 2) return statistics[kStatMoney2];
  return WrappingSum(statistics[kStatMoney], statistics[kStatMoney2]);
}

// Slots start as 0, so searching for 0 finds the first unfilled slot instead of returning -1.
int32_t Player::FindUnitSlot(int64_t unitId) const {
  for (size_t slot = 0; slot < unitIds.size(); ++slot) {
    if (unitIds[slot] == unitId) return static_cast<int32_t>(slot);
  }
  return -1;
}

int8_t Player::GetRankStage() const {
  const int64_t won = statistics[kStatWon];
  // Summed in 64 bits so that two large counts cannot overflow.
  const int64_t decided = won + statistics[kStatLost];
  if (decided < 1) return 0;
  const float ratio = static_cast<float>(won) / static_cast<float>(decided);
  int32_t stage = 0;
  for (size_t row = 0; row < RankStageTable.size(); ++row) {
    // Stopping here relies on rows ordered by rising game count. A missed win ratio does not stop
    // the search, so the last row that passes both tests sets the stage.
    if (decided < RankStageTable[row].games) break;
    if (ratio >= RankStageTable[row].winRatio) stage = static_cast<int32_t>(row);
  }
  return static_cast<int8_t>(stage - GetQuitPenalty());
}

// Up to 5 quits, or no losses at all, cost nothing. Otherwise quits are divided by the losses,
// counted as at least 100: 20 quits with 50 losses give 20 / 100 = 0.2.
int8_t Player::GetQuitPenalty() const {
  const int32_t quits = statistics[kStatQuit];
  if (quits <= 5) return 0;
  const int32_t lost = statistics[kStatLost];
  if (lost == 0) return 0;
  const float q = static_cast<float>(quits) / static_cast<float>(lost > 100 ? lost : 100);
  // Runs from the top so that the highest index whose threshold is reached wins; this expects
  // thresholds that rise with the index.
  for (int32_t i = 9; i >= 1; --i) {
    if (q >= QuitPenaltyTable[static_cast<size_t>(i)]) return static_cast<int8_t>(i);
  }
  return 0;
}

// The highest flag decides: 0x48 has both 0x40 and 0x08 set and gives 2.
int32_t PlayerModeratorLevel(uint16_t flags) {
  if ((flags & 0x80) != 0) return 3;
  if ((flags & 0x40) != 0) return 2;
  if ((flags & 0x08) != 0) return 1;
  return 0;
}

uint16_t LevelPercPoints(int16_t level) { return RewardRow(level).perc; }

uint16_t LevelSkillPoints(int16_t level) { return RewardRow(level).skill; }

// Level 4 adds rows 2, 3 and 4; a level below 2 gives 0. Levels beyond the last reward row add
// that row again each time. The 32-bit counter lets the loop end even at level 32767.
uint16_t TotalPercPoints(int16_t level) {
  uint16_t sum = 0;
  for (int32_t i = 2; i <= level; ++i)
    sum = static_cast<uint16_t>(sum + LevelPercPoints(static_cast<int16_t>(i)));
  return sum;
}

// Works like TotalPercPoints, on the skill column.
uint16_t TotalSkillPoints(int16_t level) {
  uint16_t sum = 0;
  for (int32_t i = 2; i <= level; ++i)
    sum = static_cast<uint16_t>(sum + LevelSkillPoints(static_cast<int16_t>(i)));
  return sum;
}

}  // namespace qlx
