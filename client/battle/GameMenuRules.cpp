/*
 * Decides what the battle menu offers and what it asks before the player leaves. These are pure
 * functions of the facts passed in; times are in milliseconds and come from the caller, so no
 * clock is read here.
 */
#include "client/battle/GameMenuRules.h"

#include <cstddef>

namespace qlx {

namespace {
constexpr int32_t kMenuSpectatorStatus = 3;
constexpr std::size_t kSpectatorsCountFrom = 4;
constexpr int32_t kAbortPlayersNeeded = 6;
constexpr int32_t kMenuTutorialGame = 0;
constexpr int32_t kMenuGameType3 = 3;
constexpr int64_t kAbortLateMs = 1800000;
constexpr int64_t kAbortVoteLockMs = 60000;
constexpr int64_t kEarlyExitMs = 60000;
constexpr uint16_t kMenuTournamentFlag = 0x04;
constexpr uint16_t kMenuAttackFlag = 0x20;
constexpr uint16_t kMenuFlag8000 = 0x8000;
}  // namespace

int32_t CountMenuPlayers(const std::vector<int32_t>& statuses) {
  int32_t count = 0;
  for (const int32_t status : statuses) {
    // Three entries with one spectator count as 3 players, while five entries with one spectator
    // count as 4.
    if (statuses.size() >= kSpectatorsCountFrom && status == kMenuSpectatorStatus) continue;
    ++count;
  }
  return count;
}

bool AbortSwitchShown(const AbortSwitchFacts& facts) {
  const bool late = facts.sinceStartMs > kAbortLateMs;
  return !facts.ownSpectator && CountMenuPlayers(facts.statuses) >= kAbortPlayersNeeded &&
         facts.gameType != kMenuGameType3 && !late;
}

bool MarkSwitchShown(int32_t gameType) { return gameType != kMenuTutorialGame; }

bool AbortSwitchLocked(int64_t lastVoteTime, int64_t now) {
  // A stored time of 0 means no vote yet. After a vote at 100000 the switch is locked up to 159999
  // and free again at 160000.
  return lastVoteTime != 0 && lastVoteTime + kAbortVoteLockMs > now;
}

ExitDialogue ChooseExitDialogue(const ExitFacts& facts) {
  if (facts.ownSpectator) return {};
  ExitDialogue dialogue;
  dialogue.popups = 1;
  dialogue.appendWarning1 = facts.ownUnits > 0 && facts.gameType != kMenuTutorialGame;
  // Matters for the second warning alone: within the first minute of an ordinary battle, leaving
  // team mates behind raises no extra question.
  const bool early = (facts.gameFlags & (kMenuTournamentFlag | kMenuAttackFlag | kMenuFlag8000)) == 0 &&
                     facts.gameType != kMenuGameType3 && facts.sinceStartMs <= kEarlyExitMs;
  if ((facts.gameFlags & kMenuAttackFlag) != 0 || facts.gameType == kMenuGameType3) {
    dialogue.popups = 2;
    dialogue.second = ExitDialogue::Second::kWarning3;
  } else if (facts.gameType != kMenuTutorialGame && !early && facts.ownUnits > 0 &&
             facts.teamUnits > facts.ownUnits) {
    dialogue.popups = 2;
    dialogue.second = ExitDialogue::Second::kWarning2;
  }
  return dialogue;
}

}  // namespace qlx
