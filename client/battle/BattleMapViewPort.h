#pragma once

#include "game/battle/BattleViewPort.h"

namespace qlx {

// The battle model's view over the battle map view: projection, root and ground layer, nodes on cells,
// bars, sounds, the highlight, unit figures, trap pictures and ghost faces.
class BattleMapViewPort : public NullBattleViewPort {
 public:
  Vector2f CellToScreen(CellPoint cell) override;
  void AddToRoot(const IntrusivePtr<SceneNode>& node) override;
  void PlaceOnCell(const IntrusivePtr<SceneNode>& node, CellPoint cell, int32_t layer) override;
  IntrusivePtr<SceneNode> CreateHealthBar(float fraction) override;
  void PlaySound(const std::string& path) override;
  void SetViewSize(int16_t width, int16_t height) override;
  void InitView(int16_t width, int16_t height, const IntrusivePtr<SceneNode>& groundNode) override;
  void AddToGroundLayer(const IntrusivePtr<SceneNode>& node) override;
  void HighlightArea(CellPoint from, CellPoint to) override;
  IntrusivePtr<VisualUnitBase> CreateVisualUnit(const UnitOutfit& outfit,
                                                const UnitEquipmentSummary& equipment, uint8_t flag) override;
  IntrusivePtr<VisualTrapBase> CreateVisualTrap(const std::string& nodePath, uint32_t color) override;
  IntrusivePtr<SceneNode> BuildGhostFace(const UnitOutfit& outfit, uint8_t flag,
                                         const std::optional<std::vector<int32_t>>& elements) override;
};

}  // namespace qlx
