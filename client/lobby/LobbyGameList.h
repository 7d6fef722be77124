#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <vector>

#include "client/lobby/LobbyListRowData.h"
#include "client/lobby/LobbyTables.h"

namespace qlx {

class GameParamsHeader;
class GameParamsHeaderList;
class LocationArea;
class PlayerTagSortedBlock;

// What the game list reads besides the game set.
struct GameListSource {
  const LocationArea* area = nullptr;
  const PlayerTagSortedBlock* players = nullptr;  // the location list
  const PlayerTagSortedBlock* ignored = nullptr;  // the ignore list
  uint16_t viewerFlags = 0;
  bool ignoreGameCreate = true;
};

// The game list's rows in the set's order, tagged with the game ids; games of ignored creators are left
// out while ignoreGameCreate is on. The first started game below row 0 carries the separator.
std::vector<LobbyListRowData> BuildGameListRows(const GameParamsHeaderList& games,
                                                const GameListSource& source);

// The join button's state for a selected game: a started game only for staff; none for no game.
bool CanJoinGame(const GameParamsHeader* header, uint16_t viewerFlags);

// Placement of the new-game page's game-type icons for the offered types, and the chosen type after it.
struct GameTypeIconLayout {
  std::array<bool, kGameTypeCount> visible{};
  std::array<float, kGameTypeCount> x{};
  int32_t chosen = 0;
};
GameTypeIconLayout LayoutGameTypeIcons(const std::set<int64_t>& offered, int32_t chosen);

// The type the marker stands on: the chosen one while its icon shows, else the highest shown type; with
// no icon shown the choice stays.
int32_t ShownGameType(const std::array<bool, kGameTypeCount>& visible, int32_t chosen);

}  // namespace qlx
