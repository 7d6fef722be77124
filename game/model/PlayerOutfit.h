#pragma once

#include <array>
#include <cstdint>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"
#include "game/model/UnitEquipmentSummary.h"
#include "game/model/UnitOutfit.h"

namespace qlx {

class BaseFile;
class SceneNode;

// The looks of a player's three units as a compact picture description.
class PlayerOutfit : public Counted {
 public:
  PlayerOutfit() = default;

  void Reset();
  // Per unit slot the equipment summary and 13 layer ids, then int64 time, turned from server to local
  // time (0 stays 0). False (this unchanged) on a truncated record or a failed stream.
  bool Read(const IntrusivePtr<BaseFile>& file);
  // A new node holding the faces of slots 0, 1 and 2 at (-35, 0, -1), (0, -12, -0.1) and
  // (35, 0, -1). Without a composer factory the slot nodes stay empty.
  IntrusivePtr<SceneNode> CreateFacePicture(uint8_t faceKind, int32_t tint) const;

  std::array<UnitEquipmentSummary, 3> equipment{};
  std::array<UnitOutfit::LayerIds, 3> layers{};
  int64_t time = 0;  // local file time; 0 = none
};

}  // namespace qlx
