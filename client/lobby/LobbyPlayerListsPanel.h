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
  // The filter buttons' places, hints and the clan tab; falls back to list 0 when the shown list's
  // button hides.
  void UpdatePlayerListTabs();
  // The buttons under the lists follow the selected row.
  void UpdatePlayerActionButtons();

 private:
  LocationScreen& screen_;
};

}  // namespace qlx
