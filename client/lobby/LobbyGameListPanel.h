#pragma once

#include <cstdint>

namespace qlx {

class LocationScreen;

// The new-game page's game-type icons and the game list.
class LobbyGameListPanel {
 public:
  explicit LobbyGameListPanel(LocationScreen& screen) : screen_(screen) {}

  // Rebuilds the game list from the lobby's game set.
  void UpdateGameList();
  // Shows the game types the current area offers.
  void UpdateGameTypeIcons();
  // Marks the new-game form's game type among the icons.
  void SelectGameType();

 private:
  [[maybe_unused]] LocationScreen& screen_;
};

}  // namespace qlx
