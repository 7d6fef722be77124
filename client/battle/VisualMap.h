#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Vector2.h"

namespace qlx {

class Map;
class SceneNode;

// The battle's view of the generated map: the mini map (one texel per cell) and the fading of map
// elements that stand in front of a marked cell.
class VisualMap : public Counted {
 public:
  static constexpr uint32_t kOutlineColour = 0xFFAAAAAAu;
  static constexpr int64_t kFadeMs = 200;
  static constexpr int64_t kReturnDelayMs = 5000;
  static constexpr int64_t kReturnMs = 400;

  // Makes the map's doors and containers block by their state, then paints the mini map once.
  explicit VisualMap(IntrusivePtr<Map> map);
  ~VisualMap() override;

  // The mini map's texels, column by column painted, stored row-major (width × height).
  static std::vector<uint32_t> PaintMiniMap(Map& map);

  const IntrusivePtr<Map>& GetMap() const { return map_; }
  // The generator's check value of the held map; 0 without one.
  uint32_t GetCheckValue() const;
  // A copy of the mini map for the battle screen's panel; null while there is none.
  IntrusivePtr<SceneNode> GetMiniMapNode() const;
  // A new particle node of the first item on the cell whose prototype has one; null otherwise.
  IntrusivePtr<SceneNode> CreateParticleAt(CellPoint cell) const;
  // Outside the map counts as an obstacle.
  bool IsObstacleAt(CellPoint cell) const;
  // Fades the elements that hide one of the map's marked cells and brings back the ones that stopped.
  void UpdateOccluders();
  // Mode 1 fades to alpha 0x65 over 200 ms; 2 and 3 shade the corners at once. Null: nothing.
  static void FadeOutElement(const IntrusivePtr<SceneNode>& node, int32_t mode);
  static void FadeInElement(const IntrusivePtr<SceneNode>& node);

 private:
  IntrusivePtr<Map> map_;
  IntrusivePtr<SceneNode> miniMapNode_;
};

}  // namespace qlx
