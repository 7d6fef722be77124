#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Vector2.h"
#include "game/battle/VisualTrapBase.h"
#include "game/battle/VisualUnitBase.h"

namespace qlx {

class SceneNode;
class UnitOutfit;
struct UnitEquipmentSummary;

// What the battle model asks of the battle view: screen points of cells, the view's size, root and ground
// layer nodes, nodes on cells, health bars, sounds, and the pictures of units, traps and ghost faces. The
// battle client implements it and registers it at start-up.
class BattleViewPort {
 public:
  virtual ~BattleViewPort() = default;

  // The screen point of a cell's anchor.
  virtual Vector2f CellToScreen(CellPoint cell) = 0;
  // Hands a node to the view's root node.
  virtual void AddToRoot(const IntrusivePtr<SceneNode>& node) = 0;
  // Puts a node on a cell of the map, on a render layer.
  virtual void PlaceOnCell(const IntrusivePtr<SceneNode>& node, CellPoint cell, int32_t layer) = 0;
  // A new health bar node showing the fraction (0..1), or null.
  virtual IntrusivePtr<SceneNode> CreateHealthBar(float fraction) = 0;
  virtual void PlaySound(const std::string& path) = 0;
  // A unit's picture from its outfit, the equipment others see and its owner's flag bit; or null.
  virtual IntrusivePtr<VisualUnitBase> CreateVisualUnit(const UnitOutfit& outfit,
                                                        const UnitEquipmentSummary& equipment,
                                                        uint8_t flag) = 0;
  // A planted trap's sprite from its node file, tinted with the ARGB colour; or null.
  virtual IntrusivePtr<VisualTrapBase> CreateVisualTrap(const std::string& nodePath, uint32_t color) = 0;
  // A new node drawing the unit's face once; with an element set, only those face elements. Or null.
  virtual IntrusivePtr<SceneNode> BuildGhostFace(const UnitOutfit& outfit, uint8_t flag,
                                                 const std::optional<std::vector<int32_t>>& elements) = 0;
  // The map's size, which CellToScreen needs; set by the generator before it converts cells.
  virtual void SetViewSize(int16_t width, int16_t height) = 0;
  // Sets the size, resets the view and attaches the ground layer node (or none).
  virtual void InitView(int16_t width, int16_t height, const IntrusivePtr<SceneNode>& groundNode) = 0;
  // Hands a node to the ground layer node that InitView received.
  virtual void AddToGroundLayer(const IntrusivePtr<SceneNode>& node) = 0;
  // Removes the current highlight and, when `from` is on the map (x >= 0), highlights the rectangle.
  virtual void HighlightArea(CellPoint from, CellPoint to) = 0;
};

// The port without a view: no nodes, no pictures, no sound.
class NullBattleViewPort : public BattleViewPort {
 public:
  Vector2f CellToScreen(CellPoint) override { return Vector2f(); }
  void AddToRoot(const IntrusivePtr<SceneNode>&) override {}
  void PlaceOnCell(const IntrusivePtr<SceneNode>&, CellPoint, int32_t) override {}
  IntrusivePtr<SceneNode> CreateHealthBar(float) override;
  void PlaySound(const std::string&) override {}
  IntrusivePtr<VisualUnitBase> CreateVisualUnit(const UnitOutfit&, const UnitEquipmentSummary&,
                                                uint8_t) override;
  IntrusivePtr<VisualTrapBase> CreateVisualTrap(const std::string&, uint32_t) override;
  IntrusivePtr<SceneNode> BuildGhostFace(const UnitOutfit&, uint8_t,
                                         const std::optional<std::vector<int32_t>>&) override;
  void SetViewSize(int16_t, int16_t) override {}
  void InitView(int16_t, int16_t, const IntrusivePtr<SceneNode>&) override {}
  void AddToGroundLayer(const IntrusivePtr<SceneNode>&) override {}
  void HighlightArea(CellPoint, CellPoint) override {}
};

// The registered port: the null port until one is set. Reset with the singletons.
class BattleViewRegistry {
 public:
  // Registers the port; null goes back to the null port.
  static void Set(std::shared_ptr<BattleViewPort> port);
  // The registered port, or the null port; never creates the registry, so it is safe at exit.
  static BattleViewPort& Get();
  // True when a port other than the null port is registered.
  static bool HasView();

 private:
  std::shared_ptr<BattleViewPort> port_;
};

}  // namespace qlx
