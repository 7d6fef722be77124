#pragma once

#include <cstdint>
#include <utility>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"
#include "game/model/Player.h"

namespace qlx {

// One player's entry in a game: battle flags, team, colour index, remaining turn time (ms), connection
// status (2 disconnected, 3 spectator) and the player's record.
class PlayerItem : public Counted {
 public:
  explicit PlayerItem(IntrusivePtr<Player> record) : player(std::move(record)) {}
  ~PlayerItem() override = default;

  uint8_t battleFlags = 0;
  int8_t team = 0;
  int8_t colour = 0;
  int32_t timeLeft = 0;
  int32_t status = 0;
  IntrusivePtr<Player> player;
};

}  // namespace qlx
