/*
 * Turns the outcome of a battle into what a results page shows: the title, the counter rows, the
 * capped experience, the bonus kinds and the messages about missing or reduced experience. The
 * functions keep no state of their own; a caller that animates passes in the elapsed time or the
 * last shown value and gets the answer for that moment. CapTournamentExperience has to run before
 * CounterRows, which takes the won experience as given.
 */
#include "client/social/GameFinishRules.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/text/FormatText.h"
#include "game/model/Experience.h"
#include "game/model/GameResultSummary.h"

namespace qlx {

namespace {

constexpr int16_t kFinishMaxLevel = 50;
constexpr int64_t kCounterTickMs = 150;
constexpr size_t kCounterTextLimit = 100;

int32_t FinishClampToInt32(int64_t value) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

bool AnyMaskBit(uint16_t mask, std::initializer_list<int32_t> bits) {
  return std::any_of(bits.begin(), bits.end(), [mask](int32_t bit) { return (mask >> bit & 1) != 0; });
}

}  // namespace

int32_t LowestBitIndex(uint32_t value) {
  if (value == 0) return -1;
  int32_t index = 0;
  while ((value & 1u) == 0) {
    value >>= 1;
    ++index;
  }
  return index;
}

std::vector<int32_t> BonusIconKinds(uint16_t mask, bool lost) {
  std::vector<int32_t> kinds;
  uint32_t rest = mask;
  while (rest != 0) {
    const int32_t bit = LowestBitIndex(rest);
    kinds.push_back(bit);
    // Clears the lowest set bit, so the loop runs once per set bit in ascending order: 0x000A
    // gives kind 1, leaves 0x0008, gives kind 3 and ends.
    rest &= rest - 1;
  }
  if (lost) kinds.push_back(kLostBonusKind);
  return kinds;
}

int32_t CapTournamentExperience(int32_t experience, int32_t won, bool tournamentRunning,
                                int32_t tournamentLevel, int32_t base, float factor) {
  if (!tournamentRunning || won < 1) return won;
  // Added in 64 bits and clamped afterwards, because the sum of two large int32 values could
  // overflow.
  const int64_t total = static_cast<int64_t>(experience) + won;
  const int16_t level = LevelFromExperience(FinishClampToInt32(total), base, factor, kFinishMaxLevel);
  if (level <= tournamentLevel) return won;
  const int16_t next = static_cast<int16_t>(std::clamp<int32_t>(tournamentLevel + 1, 0, 1000));
  // With 900 points before the battle, 300 won and the next level starting at 1000, this gives
  // 1000 - 1 - 900 = 99. A player already at or past that threshold gets a negative number, which
  // is raised to 0 below.
  const int64_t capped = static_cast<int64_t>(ExperienceForLevel(next, base, factor)) - 1 - experience;
  return FinishClampToInt32(std::max<int64_t>(capped, 0));
}

GameFinishTitle GameFinishTitleFor(int32_t result) {
  switch (result) {
    case 1:
      return {u"$hierarchy.Screen.GameFinish.Win", "/sound/game_win.ogg"};
    case 2:
      return {u"$hierarchy.Screen.GameFinish.Lose", "/sound/game_lose.ogg"};
    default:
      return {u"$hierarchy.Screen.GameFinish.Abort", ""};
  }
}

std::array<CounterRowSpec, 7> CounterRows(const GameResultSummary& summary, int32_t experienceWon) {
  return {{{"unitskilled", summary.unitsKilled, kCounterPlain},
           {"unitslost", summary.unitsLost, kCounterPlain},
           {"damagetaken", summary.damageTaken, kCounterPlain},
           {"damagegiven", summary.damageGiven, kCounterPlain},
           {"elapsed", FinishClampToInt32(summary.elapsed / 1000), kCounterSeconds},
           {"money", summary.money, kCounterMoney},
           {"exp", experienceWon, kCounterPlain}}};
}

std::u16string CounterValueText(int32_t kind, int32_t value) {
  switch (kind) {
    case kCounterSeconds:
      // 3725 seconds become "1:02:05"; the hours are not padded.
      return FormatText(u"%d:%02d:%02d", {value / 3600, value % 3600 / 60, value % 60}, kCounterTextLimit);
    case kCounterMoney:
      return FormatText(u"%d#{ec}", {value}, kCounterTextLimit);
    default:
      return FormatText(u"%d", {value}, kCounterTextLimit);
  }
}

int32_t CounterCountTime(int32_t countTiming, int32_t target) {
  return target < 5 ? countTiming / 2 : countTiming;
}

int32_t CounterShownValue(int64_t elapsed, int32_t countTime, int32_t target) {
  // A target of 0 or below is reached at once: counting away from it would never meet it.
  if (countTime <= 0 || target <= 0) return target;
  const double share =
      static_cast<double>(elapsed) / static_cast<double>(countTime) * static_cast<double>(target);
  // Adding 0.5 before the floor rounds to the nearest number: 200 ms of 800 towards 10 is 2.5 and
  // shows 3. From the target on, the exact target is returned, so a caller can test for the end by
  // equality.
  const double rounded = std::floor(share + 0.5);
  if (rounded >= static_cast<double>(target)) return target;
  return rounded <= 0.0 ? 0 : static_cast<int32_t>(rounded);
}

int32_t CounterFirstLastShown(int32_t target) { return target > 0 ? 1 : -1; }

bool CounterTickDue(int64_t now, int64_t lastTick, int32_t shown, int32_t lastShown) {
  return now - lastTick > kCounterTickMs && shown != 0 && shown != lastShown;
}

int32_t FillShownExperience(int64_t elapsed, int32_t fillTime, int32_t won) {
  if (fillTime <= 0 || won <= 0) return won;
  const double share =
      static_cast<double>(elapsed) / static_cast<double>(fillTime) * static_cast<double>(won);
  if (share >= static_cast<double>(won)) return won;
  // Truncation holds the last point back until the full time is over: a share of 9.9 out of 10
  // still shows 9.
  return share <= 0.0 ? 0 : static_cast<int32_t>(share);
}

std::optional<std::u16string> NoExperienceKey(int32_t gameType, int32_t damageGiven) {
  if (gameType == 0) return u"$hierarchy.Screen.GameFinish.NoExpTutorial";
  if (damageGiven >= 1) return u"$hierarchy.Screen.GameFinish.LessExpirience3";
  return std::nullopt;
}

std::optional<std::u16string> ReducedExperienceKey(int32_t result, uint16_t mask) {
  if (result == 2) return u"$hierarchy.Screen.GameFinish.LessExpirience";
  if (result != 1) return std::nullopt;
  // The first match wins, so a mask with bits 1 and 7 gets the message for bit 1. A set bit 11
  // cancels that message, and the later tests then decide.
  if (AnyMaskBit(mask, {1}) && !AnyMaskBit(mask, {11}))
    return u"$hierarchy.Screen.GameFinish.LessExpirience2";
  if (AnyMaskBit(mask, {7, 8, 9})) return u"$hierarchy.Screen.GameFinish.LessExpirience5";
  if (AnyMaskBit(mask, {4, 5, 6})) return u"$hierarchy.Screen.GameFinish.LessExpirience4";
  return std::nullopt;
}

}  // namespace qlx
