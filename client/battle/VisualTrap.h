#pragma once

#include <cstdint>
#include <string>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Vector2.h"
#include "game/battle/VisualTrapBase.h"

namespace qlx {

class SceneNode;

// A planted trap on the battle map: the trap's own node with a coloured status marker above it, on layer
// 4 and the game timer, faded in and out as the trap enters and leaves the map.
class VisualTrap : public VisualTrapBase {
 public:
  // The marker is tinted with the ARGB colour; the picture sits on the map view's root, not yet placed.
  VisualTrap(const std::string& nodePath, uint32_t statusColor);
  // Expires the nodes; the scene graph drops them on its next frame.
  ~VisualTrap() override;
  VisualTrap(const VisualTrap&) = delete;
  VisualTrap& operator=(const VisualTrap&) = delete;

  // The same cell does nothing; a cell with a negative x fades the trap out where it stands; a map cell
  // places and fades in a trap that was off the map and is only recorded for one already on a cell.
  void SetCell(CellPoint cell) override;
  void SetStatusColor(uint32_t color);
  // One 800 ms colour fade of the picture on its clock, replacing any running one.
  void Fade(bool fadeOut);

  CellPoint GetCell() const { return cell_; }
  const IntrusivePtr<SceneNode>& GetNode() const { return node_; }
  const IntrusivePtr<SceneNode>& GetStatusNode() const { return statusNode_; }

 private:
  IntrusivePtr<SceneNode> node_;
  CellPoint cell_{-1, -1};
  IntrusivePtr<SceneNode> statusNode_;
};

}  // namespace qlx
