#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Named.h"

namespace qlx {

class MapElementProto;
class SceneNode;
class XMLElement;

// A kind of map object (wall piece, crate, door, container, bush), placed any number of times as a map
// item. Built once from a "mapobject" element and not changed afterwards, but for its particle.
class MapObjectProto : public Counted, public Named {
 public:
  // Object types 0..6 have a state count; another type is kept, logged, and has one state.
  static constexpr int32_t kTypeCount = 7;
  // Elements sit in 0..kMaxElementCell on both axes, so a footprint is at most 254 × 254.
  static constexpr int16_t kMaxElementCell = 253;
  static constexpr int32_t kCoverLayer = 5;
  static constexpr int32_t kGroundLayer = 1;

  explicit MapObjectProto(const XMLElement& element);
  ~MapObjectProto() override;

  // 1, 2, 3, 2, 2, 2, 2 for types 0..6; 1 for any other type.
  static int32_t StateCount(int32_t type);

  // A copy of the cover (ground) node without its children, or null.
  IntrusivePtr<SceneNode> CreateCoverNode() const;
  IntrusivePtr<SceneNode> CreateGroundNode() const;

  // Node path of the particle effect set by the particle file; empty when none.
  std::string particle;
  std::vector<IntrusivePtr<MapElementProto>> elements;
  int32_t type = 0;
  int16_t hp = -1;
  // Footprint: the largest element x + 1 and y + 1.
  int16_t width = 0;
  int16_t height = 0;
  IntrusivePtr<SceneNode> coverNode;
  IntrusivePtr<SceneNode> groundNode;
  // Hint title (a localisation key).
  std::string title;
};

}  // namespace qlx
