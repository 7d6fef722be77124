/*
 * Matches text against each kind's name and its decimal index, so "button" and "1" both give 1.
 */
#include "engine/gui/component/ComponentTypeFromName.h"

#include <string>

namespace qlx {

int32_t ComponentTypeFromName(std::string_view text) {
  for (size_t index = 0; index < kComponentTypeNames.size(); ++index) {
    if (kComponentTypeNames[index] == text || std::to_string(index) == text)
      return static_cast<int32_t>(index);
  }
  return -1;
}

}  // namespace qlx
