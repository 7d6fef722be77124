#pragma once

#include <cstdint>

namespace qlx {

class LocationScreen;

// The lobby's per-frame input extras.
class LobbyInput {
 public:
  explicit LobbyInput(LocationScreen& screen) : screen_(screen) {}

  // After the screen's input pass.
  void ProcessInput();
  // When the lobby is the top screen again.
  void OnActivate();

 private:
  [[maybe_unused]] LocationScreen& screen_;
};

}  // namespace qlx
