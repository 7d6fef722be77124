#pragma once

#include <cstdint>

#include "engine/core/base/Singleton.h"

namespace qlx {

// The process-wide screen numbers: the next serial, the screens alive and the serial of the screen that
// last applied a cursor (0 when none).
class ScreenCounters {
 public:
  static ScreenCounters& Instance() { return Singleton<ScreenCounters>::Instance(); }
  static ScreenCounters* Peek() { return Singleton<ScreenCounters>::Peek(); }

  int32_t nextSerial = 0;
  int32_t liveScreens = 0;
  int32_t cursorOwner = 0;
};

}  // namespace qlx
