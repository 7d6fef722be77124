#pragma once

#include <cstdint>
#include <string>

#include "engine/core/base/Counted.h"
#include "engine/core/base/Vector2.h"

namespace qlx {

class XMLElement;

// A named place or object of a battle script: a single cell or a rectangle, resolved at the script's
// initialisation to a unit, a map item type or a rectangle.
class ScriptBind : public Counted {
 public:
  static constexpr int32_t kUnresolved = -1;
  static constexpr int32_t kUnit = 4;
  static constexpr int32_t kRectangle = 6;

  ScriptBind() = default;
  // Reads "name", "x", "y", "x2", "y2"; "x" and "y" also set "x2" and "y2" while those are below 0.
  explicit ScriptBind(const XMLElement& element);
  ~ScriptBind() override;

  // x <= cell.x <= x2 and y <= cell.y <= y2.
  bool ContainsCell(CellPoint cell) const;

  std::string name;
  CellPoint cell{-1, -1};
  CellPoint cell2{-1, -1};
  // kUnresolved, kUnit, kRectangle, or the type of the map item found on the cell.
  int32_t kind = kUnresolved;
  int64_t unitId = 0;
};

}  // namespace qlx
