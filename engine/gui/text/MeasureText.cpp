/*
 * Lays the text out under a scratch node and takes the extent of its bounds, so measuring and
 * drawing share one layout routine.
 */
#include "engine/gui/text/MeasureText.h"

#include "engine/core/base/IntrusivePtr.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/text/BuildRichText.h"

namespace qlx {

Vector2f MeasureText(int32_t slot, std::u16string_view text) {
  auto scratch = MakeIntrusive<SceneNode>();
  if (!BuildRichText(text, scratch, slot, 0xFFFFFFFFu, -1, 0xFF000000u)) return Vector2f();
  Vector2f min;
  Vector2f max;
  scratch->GetBounds(min, max, true, true);
  return max - min;
}

}  // namespace qlx
