/*
 * Keeps one shared list of rectangles tagged with screen serials and answers whether a point is
 * free of those belonging to other screens. The free functions translate a Screen into its serial;
 * removal and testing use Peek, so both cope with there being no list.
 */
#include "engine/gui/screen/InputBlockAreas.h"

#include <algorithm>

#include "engine/gui/input/IsPointInRect.h"
#include "engine/gui/screen/Screen.h"

namespace qlx {

void InputBlockAreas::RemoveOf(int32_t owner) {
  std::erase_if(areas_, [owner](const Area& area) { return area.owner == owner; });
}

bool InputBlockAreas::IsOutsideOthers(int32_t owner, const Vector2f& point) const {
  return std::none_of(areas_.begin(), areas_.end(), [&](const Area& area) {
    return area.owner != owner && IsPointInRect(point, area.a, area.b);
  });
}

void AddInputBlockArea(const Screen& screen, const Vector2f& a, const Vector2f& b) {
  InputBlockAreas::Instance().Add(screen.GetSerial(), a, b);
}

void RemoveInputBlockAreas(const Screen& screen) {
  if (InputBlockAreas* areas = InputBlockAreas::Peek()) areas->RemoveOf(screen.GetSerial());
}

bool IsOutsideInputBlockAreas(const Screen& screen, const Vector2f& point) {
  const InputBlockAreas* areas = InputBlockAreas::Peek();
  // With no list nothing is blocked, so the point counts as outside.
  return areas == nullptr || areas->IsOutsideOthers(screen.GetSerial(), point);
}

}  // namespace qlx
