/*
 * Turns the skill preset into game-wide settings and answers questions about level rewards and
 * skills from them. Construction loads the file: the root must be "skills", and a static key table
 * writes its values into the fields, handing skill elements and reward rows to tables of their
 * own. The awards element goes to AwardManager instead, so building the settings also reaches into
 * that singleton. The query methods only read the loaded figures and take the unit's own skill
 * levels from the UnitStats passed in.
 */
#include "game/model/GameSettings.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string_view>
#include <utility>

#include "engine/core/log/LogLine.h"
#include "engine/core/text/FormatText.h"
#include "engine/core/text/Parsing.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/core/xml/FirstElement.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/core/xml/XMLKeyTable.h"
#include "engine/core/xml/XMLLoader.h"
#include "game/model/AwardManager.h"
#include "game/model/ModelTables.h"
#include "game/model/UnitStats.h"

namespace qlx {

namespace {

constexpr int64_t kHundredNanosecondsPerHour = 36000000000;
constexpr size_t kSettingsSkills = SkillNames.size();
constexpr size_t kSettingsSkillParameters = WeaponSkillParameterNames.size();

// Hours from data in 100-ns units, saturated at the int64 range.
int64_t HoursToFileTime(std::string_view text) {
  const int64_t hours = ToInt64(text);
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  // Compares against the divided limits because the product itself could overflow, which is
  // undefined for signed numbers. The largest hour count that fits is 256204778; 168 hours gives
  // 6048000000000.
  if (hours > kMax / kHundredNanosecondsPerHour) return kMax;
  if (hours < kMin / kHundredNanosecondsPerHour) return kMin;
  return hours * kHundredNanosecondsPerHour;
}

float ToFloat(std::string_view text) { return static_cast<float>(ToDouble(text)); }

// The row of "level2" … "level100", written exactly; 0 for any other name.
int32_t RewardRowOf(std::string_view name) {
  constexpr std::string_view kPrefix = "level";
  if (name.substr(0, kPrefix.size()) != kPrefix) return 0;
  const std::string_view digits = name.substr(kPrefix.size());
  // Refusing a leading zero leaves one spelling per row: "level7" gives 7, "level07" gives 0. The
  // limit of three digits keeps row at 999 or less, so the loop cannot overflow.
  if (digits.empty() || digits.size() > 3 || digits.front() == '0') return 0;
  int32_t row = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return 0;
    row = row * 10 + (c - '0');
  }
  // Level 1 and numbers above 100 also give 0, so a nonzero result can index levelRewards
  // directly.
  return row >= 2 && row <= GameSettings::kMaxRewardLevel ? row : 0;
}

const XMLKeyTable<GameSettings::LevelRewards>& RewardKeys() {
  using Row = GameSettings::LevelRewards;
  static const XMLKeyTable<Row> keys = {
      {"hp", XMLField(&Row::hp, ToInt)},
      {"force", XMLField(&Row::force, ToInt)},
      {"perc", XMLField(&Row::perc, StringToUShort)},
      {"skill", XMLField(&Row::skill, StringToUShort)},
  };
  return keys;
}

// One skill's element: its opening level and the factor of each weapon skill parameter.
struct SkillRow {
  uint16_t& enabledFromLevel;
  std::array<float, 9>& actions;
};

XMLKeyTable<SkillRow> BuildSkillRowKeys() {
  XMLKeyTable<SkillRow> keys = {
      {"enabledfromlevel",
       [](SkillRow& row, const XMLKeyValue& v) { row.enabledFromLevel = StringToUShort(v.text); }},
  };
  // Captures p by value because the handlers run after the loop has ended. A name's position
  // decides its column in actions, so there may be at most nine names.
  for (size_t p = 0; p < kSettingsSkillParameters; ++p) {
    keys.Add({std::string(WeaponSkillParameterNames[p]),
              [p](SkillRow& row, const XMLKeyValue& v) { row.actions[p] = ToFloat(v.text); }});
  }
  return keys;
}

const XMLKeyTable<SkillRow>& SkillRowKeys() {
  static const XMLKeyTable<SkillRow> keys = BuildSkillRowKeys();
  return keys;
}

XMLKeyTable<GameSettings> BuildSettingsKeys() {
  using S = GameSettings;
  using Value = XMLKeyValue;
  XMLKeyTable<S> keys = {
      {"version", XMLField(&S::version, ToInt)},
      {"gambleenabled", XMLField(&S::gambleenabled, ParseBool)},
      {"gamblecostbase", XMLField(&S::gamblecostbase, StringToUShort)},
      {"gamblecostlevelfactor", XMLField(&S::gamblecostlevelfactor, ToFloat)},
      {"gamblecostrankfactor", XMLField(&S::gamblecostrankfactor, ToFloat)},
      {"gamblechanceincrease", XMLField(&S::gamblechanceincrease, ToFloat)},
      {"gamblechancedecrease", XMLField(&S::gamblechancedecrease, ToFloat)},
      {"e_base", XMLField(&S::e_base, ToInt)},
      {"clan_e_base", XMLField(&S::clan_e_base, ToInt)},
      {"e_factor", XMLField(&S::e_factor, ToFloat)},
      {"clan_e_factor", XMLField(&S::clan_e_factor, ToFloat)},
      {"market_duration_selling", XMLField(&S::market_duration_selling, HoursToFileTime)},
      {"market_duration_buying", XMLField(&S::market_duration_buying, HoursToFileTime)},
      {"market_duration_auction_bidding", XMLField(&S::market_duration_auction_bidding, HoursToFileTime)},
      {"market_duration_auction_buying", XMLField(&S::market_duration_auction_buying, HoursToFileTime)},
      {"attack_tax1", XMLField(&S::attack_tax1, ToInt)},
      {"attack_tax2", XMLField(&S::attack_tax2, ToInt)},
      {"market_tax", XMLField(&S::market_tax, ToInt)},
      {"market_minlevel", XMLField(&S::market_minlevel, ToInt)},
      {"awards", [](S&, const Value& v) { AwardManager::Instance().Parse(v.element); }},
  };
  // A skill's position in SkillNames is its row in enabledFromLevel and skillActions, and also the
  // skill number the query methods take. Reordering the names therefore renumbers the skills, and
  // the arrays have room for twelve.
  for (size_t s = 0; s < kSettingsSkills; ++s) {
    keys.Add({"skill_" + std::string(SkillNames[s]), [s](S& settings, const Value& v) {
                if (!v.element) return;
                SkillRow row{settings.enabledFromLevel[s], settings.skillActions[s]};
                SkillRowKeys().Read(row, *v.element);
              }});
  }
  // Reward rows are recognised by parsing the name instead of by one key each: "level25" fills
  // levelRewards[25]. Names that give row 0 are ignored.
  keys.SetUnknownChild([](S& settings, const Value& v) {
    const int32_t row = RewardRowOf(v.name);
    if (row != 0 && v.element) RewardKeys().Read(settings.levelRewards[row], *v.element);
  });
  return keys;
}

const XMLKeyTable<GameSettings>& SettingsKeys() {
  static const XMLKeyTable<GameSettings> keys = BuildSettingsKeys();
  return keys;
}

// Checks the sign before callers cast the number to size_t, where a negative one would turn into a
// huge index.
bool ValidSkill(int32_t skill) { return skill >= 0 && skill < static_cast<int32_t>(kSettingsSkills); }

// Parameters shown as percentages in the skill hint.
bool IsPercentSkillParameter(size_t parameter) {
  // These are positions in WeaponSkillParameterNames, so a change in the order of the names must
  // be matched here.
  return parameter == 0 || parameter == 2 || parameter == 3 || parameter == 6 || parameter == 7 ||
         parameter == 8;
}

}  // namespace

