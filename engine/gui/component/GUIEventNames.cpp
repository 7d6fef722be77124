/*
 * Finds an event's number by linear search; an unknown name and "none" both give 0.
 */
#include "engine/gui/component/GUIEventNames.h"

namespace qlx {

int32_t EventTypeFromName(std::string_view name) {
  for (size_t index = 0; index < GUIEventNames.size(); ++index) {
    if (GUIEventNames[index] == name) return static_cast<int32_t>(index);
  }
  return 0;
}

}  // namespace qlx
