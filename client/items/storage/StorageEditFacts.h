#pragma once

#include <cstdint>

#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class GameContainer;
class Stuff;

// What the storage edit needs to know from outside the two containers it edits.
class StorageEditFacts {
 public:
  virtual ~StorageEditFacts() = default;
  virtual bool IsOnMarket(int64_t itemId) const = 0;
  // The selected unit meets the item's level and skill requirements.
  virtual bool MeetsRequirements(const Stuff& item) const = 0;
  virtual bool IsBattleRunning() const = 0;
  // The player may mark unmodified items as the art item.
  virtual bool IsModerator() const = 0;
  // The current storage filter, 0 for all.
  virtual int32_t StorageFilter() const = 0;
  // The container of team unit 0..2; null when there is none.
  virtual IntrusivePtr<GameContainer> UnitContainer(int32_t unit) const = 0;
};

}  // namespace qlx
