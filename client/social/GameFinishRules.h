#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qlx {

struct GameResultSummary;

// The bonus kind names by index: 0..15 the bits of a bonus mask, 16 the extra "lost" kind.
inline constexpr std::array<const char*, 17> GameResultBonusKinds = {
    "collector",   "penaltylevel", "noobkill",  "penaltylimit", "enemynaked1",   "enemynaked2",
    "enemynaked3", "naked1",       "naked2",    "naked3",       "bonuslocation", "bonuslevel",
    "bonustime",   "doubleexp",    "bonusteam", "bonusmega",    "lost"};
inline constexpr int32_t kLostBonusKind = 16;
// The bits of the own bonus mask shown under the experience summary.
inline constexpr uint16_t kShownExpModifiers = 0xF388;

// -1 for 0, else the index of the lowest set bit.
int32_t LowestBitIndex(uint32_t value);
// The bonus kinds of the mask's set bits 0..15 in ascending order, then kind 16 when lost.
std::vector<int32_t> BonusIconKinds(uint16_t mask, bool lost);

// The experience won after the tournament cap: in a running tournament, won experience that would lift
// the player (experience E) above the tournament's level is cut to one point below the next level's
// threshold, never below 0. Unchanged outside a tournament or for nothing won.
int32_t CapTournamentExperience(int32_t experience, int32_t won, bool tournamentRunning,
                                int32_t tournamentLevel, int32_t base, float factor);

// The title's language key and its sound (empty for none) by battle result.
struct GameFinishTitle {
  std::u16string key;
  std::string sound;
};
GameFinishTitle GameFinishTitleFor(int32_t result);

// The kinds of counter row.
inline constexpr int32_t kCounterPlain = 0;
inline constexpr int32_t kCounterSeconds = 1;
inline constexpr int32_t kCounterMoney = 2;

// One counter row of the results page: its component, target and kind.
struct CounterRowSpec {
  const char* name;
  int32_t target;
  int32_t kind;
};
// The seven rows in order, the experience already capped; the battle time in whole seconds, saturated.
std::array<CounterRowSpec, 7> CounterRows(const GameResultSummary& summary, int32_t experienceWon);

// A row's value text: kind 1 "h:mm:ss", kind 2 money markup, else the number.
std::u16string CounterValueText(int32_t kind, int32_t value);
// The time to count a row: the timing, halved for a target below 5.
int32_t CounterCountTime(int32_t countTiming, int32_t target);
// The value shown after elapsed ms of counting: rounded share of the target, at most the target; a
// target of 0 or below at once.
int32_t CounterShownValue(int64_t elapsed, int32_t countTime, int32_t target);
// A row's last shown value before it counts: 1 for a positive target, else -1.
int32_t CounterFirstLastShown(int32_t target);
// A counter tick (flying copy and sound): more than 150 ms after the last, for a changed value not 0.
bool CounterTickDue(int64_t now, int64_t lastTick, int32_t shown, int32_t lastShown);

// The experience shown after elapsed ms of filling: truncated share of what was won, at most that.
int32_t FillShownExperience(int64_t elapsed, int32_t fillTime, int32_t won);

// The message for a result without experience: the tutorial's, else the one for damage given, else none
// (the layout's text stays).
std::optional<std::u16string> NoExperienceKey(int32_t gameType, int32_t damageGiven);
// The reason why less experience was given, by result and bonus mask; none when there is no reason.
std::optional<std::u16string> ReducedExperienceKey(int32_t result, uint16_t mask);

}  // namespace qlx
