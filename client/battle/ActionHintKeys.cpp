/*
 * Turns a packet's hint byte into a language key, bounds-checked before indexing.
 */
#include "client/battle/ActionHintKeys.h"

namespace qlx {

std::u16string_view ActionHintKey(int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= ActionHintKeys.size()) return {};
  return ActionHintKeys[static_cast<size_t>(index)];
}

}  // namespace qlx
