#pragma once

#include "engine/core/base/Counted.h"

namespace qlx {

// The pets of the battle's units. A shell so far: the battle's frame reaches it.
class VisualPetManager : public Counted {
 public:
  VisualPetManager();
  ~VisualPetManager() override;

  void Update();
};

}  // namespace qlx
