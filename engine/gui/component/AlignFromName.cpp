/*
 * Searches the alignment table for a name or an exact decimal index: "right" and "2" both give 2,
 * while "02" matches nothing and gives 0.
 */
#include "engine/gui/component/AlignFromName.h"

#include <string>

namespace qlx {

int32_t AlignFromName(std::string_view text) {
  for (size_t index = 0; index < kGUIAlignNames.size(); ++index) {
    if (kGUIAlignNames[index] == text || std::to_string(index) == text) return static_cast<int32_t>(index);
  }
  return 0;
}

}  // namespace qlx
