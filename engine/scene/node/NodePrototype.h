#pragma once

#include <cstdint>
#include <string>

#include "engine/core/base/Counted.h"

namespace qlx {

// The emitter record of a node: how and how often it spawns copies of its subtree.
class NodePrototype : public Counted {
 public:
  NodePrototype() = default;
  NodePrototype(const NodePrototype& other) = default;

  // Spawns on its own interval (not only when activated).
  bool IsTimed() const { return spawnrate > 0; }

  bool attached = false;
  int64_t spawnrate = 0;  // ms between spawn steps
  int64_t lastSpawn = 0;  // time of the last spawn step; 0 = not yet
  int32_t count = 1;
  bool randomrotation = false;
  bool randomvelocity = false;
  int32_t velocityExtra = 0;
  bool randomacceleration = false;
  int32_t accelerationExtra = 0;
  bool optional = false;
  int32_t spawnwidth = 0;
  int32_t spawnheight = 0;
  std::string sound;  // sound or playlist name played after each spawn step
};

}  // namespace qlx
