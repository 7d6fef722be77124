/*
 * Reads the count through a pointer that may be null, where Instance would return a reference.
 */
#include "engine/gui/component/ComponentGlobals.h"

namespace qlx {

int32_t LiveComponentCount() {
  const ComponentGlobals* globals = ComponentGlobals::Peek();
  return globals != nullptr ? globals->liveComponents : 0;
}

}  // namespace qlx
