#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/base/Singleton.h"

namespace qlx {

struct UnitStats;

// Game-wide figures the server's data sets, read once from the skill preset: experience curves,
// gambling, market durations and taxes, level rewards and the skill tables.
class GameSettings {
 public:
  static constexpr const char* kPresetPath = "data/preset/skillactions.xml";
  static constexpr int32_t kMaxRewardLevel = 100;

  // The rewards of reaching one level.
  struct LevelRewards {
    int32_t hp = 0;
    int32_t force = 0;
    uint16_t perc = 0;   // perk points
    uint16_t skill = 0;  // skill points
  };

  static GameSettings& Instance() { return Singleton<GameSettings>::Instance(); }
  // Tests: replaces the instance with one loaded from another preset file.
  static GameSettings& ResetForTest(const std::string& presetPath);

  GameSettings();
  explicit GameSettings(std::string presetPath);

  // Rows 2..level (row min(i, 100)), or only the row of the level when not cumulative; int32 sums wrap.
  LevelRewards SumLevelRewards(int16_t level, bool cumulative) const;
  // The highest value the skill may have at the level (0..100, in 16-bit steps); 0 for an unknown skill.
  int16_t SkillPercent(int32_t skill, int16_t level) const;
  // The stats' level of the skill, 0 when negative, without stats or for an unknown skill.
  int16_t GetSkillLevel(int32_t skill, const UnitStats* stats) const;
  // GetSkillLevel × the skill's factor for the weapon parameter; 0 for an unknown skill or parameter.
  float GetSkillBonus(int32_t parameter, int32_t skill, const UnitStats* stats) const;
  // The lines of the weapon figures the skill improves; empty for an unknown skill.
  void BuildSkillHint(std::u16string& out, int32_t skill, const UnitStats* stats, bool asEmpty) const;

  const std::string& GetPresetPath() const { return presetPath_; }

  int32_t version = 0;
  int32_t e_base = 1200;
  float e_factor = 1.3f;
  int32_t clan_e_base = 20000;
  float clan_e_factor = 0.8f;
  bool gambleenabled = false;
  uint16_t gamblecostbase = 50;
  float gamblecostlevelfactor = 3.0f;
  float gamblecostrankfactor = 4.0f;
  float gamblechanceincrease = 0.2f;
  float gamblechancedecrease = 0.1f;
  int64_t market_duration_selling = 6048000000000;        // 168 hours in 100 ns
  int64_t market_duration_buying = 216000000000;          // 6 hours
  int64_t market_duration_auction_buying = 432000000000;  // 12 hours
  int64_t market_duration_auction_bidding = 432000000000;
  int32_t market_tax = 100;
  int32_t market_minlevel = 3;
  int32_t attack_tax1 = 200;
  int32_t attack_tax2 = 100;
  // Per skill and weapon skill parameter: the improvement per skill point.
  std::array<std::array<float, 9>, 12> skillActions{};
  // Per skill: the level from which it can be trained.
  std::array<uint16_t, 12> enabledFromLevel{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  // Row L: the rewards of reaching level L; rows 0 and 1 stay 0.
  std::array<LevelRewards, kMaxRewardLevel + 1> levelRewards{};

 private:
  void Load();

  std::string presetPath_;
};

}  // namespace qlx
