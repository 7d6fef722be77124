/*
 * Peeks at the input source's pressed key and counts a key as user activity.
 */
#include "engine/gui/input/GetKeyPressed.h"

#include "engine/core/tasks/Core.h"
#include "engine/core/window/InputSource.h"

namespace qlx {

int32_t GetKeyPressed() {
  const int32_t key = InputSourceRegistry::Get().GetPressedKey();
  if (key != 0) UpdateCachedTime();
  return key;
}

}  // namespace qlx
