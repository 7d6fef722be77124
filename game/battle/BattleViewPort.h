#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Vector2.h"

namespace qlx {

class SceneNode;

// What the battle model asks of the battle view: screen points of cells, the view's root node, nodes on
// cells, health bars and sounds. The battle client implements it and registers it at start-up.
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
};

// The port without a view: no nodes, no sound.
class NullBattleViewPort : public BattleViewPort {
 public:
  Vector2f CellToScreen(CellPoint) override { return Vector2f(); }
  void AddToRoot(const IntrusivePtr<SceneNode>&) override {}
  void PlaceOnCell(const IntrusivePtr<SceneNode>&, CellPoint, int32_t) override {}
  IntrusivePtr<SceneNode> CreateHealthBar(float) override;
  void PlaySound(const std::string&) override {}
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
