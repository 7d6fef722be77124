#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"
#include "game/model/AbilityStorage.h"
#include "game/model/AwardCounters.h"
#include "game/model/PlayerAddressLog.h"

namespace qlx {

class BaseFile;

// One player's account state as the server sends it. Setters that change a value mark the record dirty.
class Player : public Counted {
 public:
  static constexpr uint16_t kFlagWarDeserter = 0x0004;
  static constexpr uint16_t kFlagModeratorMask = 0x00C8;
  static constexpr uint16_t kFlagMale = 0x8000;
  static constexpr int16_t kMaxLevel = 50;

  // Time 5 ("created_time") becomes the local time now; male sets flag 0x8000.
  explicit Player(int64_t tail = 0, std::string nick = {}, bool male = false);
  Player(const Player&) = default;
  Player& operator=(const Player&) = default;
  ~Player() override = default;

  // Replaces every stream field. False (this unchanged) on a truncated record or a failed stream; away,
  // country, the attack values and dirty are never touched, and the level is taken as sent.
  bool Read(const IntrusivePtr<BaseFile>& file);

  std::string GetNick() const { return nick; }
  // Adds a positive amount to the experience and recomputes the level; true when the level changed.
  bool AddExperience(int32_t amount);
  // Adds to a statistic with 32-bit wrap; an index outside 0..12 changes nothing and logs an error.
  void AddStat(int32_t index, int32_t delta);
  void AddAbility(uint8_t kind, int16_t delta);
  void SetFlags(uint16_t value);
  void AddFlags(uint16_t bits);
  void ClearFlags(uint16_t bits);
  void SetArea(int16_t value);
  void SetClanId(int16_t id);
  // Role 0 without a clan; dirty whenever the role asked for differs.
  void SetClanRole(int8_t role);
  void SetStatusText(const std::u16string& text);
  // An index outside 0..5 (counters) or 0..7 (times) changes nothing and logs an error.
  void SetCounter(int32_t index, int16_t value);
  void SetTime(int32_t index, int64_t value);
  // Not on the wire: command 107 sends them beside the record.
  void SetAway(uint8_t value);
  void SetCountry(uint8_t value);
  // Kind 1: money, kind 2: money2, any other kind their sum (32-bit wrap).
  int32_t GetMoney(int32_t kind) const;
  // The slot 0..2 of the unit, or -1.
  int32_t FindUnitSlot(int64_t unitId) const;
  // The rank stage less the quit penalty; may be negative.
  int8_t GetRankStage() const;
  int8_t GetQuitPenalty() const;

  int64_t tail = 0;
  int64_t id = 0;
  std::array<int64_t, 3> unitIds{};
  int16_t level = 1;
  std::string affiliate;  // as received
  std::string ref;        // as received
  std::string nick;       // as received
  uint16_t flags = 0;
  int16_t area = 0;
  int16_t clanId = 0;
  int8_t clanRole = 0;
  std::u16string statusText;
  std::array<int64_t, 8> times{};
  std::array<int32_t, 13> statistics{};
  std::array<int16_t, 6> counters{};
  AbilityStorage abilities;
  AwardCounters awards;
  PlayerAddressLog addressLog;
  uint8_t away = 0;
  uint8_t country = 0;
  int8_t attackValue1 = 0;
  int8_t attackValue2 = 0;
  int64_t attackTime = 0;
  bool dirty = false;
};

// 3 for flag 0x80, 2 for 0x40, 1 for 0x08, else 0.
int32_t PlayerModeratorLevel(uint16_t flags);
// The perk and skill points of a level's reward row (a level above 100 uses row 100; 0 below 2).
uint16_t LevelPercPoints(int16_t level);
uint16_t LevelSkillPoints(int16_t level);
// The points of levels 2 to level, summed in 16 bits.
uint16_t TotalPercPoints(int16_t level);
uint16_t TotalSkillPoints(int16_t level);

}  // namespace qlx
