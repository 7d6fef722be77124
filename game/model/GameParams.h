#pragma once

#include <cstdint>
#include <string>

#include "engine/core/base/IntrusivePtr.h"
#include "game/model/GameParamsHeader.h"

namespace qlx {

class BaseFile;

// A game's header with the map setting, the map generator's seed and a string: what creates a game and
// what the battle start carries.
class GameParams : public GameParamsHeader {
 public:
  // Header defaults, map setting 1 and a random non-zero seed.
  GameParams();
  GameParams(const GameParams&) = default;
  GameParams& operator=(const GameParams&) = default;
  ~GameParams() override = default;

  // The header's stream form, string extraText, uint16 mapSettingId, int32 seed; the header is validated
  // after the whole record was read. False (this unchanged) on a truncated record or a failed stream.
  bool Read(const IntrusivePtr<BaseFile>& file);
  void Write(const IntrusivePtr<BaseFile>& file) const;

  std::string extraText;
  uint16_t mapSettingId = 1;
  int32_t seed = 0;
};

}  // namespace qlx
