#pragma once

#include <vector>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Singleton.h"
#include "game/model/GameResultItem.h"
#include "game/model/GameResultSummary.h"

namespace qlx {

// The own result of the last finished battle, kept for the results screen until the next one.
class LastGameRecord {
 public:
  static LastGameRecord& Instance() { return Singleton<LastGameRecord>::Instance(); }

  GameResultSummary summary;
};

// The other players' rows of the last finished battle, kept beside the own result.
class GameResultList {
 public:
  static GameResultList& Instance() { return Singleton<GameResultList>::Instance(); }

  std::vector<IntrusivePtr<GameResultItem>> rows;
};

}  // namespace qlx
