#pragma once

#include <cstdint>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Vector2.h"
#include "game/model/StuffModificationSet.h"

namespace qlx {

class BaseFile;

// The body of a shot report: who fired from where at where, with which weapon, and what followed.
struct ShotRecord {
  int64_t actorId = 0;
  CellPoint from;
  CellPoint to;
  uint16_t weaponProtoId = 0;  // 0: no shot
  StuffModificationSet modifications;
  uint16_t flags = 0;
  int8_t killer = 0;
  int16_t value = 0;
  int64_t ammoItemId = 0;
};

// Reads the fixed 34 bytes in order; the caller tests the stream's read-error flag.
BaseFile& ReadShotRecord(BaseFile& file, ShotRecord& record);

}  // namespace qlx
