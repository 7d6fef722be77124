#pragma once

#include "engine/core/base/Counted.h"

namespace qlx {

// The ambient sounds of the map setting. A shell so far: the battle's frame reaches it.
class SoundSurround : public Counted {
 public:
  SoundSurround();
  ~SoundSurround() override;

  void Update();
};

}  // namespace qlx
