/*
 * Derives what a pre-game room shows and permits from the room and a set of inputs.
 * JudgePreGameRoom runs one helper per topic, each filling its part of a shared result, and then
 * combines them into the blocked state, the start or ready button and a single warning. The
 * judging leaves the room unchanged; the edit functions at the end change a header directly.
 */
#include "client/lobby/PreGameConditions.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/text/FormatText.h"
#include "engine/core/text/TextLocalizer.h"
#include "game/model/PlayerTag.h"

namespace qlx {

namespace {

// The strongest team's level sum may reach 1.65 times the weakest's before the room counts as
// unbalanced.
constexpr float kConditionBalanceRatio = 1.65f;
constexpr float kConditionMaxEquipment = 1.5f;
constexpr int32_t kConditionMaxBonus = 3000;
constexpr int32_t kConditionMaxBonusAbility = 6000;
// Indexed by player level; levels above 6 use the last entry. Each factor must stay below 1/3,
// because PreGameExtraExpPercent divides by 1 - 3f.
constexpr std::array<double, 7> kConditionLevelFactors = {0.0, 0.01, 0.03, 0.05, 0.1, 0.15, 0.25};

// Sums of 20 and 12 are unbalanced, as the limit is 1.65 × 12 = 19.8; 19 and 12 pass. Rooms with a
// total of 10 or less are not judged.
bool ConditionUnbalanced(const PreGameRoom& room) {
  if (room.LevelSum() <= 10 || room.TeamsWithPlayers() < 2) return false;
  int32_t strongest = -1;
  int32_t weakest = -1;
  // Teams count from 1, so entry 0 is left out. -1 marks that no team has been seen yet.
  for (int32_t team = 1; team <= PreGamePlayerSlots::kSlots; ++team) {
    const auto& entry = room.Teams()[static_cast<size_t>(team)];
    // A team with a sum of 0 would make the limit 0 and any opponent too strong.
    if (entry.firstSlot < 0 || entry.levelSum <= 0) continue;
    if (strongest < 0 || entry.levelSum > strongest) strongest = entry.levelSum;
    if (weakest < 0 || entry.levelSum < weakest) weakest = entry.levelSum;
  }
  if (strongest < 0) return false;
  const float limit = kConditionBalanceRatio * static_cast<float>(weakest);
  return static_cast<float>(strongest) > limit;
}

void ConditionJoin(std::u16string& out, const std::u16string& line) {
  if (!out.empty()) out += u'\n';
  out += line;
}

// The tournament sign; answers whether the artifacts are the only unmet condition.
bool ConditionTournament(const PreGameRoom& room, const PreGameConditionInput& input,
                         PreGameConditionResult& out) {
  // Without a tournament match the sign stays hidden and none of its conditions can block the
  // start.
  out.tournamentShown = input.tournamentMatch;
  if (!out.tournamentShown) return false;
  std::vector<std::u16string> unmet;
  bool artifacts = false;
  if (!input.inTournamentArea) {
    unmet.push_back(
        FormatText(Localize(u"$hierarchy.tournament.battlecondition1"), {input.tournamentAreaTitle}));
  }
  if (room.PlayerCount() != 2) unmet.push_back(Localize(u"$hierarchy.tournament.battlecondition2"));
  if (room.Header().gameType != 1) unmet.push_back(Localize(u"$hierarchy.tournament.battlecondition3"));
  if (!input.artifactsAllowed && input.artifactCount > 0) {
    unmet.push_back(Localize(u"$hierarchy.tournament.battlecondition4"));
    artifacts = true;
  }
  if (unmet.empty()) {
    out.tournamentCaption = Localize(u"$hierarchy.tournament.battle_valid");
    out.tournamentHint = Localize(u"$hierarchy.tournament.battle_valid_hint");
    return false;
  }
  out.tournamentCaption = Localize(u"$hierarchy.tournament.battle_invalid");
  out.tournamentHint = Localize(u"$hierarchy.tournament.battle_invalid_hint");
  for (const auto& line : unmet) ConditionJoin(out.tournamentHint, line);
  // True just when removing the artifacts would make the battle valid. With three players in the
  // room as well, two conditions are unmet and the result is false, so the room is not blocked on
  // this account.
  return artifacts && unmet.size() == 1;
}

// With no lookup function set, a clan counts as not listed.
bool ConditionInList(const PreGameConditionInput& input, int16_t clan) {
  return input.inClanBattleList && input.inClanBattleList(clan);
}

void ConditionFame(const PreGameRoom& room, const PreGameConditionInput& input, PreGameConditionResult& out) {
  // The sign needs a player with a clan, more than two people and at least two occupied teams.
  if (input.ownClan == 0 || room.PlayerCount() <= 2 || room.TeamsWithPlayers() < 2) return;
  std::vector<const PreGameTeamEntry*> teams;
  bool foreign = false;
  for (int32_t team = 1; team <= PreGamePlayerSlots::kSlots; ++team) {
    const auto& entry = room.Teams()[static_cast<size_t>(team)];
    if (entry.players.empty()) continue;
    teams.push_back(&entry);
    for (const auto& player : entry.players) {
      // One player from another clan that is not yet in the list is enough to show the sign.
      if (player->clanId != 0 && player->clanId != input.ownClan && !ConditionInList(input, player->clanId)) {
        foreign = true;
      }
    }
  }
  if (!foreign) return;
  out.fameShown = true;
  std::vector<std::u16string> unmet;
  // Exactly two teams, each of one clan of its own.
  std::array<int16_t, 2> clans{};
  bool first = teams.size() == 2;
  // The loop runs just for exactly two teams, which keeps i within the two clan slots. Empty teams
  // were left out above, so front() has a player to return.
  for (size_t i = 0; first && i < teams.size(); ++i) {
    clans[i] = teams[i]->players.front()->clanId;
    for (const auto& player : teams[i]->players) {
      if (player->clanId != clans[i]) first = false;
    }
    // Also rules out clan 0, which stands for no clan.
    if (clans[i] < 100) first = false;
  }
  if (first && clans[0] == clans[1]) first = false;
  if (room.PlayerCount() < 4 || room.PlayerCount() > 6) first = false;
  // The other two conditions compare two clan teams, so they are judged once this one holds.
  if (!first) {
    unmet.push_back(Localize(u"$hierarchy.fame.battlecondition1"));
  } else {
    // Level sums of 20 and 25 still pass; 20 and 26 do not.
    if (std::abs(teams[0]->levelSum - teams[1]->levelSum) > 5) {
      unmet.push_back(Localize(u"$hierarchy.fame.battlecondition2"));
    }
    const int16_t opponent = clans[0] != input.ownClan ? clans[0] : clans[1];
    if (ConditionInList(input, opponent)) unmet.push_back(Localize(u"$hierarchy.fame.battlecondition3"));
  }
  out.fameValid = unmet.empty();
  out.fameHint = Localize(u"$hierarchy.fame.battlefame");
  if (out.fameValid) {
    out.fameCaption = Localize(u"$hierarchy.fame.title_valid");
    return;
  }
  out.fameCaption = Localize(u"$hierarchy.fame.title_invalid");
  ConditionJoin(out.fameHint, Localize(u"$hierarchy.fame.conditions"));
  for (const auto& line : unmet) ConditionJoin(out.fameHint, line);
}

void ConditionExtraExp(const PreGameConditionInput& input, PreGameConditionResult& out) {
  // Scales the factor to 0..1: 0.75 gives 0.5, and 1.5 or more gives 1.
  const float ratio =
      std::clamp(input.equipmentFactor, 0.0f, kConditionMaxEquipment) / kConditionMaxEquipment;
  // A fee of 4500 counts as 3000 without the ability and in full with it; a negative fee counts as
  // 0.
  out.artifactBonus = std::clamp(input.artifactFee, 0,
                                 input.extraExpAbility ? kConditionMaxBonusAbility : kConditionMaxBonus);
  out.extraShown = ratio > 0.01f || input.extraExpAbility || out.artifactBonus > 0;
  PreGameExtraExpPercent(input.ownLevel, ratio, out.extraCurrent, out.extraMaximal);
  if (input.extraExpAbility)
    ConditionJoin(out.extraHint, Localize(u"$hierarchy.Screen.PreGame.extraexphint2"));
  if (ratio > 0.01f) {
    ConditionJoin(out.extraHint, FormatText(Localize(u"$hierarchy.Screen.PreGame.extraexphint1b"),
                                            {out.extraCurrent, out.extraMaximal}));
  }
  if (out.artifactBonus > 0) {
    ConditionJoin(out.extraHint,
                  FormatText(Localize(u"$hierarchy.Screen.PreGame.extraexphint3"), {out.artifactBonus}));
  }
}

void ConditionControls(const PreGameRoom& room, const PreGameConditionInput& input,
                       PreGameConditionResult& out) {
  const bool host = room.IsHost();
  const auto& header = room.Header();
  // Clamped in the result alone: a header with 30 is shown as 40 and keeps its 30.
  out.turnTime = std::clamp<int16_t>(header.turnTime, 40, 120);
  out.timeAddEnabled = out.turnTime < 120;
  out.timeDecEnabled = out.turnTime > 40;
  // 100 seconds become "01:40".
  out.turnTimeText = FormatText(u"%02d:%02d", {out.turnTime / 60, out.turnTime % 60});

  const int32_t level = input.ownLevel;
  // The minimum can go down to 1 only for a player below level 3; for others it stops at 2.
  out.levelMinDecEnabled = header.levelMin > 2 || (header.levelMin == 2 && level < 3);
  out.levelMinAddEnabled = header.levelMin < room.LowestLevel();
  out.levelMaxDecEnabled = header.levelMax > room.HighestLevel();
  // From level 3 the maximum can rise to 50, at level 1 to 2, and at level 2 not at all.
  out.levelMaxAddEnabled = (level >= 3 && header.levelMax < 50) || (level == 1 && header.levelMax < 2);
  out.levelText = header.levelMin == header.levelMax
                      ? FormatText(u"%d", {header.levelMin})
                      : FormatText(u"%d-%d", {header.levelMin, header.levelMax});

  out.balanceShown = header.teamCount == 2 && room.PlayerCount() >= 4 && input.areaMaxPlayers >= 4;
  // Reports a leftover automatic setting in a room that no longer offers the choice, so that it
  // can be cleared.
  out.clearAutoBalance = !out.balanceShown && room.IsAutoBalance();
  const bool automatic = out.balanceShown && room.IsAutoBalance();
  // The host gets exactly one of the two buttons enabled, the one that switches to the other mode.
  out.manualEnabled = host && automatic;
  out.autoEnabled = host && !automatic;
}

}  // namespace

// At level 3, f is 0.05 and k 0.15: the maximum is 1 / 0.85 - 1, rounded to 18 percent, and a
// ratio of 0.5 gives 0.925 / 0.85 - 1, rounded to 9. A ratio of 1 reaches the maximum, 0 gives 0.
void PreGameExtraExpPercent(uint8_t level, float ratio, int32_t& current, int32_t& maximal) {
  const double f = kConditionLevelFactors[std::min<size_t>(level, kConditionLevelFactors.size() - 1)];
  const double k = 3.0 * f;
  maximal = static_cast<int32_t>(std::floor(((1.0 / (1.0 - k)) - 1.0) * 100.0 + 0.5));
  current = static_cast<int32_t>(std::floor((((k * ratio + 1.0 - k) / (1.0 - k)) - 1.0) * 100.0 + 0.5));
}

PreGameConditionResult JudgePreGameRoom(const PreGameRoom& room, const PreGameConditionInput& input) {
  PreGameConditionResult out;
  out.unbalanced = ConditionUnbalanced(room);
  out.artifactsOnly = ConditionTournament(room, input, out);
  ConditionFame(room, input, out);
  ConditionExtraExp(input, out);
  ConditionControls(room, input, out);

  // Must follow ConditionControls, which sets clearAutoBalance; a setting due to be cleared
  // already counts as off.
  const bool automatic = room.IsAutoBalance() && !out.clearAutoBalance;
  // Automatic balancing excuses uneven teams, but neither overload nor forbidden artifacts.
  out.blocked = input.overloaded || out.artifactsOnly || (out.unbalanced && !automatic);
  // Start and ready exclude each other: a host under automatic balancing gets ready, and a blocked
  // room shows neither.
  out.startShown = room.IsHost() && !automatic && !out.blocked;
  out.readyShown = (!room.IsHost() || automatic) && !out.blocked;
  // Shows one warning, the first that applies. In the last branch the other two causes are ruled
  // out, so the teams must be unbalanced.
  if (input.overloaded) {
    out.warning = Localize(u"$hierarchy.Screen.PreGame.overloaded");
  } else if (out.artifactsOnly) {
    out.warning = Localize(u"$hierarchy.Screen.PreGame.removeart");
  } else if (out.blocked) {
    out.warning = Localize(u"$hierarchy.Screen.PreGame.unbalanced");
  }
  return out;
}

// Moves in steps of 20 and then clamps: 60 becomes 80, and 110 becomes 120 rather than 130.
void EditPreGameTurnTime(GameParamsHeader& header, bool up) {
  header.turnTime = std::clamp<int16_t>(static_cast<int16_t>(header.turnTime + (up ? 20 : -20)), 40, 120);
}

// A tag other than these four changes neither bound, but the header is still validated against the
// host's level.
void EditPreGameLevel(GameParamsHeader& header, int64_t tag, int8_t hostLevel) {
  if (tag == -1) --header.levelMin;
  if (tag == 1) ++header.levelMin;
  if (tag == -2) --header.levelMax;
  if (tag == 2) ++header.levelMax;
  header.Validate(hostLevel);
}

// Touches the automatic balance bit and leaves the other options as they are.
void EditPreGameBalance(GameParamsHeader& header, bool automatic) {
  if (automatic) {
    header.options = static_cast<uint16_t>(header.options | PreGameRoom::kAutoBalance);
  } else {
    header.options = static_cast<uint16_t>(header.options & ~PreGameRoom::kAutoBalance);
  }
}

}  // namespace qlx
