#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/base/Counted.h"

namespace qlx {

// One player's record: identity, the ids of the three squad units in slot order, nick, flag word and level.
class Player : public Counted {
 public:
  ~Player() override = default;

  int64_t id = 0;
  std::array<int64_t, 3> unitIds{};
  int16_t level = 1;
  std::string nick;
  uint16_t flags = 0;
  int16_t clanId = 0;
};

}  // namespace qlx
