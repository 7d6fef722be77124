/*
 * Turns an award id and a level into localised text: a title, a hint, icon markup, a description
 * joined from these, and a progress bar. Nothing is kept between calls: templates are looked up by
 * keys built from the numbers, and thresholds are read from AwardManager. Arguments are tested
 * first and bad ones give an empty string, so a caller can append a result without checking it.
 */
#include "client/gui/AwardText.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/text/FormatText.h"
#include "engine/core/text/TextLocalizer.h"
#include "game/model/AwardCounters.h"
#include "game/model/AwardManager.h"
#include "game/model/AwardSetting.h"
#include "game/model/Player.h"

namespace qlx {

namespace {

constexpr int32_t kAwardCount = 18;
constexpr int32_t kTopLevel = 4;
constexpr int32_t kAwardDangerousOne = 0;
constexpr int32_t kAwardChampion = 2;
constexpr int32_t kAwardDevoted = 7;
constexpr int32_t kAwardPromoter = 14;
constexpr int32_t kAwardEternal = 15;
constexpr int32_t kAwardAchiever = 17;
constexpr int32_t kBarWidth = 200;

bool IsAward(int32_t award) { return award >= 0 && award < kAwardCount; }

bool HasLevelTexts(int32_t award) { return award == kAwardChampion || award == kAwardAchiever; }

// "$hierarchy." key with decimal suffixes, localised.
std::u16string LocalizeKey(const std::string& key) {
  // Widens char by char, which is right only for ASCII; the keys passed in are plain literals and
  // decimal digits.
  std::u16string wide(key.begin(), key.end());
  return Localize(u"$hierarchy." + wide);
}

int32_t Threshold(int32_t award, int32_t level) {
  const AwardSetting* setting = AwardManager::Instance().Find(award);
  // A missing setting and a level outside 0..4 both read as 0, which the progress code relies on
  // to stop before it divides.
  if (setting == nullptr || level < 0 || level > kTopLevel) return 0;
  return setting->levels[static_cast<size_t>(level)].counter;
}

}  // namespace

std::u16string FormatAwardTitle(int32_t award, uint8_t level) {
  if (!IsAward(award) || level == 0 || level > kTopLevel) return {};
  const std::u16string title = LocalizeKey("awardtitle" + std::to_string(award));
  return FormatText(LocalizeKey("awardlevel" + std::to_string(level)), {title});
}

std::u16string FormatAwardHint(int32_t award, uint8_t level) {
  if (!IsAward(award) || level == 0 || level > kTopLevel) return {};
  std::string key = "awardhint" + std::to_string(award);
  // Award 2 at level 3 looks up "awardhint2_3", while award 5 uses "awardhint5" for every level.
  if (HasLevelTexts(award)) key += "_" + std::to_string(level);
  const std::u16string hint = LocalizeKey(key);
  // Shown as it stands, only bounded.
  if (HasLevelTexts(award)) return FormatText(u"%s", {hint});
  int32_t threshold = Threshold(award, level);
  // Integer division drops the remainder: a threshold of 150 is shown as 2.
  if (award == kAwardEternal) threshold /= 60;
  return FormatText(hint, {threshold});
}

std::u16string FormatAwardIconTag(int32_t award, uint8_t level, bool small) {
  if (!IsAward(award) || level == 0) return {};
  return FormatText(small ? u"#{award%02d%us}" : u"#{award%02d%u}", {award, static_cast<uint32_t>(level)});
}

std::u16string FormatAwardDescription(int32_t award, uint8_t level, bool withIcon, bool withLevelHint) {
  if (!IsAward(award) || level == 0) return {};
  std::u16string text =
      u"#[*0]#[@1]" + FormatAwardTitle(award, level) + u"\n#[*0]" + FormatAwardHint(award, level);
  if (withIcon) text = FormatAwardIconTag(award, level, false) + u"#[*0]\n" + text;
  if (withLevelHint) text += FormatText(LocalizeKey("award_minlevelhint"), {8, 8});
  return text;
}

std::u16string FormatAwardProgress(const AwardCounters& counters, int32_t statistic12, int32_t award) {
  if (!IsAward(award) || HasLevelTexts(award)) return {};
  const int32_t held = counters.flags[static_cast<size_t>(award)];
  const int32_t shown = std::min(held, counters.GetLevel(award));
  // Counted from the held level, not the shown one: with 2 held and a computed level of 1, the bar
  // runs from threshold 1 to threshold 3.
  const int32_t next = held + 1;
  // The settings hold no level after the top one.
  if (shown >= kTopLevel || next > kTopLevel) return {};
  int32_t value = counters.GetScaledValue(award);
  if (award == kAwardPromoter) value = std::min(value, statistic12);
  // Awards 0 and 7 measure from zero. With thresholds 10 and 30 and a value of 20, they fill 20/30
  // (133 pixels), the others 10/20 (100 pixels).
  const int32_t base = award == kAwardDangerousOne || award == kAwardDevoted ? 0 : Threshold(award, shown);
  const int64_t span = static_cast<int64_t>(Threshold(award, next)) - base;
  // Also catches a missing setting, where both thresholds are 0, and so keeps the division below
  // from a zero divisor.
  if (span <= 0) return {};
  const float fraction = std::clamp(
      static_cast<float>(static_cast<int64_t>(value) - base) / static_cast<float>(span), 0.0f, 1.0f);
  const auto n = static_cast<int32_t>(std::floor(fraction * static_cast<float>(kBarWidth) + 0.5f));
  return FormatText(u"\n#[*0]#{pbar}#{<-200}#{pbar_line|%d}", {n});
}

std::u16string FormatAwardProgress(const IntrusivePtr<Player>& player, int32_t award) {
  if (!player) return {};
  return FormatAwardProgress(player->awards, player->statistics[12], award);
}

}  // namespace qlx
