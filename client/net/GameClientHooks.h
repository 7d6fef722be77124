#pragma once

#include <cstdint>

#include "game/model/ModelHooks.h"

namespace qlx {

// The game model's questions answered from the game client's state.
class GameClientHooks : public ModelHooks {
 public:
  bool IsOnMarket(int64_t stuffId) override;
  // The offset of the time synchroniser; 0 before reply 13.
  int64_t ServerTimeOffset() override;
};

}  // namespace qlx
