#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "client/lobby/LobbyListRowData.h"
#include "client/lobby/LobbyTables.h"

namespace qlx {

class BlockpostInfo;
class PlayerTagSortedBlock;

// The player list kinds: 0 location, 1 friends, 2 ignored, 3 clan.
inline constexpr int32_t kPlayerListLocation = 0;
inline constexpr int32_t kPlayerListFriends = 1;
inline constexpr int32_t kPlayerListIgnored = 2;
inline constexpr int32_t kPlayerListClan = 3;

// What a player list reads besides its own block.
struct PlayerListSource {
  const PlayerTagSortedBlock* friends = nullptr;
  const PlayerTagSortedBlock* ignored = nullptr;
  const BlockpostInfo* outpost = nullptr;
  uint16_t viewerFlags = 0;
  bool ignorePlayerList = true;
};

// The rows of a player list and the nicks in row order; a row's tag is its index among the nicks.
struct PlayerListRows {
  std::vector<LobbyListRowData> rows;
  std::vector<std::string> nicks;
};

// The rows of the list of that kind from its block: in the location list ignored players (while the
// option is on) and invisible players above the viewer's moderator level are left out. The separator
// marks the first shown row that is away (any state in the location list, offline in the friend and
// clan lists), never the first shown row.
PlayerListRows BuildPlayerListRows(int32_t kind, const PlayerTagSortedBlock& block,
                                   const PlayerListSource& source);

// The buttons under the lists for a selected row (tag -1: none).
struct PlayerActionButtons {
  bool info = false;
  bool privateSay = false;
  bool trade = false;
  // Set once the selected nick is found; the hints go also on buttons that stay hidden.
  bool hints = false;
  std::u16string tradeHint;
  std::u16string whisperHint;
};
PlayerActionButtons PlayerActionsFor(const std::vector<std::string>& nicks, int64_t selectedTag,
                                     const PlayerTagSortedBlock* block, const std::string& ownNick);

// The friend and ignore tab hints: the count and the limit (ignore limit 1000 for staff).
std::u16string FriendTabHint(size_t friends, int32_t limit);
std::u16string IgnoreTabHint(size_t ignored, uint16_t viewerFlags, int32_t ability);

}  // namespace qlx
