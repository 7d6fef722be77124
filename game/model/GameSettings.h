#pragma once

#include <cstdint>

#include "engine/core/base/Singleton.h"

namespace qlx {

// Game-wide figures the server's data sets: experience curves, gambling and market durations.
class GameSettings {
 public:
  static GameSettings& Instance() { return Singleton<GameSettings>::Instance(); }

  int32_t version = 0;
  int32_t e_base = 1200;
  float e_factor = 1.3f;
  int32_t clan_e_base = 20000;
  float clan_e_factor = 0.8f;
  bool gambleenabled = false;
  uint16_t gamblecostbase = 50;
  float gamblecostlevelfactor = 3.0f;
  float gamblecostrankfactor = 4.0f;
  float gamblechanceincrease = 0.2f;
  float gamblechancedecrease = 0.1f;
  int64_t market_duration_selling = 6048000000000;  // 168 hours in 100 ns
  int64_t market_duration_buying = 216000000000;    // 6 hours
};

}  // namespace qlx
