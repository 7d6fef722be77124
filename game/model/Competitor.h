#pragma once

#include <cstdint>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class Player;
class PlayerTag;

// A player registered in a tournament.
class Competitor : public Counted {
 public:
  // Without a player: id 0 and an empty tag.
  Competitor();
  // With a player: its id and a tag of it in the location state; a null player as without one.
  explicit Competitor(const IntrusivePtr<Player>& player);
  ~Competitor() override;

  int64_t playerId = 0;
  int16_t number = 0;  // the ranking value
  uint8_t flags = 0;
  IntrusivePtr<PlayerTag> tag;
};

}  // namespace qlx
