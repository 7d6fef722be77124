#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"
#include "game/model/GameParamsHeader.h"

namespace qlx {

// The lobby's list of game headers.
class GameParamsHeaderList : public Counted {
 public:
  // The first header in list order with the id, or null.
  IntrusivePtr<GameParamsHeader> Find(int64_t id) const;

  std::vector<IntrusivePtr<GameParamsHeader>> headers;
};

}  // namespace qlx
