#pragma once

#include <cstdint>
#include <vector>

namespace qlx {

// What the abort switch of the battle menu depends on.
struct AbortSwitchFacts {
  // The connection status of every entry of the turn manager (3 is a spectator).
  std::vector<int32_t> statuses;
  bool ownSpectator = false;
  int32_t gameType = 1;
  // System time since the battle's start.
  int64_t sinceStartMs = 0;
};

// Entries that count as players: with 4 or more entries, spectators are not counted.
int32_t CountMenuPlayers(const std::vector<int32_t>& statuses);
// Shown for a non-spectator in a battle of 6 or more players, not of game type 3 and not older than 30 min.
bool AbortSwitchShown(const AbortSwitchFacts& facts);
// The mark switch is hidden in the tutorial game.
bool MarkSwitchShown(int32_t gameType);
// A vote can change once a minute: a menu opened within 60 s of the last vote shows the switch disabled.
bool AbortSwitchLocked(int64_t lastVoteTime, int64_t now);

// What leaving the battle costs.
struct ExitFacts {
  bool ownSpectator = false;
  int32_t gameType = 1;
  uint16_t gameFlags = 0;
  // Live units of the own player and of the own team.
  int32_t ownUnits = 0;
  int32_t teamUnits = 0;
  int64_t sinceStartMs = 0;
};

// The exit questions: none (leave at once), one, or a second with quitwarning2 or quitwarning3.
struct ExitDialogue {
  enum class Second { kNone, kWarning2, kWarning3 };

  int32_t popups = 0;
  Second second = Second::kNone;
  // quitwarning1 follows quitpopup in the first question.
  bool appendWarning1 = false;

  bool operator==(const ExitDialogue&) const = default;
};

ExitDialogue ChooseExitDialogue(const ExitFacts& facts);

}  // namespace qlx
