#pragma once

#include <cstdint>

namespace qlx {

class LocationScreen;

// The clan page: bonuses, power buttons and the clan's places.
class LobbyClanPanel {
 public:
  explicit LobbyClanPanel(LocationScreen& screen) : screen_(screen) {}

  // Rebuilds the page from the own clan's data.
  void UpdateClanBonusPanel();

 private:
  LocationScreen& screen_;
};

}  // namespace qlx
