#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/base/Singleton.h"
#include "engine/core/base/Vector2.h"

namespace qlx {

class Screen;

// Rectangles with which a screen shields its region from the other screens' input, kept by the owner's
// serial so that a record never points at a freed screen.
class InputBlockAreas {
 public:
  static InputBlockAreas& Instance() { return Singleton<InputBlockAreas>::Instance(); }
  static InputBlockAreas* Peek() { return Singleton<InputBlockAreas>::Peek(); }

  struct Area {
    int32_t owner = 0;
    Vector2f a;
    Vector2f b;
  };

  void Add(int32_t owner, const Vector2f& a, const Vector2f& b) { areas_.push_back({owner, a, b}); }
  void RemoveOf(int32_t owner);
  // False when the point lies in an area of another owner (corners in any order, edges within 0.0001).
  bool IsOutsideOthers(int32_t owner, const Vector2f& point) const;
  const std::vector<Area>& GetAreas() const { return areas_; }

 private:
  std::vector<Area> areas_;
};

void AddInputBlockArea(const Screen& screen, const Vector2f& a, const Vector2f& b);
void RemoveInputBlockAreas(const Screen& screen);
// True unless the point lies in an input-block area of a screen other than the given one.
bool IsOutsideInputBlockAreas(const Screen& screen, const Vector2f& point);

}  // namespace qlx
