#pragma once

#include "engine/core/base/Singleton.h"

namespace qlx {

// The isometric view of the battle map. A shell so far: the battle's frame and reset reach it.
class BattleMapView {
 public:
  static BattleMapView& Instance() { return Singleton<BattleMapView>::Instance(); }

  // The view's per-frame work.
  void Update();
  // Drops the view's per-battle state.
  void Reset();
};

}  // namespace qlx