GameSettings& GameSettings::ResetForTest(const std::string& presetPath) {
  Singleton<GameSettings>::InstallForTest(std::make_unique<GameSettings>(presetPath));
  return Instance();
}

GameSettings::GameSettings() : GameSettings(kPresetPath) {}

// Load runs in the constructor body, after the member initialisers, so presetPath_ is already set
// and the preset's values overwrite the defaults.
GameSettings::GameSettings(std::string presetPath) : presetPath_(std::move(presetPath)) { Load(); }

void GameSettings::Load() {
  XMLLoader loader(Utf8ToWide(presetPath_));
  IntrusivePtr<XMLElement> document = loader.Execute(true, false);
  const XMLElement::Child* root = FirstElement(document);
  // A bad root is only logged. The object stays usable with its default figures, zero skill
  // factors and zero rewards.
  if (root == nullptr || root->name != "skills") {
    LogLine(LogLevel::Error) << "Skill preset is corrupt.";
    return;
  }
  SettingsKeys().Read(*this, *root->element);
}

// Adds row 100 again for each level past 100: the cumulative sum for level 102 counts it three
// times, while level 102 alone counts it once. Levels below 2 give zeros.
GameSettings::LevelRewards GameSettings::SumLevelRewards(int16_t level, bool cumulative) const {
  // Sums in unsigned arithmetic so that they wrap as two's complement.
  uint32_t hp = 0;
  uint32_t force = 0;
  LevelRewards sum;
  for (int32_t i = 2; i <= level; ++i) {
    if (!cumulative && i != level) continue;
    const LevelRewards& row = levelRewards[static_cast<size_t>(std::min(i, kMaxRewardLevel))];
    hp += static_cast<uint32_t>(row.hp);
    force += static_cast<uint32_t>(row.force);
    // The addition is done in int and cut back to 16 bits, so the points wrap at 65536.
    sum.perc = static_cast<uint16_t>(sum.perc + row.perc);
    sum.skill = static_cast<uint16_t>(sum.skill + row.skill);
  }
  sum.hp = static_cast<int32_t>(hp);
  sum.force = static_cast<int32_t>(force);
  return sum;
}

