#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "client/lobby/PreGameRoom.h"

namespace qlx {

// What the room's judgement of the coming battle reads besides the room figures.
struct PreGameConditionInput {
  bool overloaded = false;
  // Tournament: set when the current opponent is in the room.
  bool tournamentMatch = false;
  bool inTournamentArea = true;
  std::u16string tournamentAreaTitle;
  bool artifactsAllowed = false;
  int32_t artifactCount = 0;
  // The signed-in player.
  int16_t ownClan = 0;
  uint8_t ownLevel = 0;
  bool extraExpAbility = false;
  // Whether the clan has an entry in the clan-battle list.
  std::function<bool(int16_t)> inClanBattleList;
  // Sums over the three team units' containers.
  float equipmentFactor = 0.0f;
  int32_t artifactFee = 0;
  int8_t areaMaxPlayers = 0;
};

// The room's signs, warnings and setting controls.
struct PreGameConditionResult {
  bool unbalanced = false;
  bool artifactsOnly = false;
  bool blocked = false;
  std::u16string warning;  // localised; empty: hidden

  bool tournamentShown = false;
  std::u16string tournamentCaption;
  std::u16string tournamentHint;

  bool fameShown = false;
  bool fameValid = false;
  std::u16string fameCaption;
  std::u16string fameHint;

  bool extraShown = false;
  int32_t extraCurrent = 0;
  int32_t extraMaximal = 0;
  int32_t artifactBonus = 0;
  std::u16string extraHint;

  bool startShown = false;
  bool readyShown = false;

  int16_t turnTime = 60;
  bool timeAddEnabled = false;
  bool timeDecEnabled = false;
  std::u16string turnTimeText;

  bool levelMinDecEnabled = false;
  bool levelMinAddEnabled = false;
  bool levelMaxDecEnabled = false;
  bool levelMaxAddEnabled = false;
  std::u16string levelText;

  bool balanceShown = false;
  bool clearAutoBalance = false;
  bool manualEnabled = false;
  bool autoEnabled = false;
};

// Judges the room: overload, balance, the tournament, clan fame and extra experience signs, the start and
// ready visibility and the turn-time, level and balance controls.
PreGameConditionResult JudgePreGameRoom(const PreGameRoom& room, const PreGameConditionInput& input);

// The extra experience percentages of a player level and an equipment ratio 0..1.
void PreGameExtraExpPercent(uint8_t level, float ratio, int32_t& current, int32_t& maximal);

// The host's setting edits on a header.
void EditPreGameTurnTime(GameParamsHeader& header, bool up);
// Tag -1/1 lowers/raises the minimum, -2/2 the maximum, then the range follows the host's level.
void EditPreGameLevel(GameParamsHeader& header, int64_t tag, int8_t hostLevel);
void EditPreGameBalance(GameParamsHeader& header, bool automatic);

}  // namespace qlx
