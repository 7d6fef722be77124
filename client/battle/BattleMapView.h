#pragma once

#include <cstdint>
#include <string>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Singleton.h"
#include "engine/core/base/Vector2.h"

namespace qlx {

class CellEffectManager;
class SceneNode;
class Timer;

// The isometric view of the battle map: the root node of every battle visual, the projection between
// cells and view points, the dark frame around the map, one area highlight, one speech bubble, smooth
// scrolling and the cells' effect stacks.
class BattleMapView {
 public:
  static constexpr float kHalfCellWidth = 30.0f;
  static constexpr float kHalfCellHeight = 15.0f;

  static BattleMapView& Instance() { return Singleton<BattleMapView>::Instance(); }

  BattleMapView();
  ~BattleMapView();
  BattleMapView(const BattleMapView&) = delete;
  BattleMapView& operator=(const BattleMapView&) = delete;

  // Stores the size, resets, attaches the background (may be null) and the overlay, builds the frame and
  // registers the root in the scene graph.
  void Init(int16_t width, int16_t height, const IntrusivePtr<SceneNode>& background);
  // Drops everything of the previous map; the scroll target stays.
  void Reset();

  // Centre of the cell's diamond in map space, or in view space with the offset.
  Vector2f CellToScreen(CellPoint cell, bool withViewOffset) const;
  // The inverse projection; negative values already floored for the truncation.
  Vector2f ScreenToCell(Vector2f point, bool withViewOffset) const;
  // The inverse projection truncated to a cell; beyond int16 saturates, a non-finite value gives -1.
  CellPoint ScreenToCellPoint(Vector2f point, bool withViewOffset) const;
  bool IsValidCell(CellPoint cell) const;
  // True when the cell's view point lies in the reference rectangle around the origin, borders included.
  bool IsCellOnScreen(CellPoint cell) const;

  // Puts the node on the cell on the layer, 20 units nearer, starting after delay ms.
  void PlaceOnCell(CellPoint cell, const IntrusivePtr<SceneNode>& node, int32_t delay, int32_t layer);

  Vector2f GetViewOffset() const;
  void SetViewOffset(Vector2f offset);
  // Makes the offset the scroll target (jumping there unless smooth); false when it is no valid cell.
  bool CenterOnCell(Vector2f offset, bool smooth);
  // One scrolling step; true when the view moved.
  bool Scroll(int32_t elapsedMs);
  // True while the offset is farther from the scroll target than the distance at which scrolling stops.
  bool IsScrolling() const;
  void Update();
  // Replaces the scrolling clock; the next update only records the time.
  void SetClock(const IntrusivePtr<Timer>& clock);
  const IntrusivePtr<Timer>& GetClock() const { return clock_; }

  // Replaces the area highlight; a negative first x only removes it.
  void HighlightArea(CellPoint first, CellPoint last);
  // Replaces the speech bubble (a MakeMarkBubble holder); a negative x or an empty text only removes it.
  void ShowSpeechBubble(CellPoint cell, const std::u16string& text);
  void ShowFadingCellEffect(CellPoint cell, const IntrusivePtr<SceneNode>& node, int32_t delay);
  void ShowPoppingCellEffect(CellPoint cell, const IntrusivePtr<SceneNode>& node, int32_t delay);

  // The map size, written by the generator before it converts cells.
  void SetSize(int16_t width, int16_t height) {
    width_ = width;
    height_ = height;
  }
  int16_t GetWidth() const { return width_; }
  int16_t GetHeight() const { return height_; }
  CellPoint GetBubbleCell() const { return bubbleCell_; }
  Vector2f GetScrollTarget() const { return scrollTarget_; }
  const IntrusivePtr<SceneNode>& GetRoot() const { return root_; }
  const IntrusivePtr<SceneNode>& GetOverlay() const { return overlay_; }
  const IntrusivePtr<SceneNode>& GetBackground() const { return background_; }
  const IntrusivePtr<SceneNode>& GetHighlight() const { return highlight_; }
  const IntrusivePtr<SceneNode>& GetBubble() const { return bubble_; }
  CellEffectManager& GetCellEffects() { return *cellEffects_; }

 private:
  // Expires the node, takes it off the root and drops it.
  void RemoveFromRoot(IntrusivePtr<SceneNode>& node);
  // The start shared by both timed effects; returns the game clock's now.
  int64_t PrepareTimedEffect(const IntrusivePtr<SceneNode>& node, int32_t delay);

  int16_t width_ = 50;
  int16_t height_ = 50;
  CellPoint bubbleCell_{0, 0};
  IntrusivePtr<SceneNode> root_;
  IntrusivePtr<SceneNode> overlay_;
  IntrusivePtr<SceneNode> background_;
  IntrusivePtr<SceneNode> highlight_;
  IntrusivePtr<SceneNode> bubble_;
  Vector2f scrollTarget_;
  int64_t lastUpdateTime_ = 0;
  IntrusivePtr<Timer> clock_;
  IntrusivePtr<CellEffectManager> cellEffects_;
};

}  // namespace qlx