// The cap rises by 2 per level, with the opening level counted as the first. For a skill opened at
// level 5, level 4 gives 0, level 5 gives 2, level 10 gives 12, and from level 54 on it stays at
// 100.
int16_t GameSettings::SkillPercent(int32_t skill, int16_t level) const {
  if (!ValidSkill(skill)) return 0;
  const auto v = static_cast<int16_t>(level - enabledFromLevel[static_cast<size_t>(skill)] + 1);
  if (v < 0) return 0;
  const auto doubled = static_cast<int16_t>(2 * v);
  // Doubling can leave the 16-bit range: 20000 becomes 40000, which is stored as -25536. Such a
  // wrapped value counts as 0.
  if (doubled < 0) return 0;
  return doubled > 100 ? int16_t{100} : doubled;
}

int16_t GameSettings::GetSkillLevel(int32_t skill, const UnitStats* stats) const {
  if (stats == nullptr || !ValidSkill(skill)) return 0;
  const int16_t value = stats->skills[static_cast<size_t>(skill)];
  return value < 0 ? int16_t{0} : value;
}

// Null stats need no check here because GetSkillLevel answers 0 for them. Level 10 with a factor
// of 0.02 gives 0.2; the result stays a fraction, unlike the percentages in the hint.
float GameSettings::GetSkillBonus(int32_t parameter, int32_t skill, const UnitStats* stats) const {
  if (!ValidSkill(skill) || parameter < 0 || parameter >= static_cast<int32_t>(kSettingsSkillParameters))
    return 0.0f;
  return static_cast<float>(GetSkillLevel(skill, stats)) *
         skillActions[static_cast<size_t>(skill)][static_cast<size_t>(parameter)];
}

// Without stats the lines show the gain of a single skill point below an introductory line. With
// stats the gain is multiplied by the skill's level. At level 0, or with asEmpty, the introduction
// is followed by the emptyskill texts, which receive no figure.
void GameSettings::BuildSkillHint(std::u16string& out, int32_t skill, const UnitStats* stats,
                                  bool asEmpty) const {
  out.clear();
  if (!ValidSkill(skill)) return;
  const int16_t g = stats != nullptr ? GetSkillLevel(skill, stats) : int16_t{0};
  const bool empty = asEmpty || (stats != nullptr && g == 0);
  if (stats == nullptr || g == 0 || asEmpty) out = Localize(u"$hierarchy.emptyskill.improves");
  for (size_t p = 0; p < kSettingsSkillParameters; ++p) {
    float f = skillActions[static_cast<size_t>(skill)][p];
    // The negated comparison skips a NaN factor as well as those near zero. It tests the raw
    // factor, before the scaling by 100 and by level.
    if (!(std::fabs(f) > 1e-5f)) continue;
    if (IsPercentSkillParameter(p)) f *= 100.0f;
    if (stats != nullptr) f *= static_cast<float>(g);
    const std::u16string name = WidenString(WeaponSkillParameterNames[p]);
    // The figure loses its sign: a percentage factor of -0.05 at level 4 becomes -20 and is passed
    // on as 20, so the localised text has to tell a gain from a reduction.
    const std::u16string line =
        empty ? FormatText(Localize(u"$hierarchy.emptyskill." + name), {})
              : FormatText(Localize(u"$hierarchy.skill." + name), {static_cast<double>(std::fabs(f))});
    if (!out.empty()) out += u"\n";
    out += line;
  }
}

}  // namespace qlx
