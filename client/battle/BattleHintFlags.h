#pragma once

#include "engine/core/base/Singleton.h"

namespace qlx {

// The battle client's process-wide hint switches: the first container and the first enemy show their
// hints and markers only while their switch is on; the tutorial's equipment hint was shown.
struct BattleHintFlags {
  static BattleHintFlags& Instance() { return Singleton<BattleHintFlags>::Instance(); }

  bool containerHintEnabled = false;
  bool enemyHintEnabled = false;
  bool equipHintShown = false;
};

}  // namespace qlx
