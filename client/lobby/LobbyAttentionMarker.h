#pragma once

#include <cstdint>

#include "engine/core/base/Vector2.h"
#include "engine/core/base/Vector3f.h"

namespace qlx {

// Where the lobby draws its attention star: the tab it shows on (9: every tab), the world position and
// the pixel size of the control that wants attention, and the time of the last star. A size below 2 × 2
// shows nothing.
struct LobbyAttentionMarker {
  static constexpr int32_t kEveryTab = 9;

  int32_t tab = kEveryTab;
  Vector3f position;
  Vector2i size;
  int64_t time = 0;

  void Clear() { *this = LobbyAttentionMarker(); }
};

}  // namespace qlx
