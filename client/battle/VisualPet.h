#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "client/battle/UnitFaceManager.h"
#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Vector2.h"
#include "engine/core/tasks/Task.h"

namespace qlx {

class GameUnit;
class PetFaceManager;
class RouteManager;
class SceneNode;

// A player's pet on the battle map: follows its owner unit, wanders, idles and hides, on its own small
// route finder. Purely a decoration of this client.
class VisualPet : public Counted {
 public:
  static constexpr int32_t kFaceId = 9000;
  static constexpr int32_t kRootLayer = 4;
  static constexpr int64_t kStepMs = 200;
  static constexpr int64_t kFadeMs = 200;
  static constexpr int64_t kFaceUpdateMs = 20;
  static constexpr int64_t kBodyKeptMs = 1000;
  static constexpr int64_t kDecisionMs = 1000;
  static constexpr int64_t kRestlessMs = 10000;
  static constexpr int64_t kIdleMs = 2000;
  static constexpr int32_t kWalkTries = 30;
  // A pet this many cells or more from its owner walks back to it.
  static constexpr double kFollowDistance = 4.0;
  static constexpr float kCellMarkBase = -1100.0f;

  // Redraws the pet's figure every 20 ms.
  class FaceUpdateTask : public Task {
   public:
    explicit FaceUpdateTask(IntrusivePtr<PetFaceManager> face);
    void Update() override { Execute(); }
    void Execute();

   private:
    IntrusivePtr<PetFaceManager> face_;
  };

  // Built invisible and off the map, under the map view's root.
  VisualPet(int64_t ownerPlayerId, uint16_t faceId);
  // Removes the task and lets the root vanish 1000 ms later.
  ~VisualPet() override;
  VisualPet(const VisualPet&) = delete;
  VisualPet& operator=(const VisualPet&) = delete;

  // Direction -1: towards the cell. A cell with x < 0 takes the pet off the map.
  void StepTo(CellPoint cell, int32_t direction);
  // True when the pet stands on the target or a route there replaced its path; false off the map.
  bool GoTo(CellPoint target, bool newRouteFinder);
  void MoveAsideFrom(CellPoint cell);
  // A route to a random cell within radius of the centre; empty when none (or radius ≤ 0).
  std::vector<CellPoint> RandomWalkPath(CellPoint centre, int16_t radius);
  void RebuildRouteFinder();
  // A walking pose renews the step time; the figure redraws at once.
  void SetDirection(FacePose pose);
  void SetOwner(const IntrusivePtr<GameUnit>& owner);
  void Fade(bool out);
  CellPoint GetCell() const { return cell_; }
  bool HasCell() const { return cell_.x >= 0 && cell_.y >= 0; }
  void UpdateBehaviour();
  // Stands on its cell with no step left to walk, within the follow distance of a seen owner.
  bool RestsBesideOwner() const;

  int64_t GetOwnerPlayerId() const { return ownerPlayerId_; }
  const IntrusivePtr<GameUnit>& GetOwner() const { return owner_; }
  bool HasOwner() const { return hasOwner_; }
  int32_t GetIndex() const { return index_; }
  const std::deque<CellPoint>& GetPath() const { return path_; }
  void SetPath(std::vector<CellPoint> path) { path_.assign(path.begin(), path.end()); }
  int64_t GetLastDecision() const { return lastDecision_; }
  void SetLastDecision(int64_t time) { lastDecision_ = time; }
  int64_t GetStepTime() const { return stepTime_; }
  const IntrusivePtr<PetFaceManager>& GetFace() const { return face_; }
  const IntrusivePtr<FaceUpdateTask>& GetFaceTask() const { return faceTask_; }
  const IntrusivePtr<SceneNode>& GetRoot() const { return root_; }
  const IntrusivePtr<SceneNode>& GetFaceNode() const { return faceNode_; }
  const IntrusivePtr<RouteManager>& GetRouteFinder() const { return routeFinder_; }

  // Tests: the next pet gets index 1.
  static void ResetIndexCount();

 private:
  bool IsStanding() const;
  void Decide(int64_t now);
  void HideFromUnseenOwner(CellPoint ownerCell);
  void Walk(int64_t now);

  int64_t ownerPlayerId_ = 0;
  IntrusivePtr<GameUnit> owner_;
  bool hasOwner_ = true;
  IntrusivePtr<FaceUpdateTask> faceTask_;
  IntrusivePtr<SceneNode> root_;
  IntrusivePtr<SceneNode> faceNode_;
  int64_t stepTime_ = 0;
  int64_t lastDecision_ = 0;
  int64_t lastIdle_ = 0;
  IntrusivePtr<PetFaceManager> face_;
  std::deque<CellPoint> path_;
  IntrusivePtr<RouteManager> routeFinder_;
  int32_t index_ = 0;
  CellPoint cell_{-1, -1};
  IntrusivePtr<SceneNode> teamColorNode_;
};

}  // namespace qlx
