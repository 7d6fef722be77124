#pragma once

#include <cstdint>
#include <string>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Vector2.h"

namespace qlx {

class SceneNode;

// One player's mark: a pole with a flag on the battle map and a small square on the mini map.
class VisualMark : public Counted {
 public:
  static constexpr int64_t kFlashMs = 600;
  static constexpr float kFlashScale = 0.3f;
  static constexpr int32_t kPoleLayer = 4;
  static constexpr size_t kHintLimit = 300;

  // miniMapParent may be null: the square then waits for VisualMark::AttachMiniMap.
  VisualMark(int8_t colorIndex, CellPoint cell, uint32_t colour, bool visible,
             const IntrusivePtr<SceneNode>& miniMapParent);
  ~VisualMark() override;

  void SetCell(CellPoint cell);
  void SetVisible(bool visible);
  bool IsShown() const;
  bool IsOnValidCell() const;
  // Empty unless shown and a player of the battle has the mark's colour byte.
  std::u16string GetHint() const;
  // Hangs the mini-map square under the node, taking its layer.
  void AttachMiniMap(const IntrusivePtr<SceneNode>& miniMap);

  CellPoint GetCell() const { return cell_; }
  int8_t GetColorIndex() const { return colorIndex_; }
  bool IsVisible() const { return visible_; }
  const IntrusivePtr<SceneNode>& GetPoleNode() const { return poleNode_; }
  const IntrusivePtr<SceneNode>& GetMiniMapNode() const { return miniMapNode_; }

 private:
  CellPoint cell_{0, 0};
  int8_t colorIndex_ = 0;
  bool visible_ = false;
  IntrusivePtr<SceneNode> poleNode_;
  IntrusivePtr<SceneNode> miniMapNode_;
};

}  // namespace qlx
