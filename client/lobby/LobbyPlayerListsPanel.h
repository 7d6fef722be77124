#pragma once

#include <cstdint>

namespace qlx {

class LocationScreen;

// The four player lists and their filter buttons.
class LobbyPlayerListsPanel {
 public:
  explicit LobbyPlayerListsPanel(LocationScreen& screen) : screen_(screen) {}

  // Rebuilds the list of that index from the game client's list.
  void BuildPlayerList(int32_t list);
  // Shows the list of that index.
  void SelectPlayerList(int32_t list);
  // The filter buttons' captions and counts.
  void UpdatePlayerListTabs();

 private:
  [[maybe_unused]] LocationScreen& screen_;
};

}  // namespace qlx
