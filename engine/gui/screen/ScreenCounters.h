#pragma once

#include <cstdint>

#include "engine/core/base/Singleton.h"

namespace qlx {

// The process-wide screen numbers: the next serial, the screens alive and the serial of the screen that
// last applied a cursor (kNoScreen when none). Serials start at 1, so no screen has the "none" value.
class ScreenCounters {
 public:
  static constexpr int32_t kNoScreen = 0;

  static ScreenCounters& Instance() { return Singleton<ScreenCounters>::Instance(); }
  static ScreenCounters* Peek() { return Singleton<ScreenCounters>::Peek(); }

  int32_t nextSerial = 1;
  int32_t liveScreens = 0;
  int32_t cursorOwner = kNoScreen;
};

}  // namespace qlx
