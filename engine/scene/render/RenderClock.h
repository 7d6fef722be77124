#pragma once

#include <cstdint>

namespace qlx {

// "Now" of the renderer and its textures: the system timer's milliseconds.
class RenderClock {
 public:
  static int64_t Now();
};

}  // namespace qlx
