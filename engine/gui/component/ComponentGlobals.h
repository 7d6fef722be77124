#pragma once

#include <cstdint>
#include <string>

#include "engine/core/base/Singleton.h"

namespace qlx {

// The process-wide values beside the component class: the button sounds, the default hint delay and the
// number of live components.
class ComponentGlobals {
 public:
  static ComponentGlobals& Instance() { return Singleton<ComponentGlobals>::Instance(); }
  static ComponentGlobals* Peek() { return Singleton<ComponentGlobals>::Peek(); }

  // Sounds a button-type component plays without event data of its own; empty plays nothing.
  std::string buttonClickSound;
  std::string buttonOverSound;
  std::string buttonOutSound;
  // Milliseconds; new components and screens start with it.
  int32_t defaultHintDelay = 0;
  int32_t liveComponents = 0;
};

// The live-component count, 0 once the globals are gone.
int32_t LiveComponentCount();

}  // namespace qlx
