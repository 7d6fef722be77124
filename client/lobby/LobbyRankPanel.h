#pragma once

#include <cstdint>

namespace qlx {

class LocationScreen;

// The rank tables of the ratings page.
class LobbyRankPanel {
 public:
  explicit LobbyRankPanel(LocationScreen& screen) : screen_(screen) {}

  // Rebuilds the tables of the current rank kind.
  void BuildRankTables();
  // Shows the tables of the kind (0 clans, 1 players).
  void SelectRankKind(int32_t kind);

 private:
  [[maybe_unused]] LocationScreen& screen_;
};

}  // namespace qlx
