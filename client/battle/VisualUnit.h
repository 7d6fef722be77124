#pragma once

#include <cstdint>

#include "client/battle/UnitFaceManager.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Vector2.h"
#include "engine/core/tasks/Task.h"
#include "game/battle/VisualUnitBase.h"
#include "game/model/UnitEquipmentSummary.h"

namespace qlx {

class SceneNode;
class UnitOutfit;
struct UnitBattleState;

// One battle unit's picture on the map: the animated figure on a root node standing on the unit's cell,
// with the team-colour marker, selector, ground highlight, health bar, status icons and ghost effects.
class VisualUnit : public VisualUnitBase {
 public:
  static constexpr int64_t kWalkMs = 290;
  static constexpr int64_t kFadeMs = 200;
  static constexpr int64_t kFaceUpdateMs = 20;
  static constexpr int64_t kBodyKeptMs = 1000;

  // Redraws the figure every 20 ms.
  class FaceUpdateTask : public Task {
   public:
    explicit FaceUpdateTask(IntrusivePtr<UnitFaceManager> face);
    void Update() override { Execute(); }
    void Execute();

   private:
    IntrusivePtr<UnitFaceManager> face_;
  };

  // Builds the figure invisible and off the map; the first move places it. male: the owner's flag.
  VisualUnit(const UnitOutfit& outfit, const UnitEquipmentSummary& equipment, bool male);
  // Removes the task, plays the elimination sound and lets the body vanish 1000 ms later.
  ~VisualUnit() override;

  // Direction -1 is 7; a cell with x < 0 takes the figure off the map.
  void MoveTo(CellPoint cell, int32_t direction) override;
  void SetHealth(float fraction) override;
  // 0 hit flash, 1 teleport arrival; other kinds do nothing.
  void PlayNodeEffect(int32_t kind) override;

  // A walking pose renews the walk start.
  void SetDirection(FacePose pose);
  void SetEquipment(const UnitEquipmentSummary& equipment);
  // -1 none, 0 the unit's highlight, 1 the damaged-cell mark.
  void SetHighlight(int32_t kind);
  void SetSelected(bool selected);
  void SetShadowColor(uint32_t color);
  void SetTeamColor(uint32_t color);
  void SetStatusIcons(const UnitBattleState& state, bool overloaded);
  void Fade(bool out);
  bool HasCell() const { return cell_.x >= 0 && cell_.y >= 0; }

  CellPoint GetCell() const { return cell_; }
  CellPoint GetLastValidCell() const { return lastValidCell_; }
  // When the figure last started walking (game timer); 0 when not walking.
  int64_t GetWalkStart() const { return walkStart_; }
  void SetWalkStart(int64_t time) { walkStart_ = time; }
  int64_t GetLastMove() const { return lastMove_; }
  // The next move is a teleport; the base's pending placement flag.
  bool IsTeleportPending() const { return HasPendingPlacement(); }
  void SetTeleportPending(bool pending) { SetPendingPlacement(pending); }
  bool IsMale() const { return male_; }
  int64_t GetTeamColor() const { return teamColor_; }

  const IntrusivePtr<UnitFaceManager>& GetFace() const { return face_; }
  const IntrusivePtr<FaceUpdateTask>& GetFaceTask() const { return faceTask_; }
  const IntrusivePtr<SceneNode>& GetRoot() const { return root_; }
  const IntrusivePtr<SceneNode>& GetFaceNode() const { return faceNode_; }
  const IntrusivePtr<SceneNode>& GetTeamColorNode() const { return teamColorNode_; }
  const IntrusivePtr<SceneNode>& GetSelectorNode() const { return selectorNode_; }
  const IntrusivePtr<SceneNode>& GetHighlightNode() const { return highlightNode_; }
  const IntrusivePtr<SceneNode>& GetHealthHolder() const { return healthHolder_; }
  const IntrusivePtr<SceneNode>& GetStatusHolder() const { return statusHolder_; }
  const IntrusivePtr<SceneNode>& GetEffectsHolder() const { return effectsHolder_; }
  // Replaces the hint bubble over the figure by a MakeMarkBubble holder (null: none), on the map's text
  // layer; released with the visual.
  void ShowHintBubble(const IntrusivePtr<SceneNode>& bubble);
  const IntrusivePtr<SceneNode>& GetHintBubble() const { return hintBubble_; }

 private:
  IntrusivePtr<SceneNode> NewHolder(float x, float y, float z);
  IntrusivePtr<SceneNode> NewGhost(int64_t& now);

  UnitEquipmentSummary equipment_{};
  IntrusivePtr<UnitFaceManager> face_;
  int64_t teamColor_ = -1;
  IntrusivePtr<SceneNode> root_;
  IntrusivePtr<FaceUpdateTask> faceTask_;
  IntrusivePtr<SceneNode> faceNode_;
  bool male_ = true;
  IntrusivePtr<SceneNode> hintBubble_;
  int64_t walkStart_ = 0;
  int64_t lastMove_ = 0;
  CellPoint lastValidCell_{-1, -1};
  CellPoint cell_{-1, -1};
  IntrusivePtr<SceneNode> teamColorNode_;
  IntrusivePtr<SceneNode> selectorNode_;
  IntrusivePtr<SceneNode> highlightNode_;
  IntrusivePtr<SceneNode> healthHolder_;
  IntrusivePtr<SceneNode> statusHolder_;
  IntrusivePtr<SceneNode> effectsHolder_;
};

}  // namespace qlx
