#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Vector2.h"
#include "game/battle/Matrix.h"

namespace qlx {

class MapElementState;
class MapObjectProto;
class SceneNode;

// One placed map object: its anchor cell, prototype, state, the obstacle footprint of that state and,
// once it is on a map with a battle view, its scene nodes.
class MapItem : public Counted {
 public:
  // One element node shown for the item, with the occluder flags of the battle view.
  class ItemData : public Counted {
   public:
    explicit ItemData(IntrusivePtr<SceneNode> elementNode);
    ~ItemData() override;

    IntrusivePtr<SceneNode> node;
    int32_t occludingNow = 0;
    int32_t occludingBefore = 0;
  };

  // The hint of an item: its text and the width of the hit-point bar's fill in pixels.
  struct Hint {
    std::u16string text;
    float fill = 0.0f;
  };

  // The width of a full hint bar in pixels.
  static constexpr float kHintBarWidth = 122.0f;

  // Id 0, hit points -1, no visuals; then state 0.
  MapItem(CellPoint cell, IntrusivePtr<MapObjectProto> prototype);
  // An item that had a hit-point bar leaves with its sound and effect.
  ~MapItem() override;

  // Stores a valid state and rebuilds the footprint and, with visuals and a battle view, the nodes; the
  // new nodes appear over fade ms. An invalid state is logged and changes nothing.
  void SetState(int32_t state, int32_t fade);
  uint8_t GetStateByte() const { return state_; }
  // Lets SetState build scene nodes (set when the item is added to a map).
  void EnableVisuals() { visuals_ = true; }
  bool HasVisuals() const { return visuals_; }

  // The prototype's footprint size; 0 × 0 without a prototype.
  int16_t GetWidth() const;
  int16_t GetHeight() const;
  // 0 <= x < width and 0 <= y < height, relative to the anchor.
  bool ContainsCell(CellPoint relative) const { return Covers(relative.x, relative.y); }
  bool Covers(int32_t dx, int32_t dy) const {
    return dx >= 0 && dx < GetWidth() && dy >= 0 && dy < GetHeight();
  }
  // The zone offset of the current state of the first element; (0, 0) when it has none.
  CellPoint GetZoneOffset() const;

  // Stores the hit points; a bar shows them as a fraction of the prototype's maximum.
  void SetHitPoints(int16_t hp);
  int16_t GetHitPoints() const { return hitPoints_; }

  // 1 for "container-chest", 2 for "container-chest2", else 0.
  int32_t IsChest() const;
  bool IsBag() const;

  // The localised hint, or none (types other than 1, 2 and 5; types 2 and 5 in state 0).
  std::optional<Hint> BuildHint() const;
  // The hint laid out as rich text in font slot 0, with a hit-point bar as wide as its fill for a
  // destructible item; null without a hint.
  IntrusivePtr<SceneNode> BuildHintNode() const;

  // Ends the cover, ground, bar and state nodes and empties the state node list.
  void RemoveVisuals();
  // Unless immediate, leaves a fading copy of each state node (one step deeper) in the view's root node.
  void FadeOutStateNodes(bool immediate);
  // The hit flash: a copy of each state node on the view's root fades out within 200 ms.
  void PlayHitFlash();

  CellPoint GetCell() const { return cell_; }
  // Moves the anchor of an item that has no nodes yet (the generator places relative cells).
  void MoveBy(CellPoint offset) { cell_ += offset; }
  const IntrusivePtr<MapObjectProto>& GetPrototype() const { return prototype_; }
  bool HasPrototype() const { return prototype_ != nullptr; }
  // The prototype's type; -1 without a prototype.
  int32_t GetType() const;
  // The obstacle type of each footprint cell in the current state; null before a valid state.
  const Matrix<int>* GetFootprint() const { return footprint_.get(); }
  int64_t GetId() const { return id_; }
  void SetId(int64_t id) { id_ = id; }
  bool GetActionFlag() const { return action_; }
  void SetActionFlag(bool on) { action_ = on; }
  int64_t GetLastOccludedTime() const { return lastOccluded_; }
  void SetLastOccludedTime(int64_t time) { lastOccluded_ = time; }

  const IntrusivePtr<SceneNode>& GetCoverNode() const { return coverNode_; }
  const IntrusivePtr<SceneNode>& GetGroundNode() const { return groundNode_; }
  const IntrusivePtr<SceneNode>& GetBarNode() const { return barNode_; }
  const std::vector<IntrusivePtr<ItemData>>& GetStateNodes() const { return stateNodes_; }

 private:
  // The record of an element for the state, else for the fallback state, else none.
  static const MapElementState* StateRecord(const std::vector<MapElementState>& states, int32_t state,
                                            int32_t fallback);
  void BuildFootprint(int32_t state, int32_t old);
  void BuildNodes(int32_t state, int32_t old, int32_t fade);
  // Copies of the state nodes, moved by the depth shift, fade out on the view's root.
  void LeaveFadingCopies(float depthShift) const;

  CellPoint cell_;
  IntrusivePtr<MapObjectProto> prototype_;
  IntrusivePtr<Matrix<int>> footprint_;
  int64_t id_ = 0;
  bool visuals_ = false;
  bool action_ = true;
  int16_t hitPoints_ = -1;
  IntrusivePtr<SceneNode> coverNode_;
  IntrusivePtr<SceneNode> groundNode_;
  IntrusivePtr<SceneNode> barNode_;
  std::vector<IntrusivePtr<ItemData>> stateNodes_;
  uint8_t state_ = 255;
  int64_t lastOccluded_ = 0;
};

}  // namespace qlx
