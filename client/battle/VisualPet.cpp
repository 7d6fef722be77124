/*
 * Runs a pet that follows its owner's unit over the battle map. UpdateBehaviour drives it: it
 * replaces a lost owner, lets Decide put a route into the path, plays idle poses at random and has
 * Walk take cells off the path one by one through StepTo. The face's state ties these together: 0
 * is standing, 1 is walking, and decisions are made only while standing. The cell (-1, -1) means
 * off the map, both as the pet's own cell and as a path step that fades it out.
 */
#include "client/battle/VisualPet.h"

#include <cmath>
#include <utility>

#include "client/battle/BattleMapView.h"
#include "client/battle/BattleSession.h"
#include "client/battle/DecorationRand.h"
#include "client/battle/PetFaceManager.h"
#include "client/battle/VisualMap.h"
#include "client/battle/VisualPetManager.h"
#include "client/battle/VisualUnit.h"
#include "engine/core/base/Singleton.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/tasks/TaskManager.h"
#include "engine/core/tasks/Timer.h"
#include "engine/scene/node/Keyframe.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/repository/SceneRepository.h"
#include "game/battle/GameUnit.h"
#include "game/battle/GameUnitManager.h"
#include "game/battle/Map.h"
#include "game/battle/Matrix.h"
#include "game/battle/RouteManager.h"
#include "game/model/UnitDirection.h"

namespace qlx {

namespace {

constexpr uint32_t kPetFadedOut = 0x00FFFFFFu;
constexpr uint32_t kPetShown = 0xFFFFFFFFu;
constexpr const char* kPetTeamColorNode = "/-object/status/teamcolor.xml";

// The index of the last pet made in this battle.
struct VisualPetIndexCount {
  int32_t last = 0;
};

int64_t PetGameNow() { return static_cast<int64_t>(Core::Instance().GetGameTimer()->GetTime()); }

// Null without an owner, and also when the owner's visual is of another class.
VisualUnit* PetOwnerVisual(const IntrusivePtr<GameUnit>& owner) {
  return owner ? dynamic_cast<VisualUnit*>(owner->GetVisual().get()) : nullptr;
}

Map* PetBattleMap() {
  const BattleSession& session = BattleSession::Instance();
  return session.visualMap ? session.visualMap->GetMap().get() : nullptr;
}

}  // namespace

// The task holds the face and not the pet, so the task manager cannot keep a released pet alive.
VisualPet::FaceUpdateTask::FaceUpdateTask(IntrusivePtr<PetFaceManager> face)
    : Task("AnimalUpdateTask"), face_(std::move(face)) {}

void VisualPet::FaceUpdateTask::Execute() {
  if (face_) face_->Update(true);
}

void VisualPet::ResetIndexCount() { Singleton<VisualPetIndexCount>::Instance().last = 0; }

VisualPet::VisualPet(int64_t ownerPlayerId, uint16_t faceId) : ownerPlayerId_(ownerPlayerId) {
  root_ = MakeIntrusive<SceneNode>();
  face_ = MakeIntrusive<PetFaceManager>(faceId);
  faceNode_ = MakeIntrusive<SceneNode>();
  face_->SetOutputNode(faceNode_);
  root_->AddChild(IntrusivePtr<HierarchyNode>(faceNode_.get()));
  // Gives the pet its own key for the cell mark set in StepTo.
  index_ = ++Singleton<VisualPetIndexCount>::Instance().last;
  if (!Singleton<SceneRepository>::IsDestroyed()) {
    teamColorNode_ = SceneRepository::Instance().CreateNode(kPetTeamColorNode, 0);
    if (teamColorNode_) root_->AddChild(IntrusivePtr<HierarchyNode>(teamColorNode_.get()));
  }
  root_->SetLayer(kRootLayer, true);
  root_->SetTimer(Core::Instance().GetGameTimer(), true, true);
  if (const IntrusivePtr<SceneNode>& mapRoot = BattleMapView::Instance().GetRoot()) {
    mapRoot->AddChild(IntrusivePtr<HierarchyNode>(root_.get()));
  }
  StepTo(CellPoint(-1, -1), -1);
  // The pet starts invisible; the first StepTo onto a real cell places it and fades it in.
  root_->SetAlpha(0);
  faceTask_ = MakeIntrusive<FaceUpdateTask>(face_);
  Core::Instance().GetTaskManager().AddTask(faceTask_, kFaceUpdateMs);
}

VisualPet::~VisualPet() {
  // Pets released while the process ends must not bring the core back.
  if (Core* core = Core::Peek()) core->GetTaskManager().RemoveTask(faceTask_);
  if (teamColorNode_) teamColorNode_->Expire(true);
  if (faceNode_) faceNode_->Expire(true);
  // The root is given kBodyKeptMs to live on in the scene, while the two nodes below it are
  // expired right away.
  if (root_) root_->SetLifetime(kBodyKeptMs);
}

void VisualPet::SetDirection(FacePose pose) {
  // Starts the clock of a step; UpdateBehaviour lets kStepMs pass before a walking pet takes its
  // next cell.
  if (pose.state == 1) stepTime_ = PetGameNow();
  face_->SetDirection(pose);
  face_->Update(true);
}

void VisualPet::SetOwner(const IntrusivePtr<GameUnit>& owner) {
  owner_ = owner;
  hasOwner_ = owner_ != nullptr;
}

void VisualPet::Fade(bool out) {
  // Only the colour channel is cleared, so a walk in progress goes on while the pet fades.
  root_->ClearChannel(KeyframeNode::kColor);
  auto fade = MakeIntrusive<Keyframe>(root_->Now() + kFadeMs);
  fade->SetColor(out ? kPetFadedOut : kPetShown);
  root_->AddKeyframe(fade);
}

// There are four cases: the same cell only turns the pet, a negative x fades it out, a first real
// cell places it at once and fades it in, and any other cell is walked to over kStepMs. Direction
// -1 derives the direction from the offset between the old cell and the new one.
void VisualPet::StepTo(CellPoint cell, int32_t direction) {
  const int32_t d = direction == -1 ? DirectionOfCellOffset(static_cast<int16_t>(cell.x - cell_.x),
                                                            static_cast<int16_t>(cell.y - cell_.y))
                                    : direction;
  if (cell == cell_) {
    SetDirection(FacePose{d, face_->GetDirection().state});
    return;
  }
  const int64_t now = root_->Now();
  if (cell.x < 0) {
    if (HasCell()) Fade(true);
  } else {
    const Vector2f p = BattleMapView::Instance().CellToScreen(cell, false);
    const Vector3f target(p.x, p.y, -p.y);
    if (!HasCell()) {
      root_->SetPosition(target, true);
      Fade(false);
      SetDirection(FacePose{d, 0});
    } else {
      SetDirection(FacePose{d, 1});
      // Only the walk is replaced: a fade-in still running goes on to full colour.
      root_->ClearChannel(KeyframeNode::kPosition);
      auto step = MakeIntrusive<Keyframe>(now + kStepMs);
      step->SetPosition(target);
      root_->AddKeyframe(step);
    }
  }
  // Stored only now, because the direction and the HasCell tests above need the cell the pet is
  // leaving.
  cell_ = cell;
  lastDecision_ = now;
  if (Map* map = PetBattleMap()) map->AddCellMark(cell, kCellMarkBase - static_cast<float>(index_), 0);
}

void VisualPet::RebuildRouteFinder() {
  const BattleSession& session = BattleSession::Instance();
  // Without a matrix, a finder built earlier is kept.
  if (!session.passabilityMatrix) return;
  // A copy, so that blocking units and pets below does not change the session's own matrix.
  auto matrix = MakeIntrusive<Matrix<int>>(*session.passabilityMatrix);
  for (int32_t y = 0; y < matrix->GetHeight(); ++y) {
    for (int32_t x = 0; x < matrix->GetWidth(); ++x) {
      // Any obstacle, low or high, blocks a pet fully.
      if (matrix->At(x, y) != 0) matrix->At(x, y) = RouteManager::kBlocked;
    }
  }
  if (session.unitManager) {
    for (const IntrusivePtr<GameUnit>& unit : session.unitManager->GetUnits()) {
      // Units without hit points leave their cell free to walk on.
      if (unit && unit->GetState().hitPoints > 0 && matrix->IsInsideCell(unit->GetCell())) {
        matrix->AtCell(unit->GetCell()) = RouteManager::kBlocked;
      }
    }
  }
  if (session.petManager) {
    for (const IntrusivePtr<VisualPet>& pet : session.petManager->CollectPets()) {
      if (pet && matrix->IsInsideCell(pet->GetCell()))
        matrix->AtCell(pet->GetCell()) = RouteManager::kBlocked;
    }
  }
  // The start cell is fixed here and not in BuildRoute, so a finder reused after a step still
  // holds the cell the pet stood on before.
  routeFinder_ = MakeIntrusive<RouteManager>(matrix, cell_);
}

std::vector<CellPoint> VisualPet::RandomWalkPath(CellPoint centre, int16_t radius) {
  // A radius of 0 would divide by zero in the modulo below.
  if (radius <= 0) return {};
  RebuildRouteFinder();
  const Map* map = PetBattleMap();
  if (!routeFinder_ || map == nullptr) return {};
  for (int32_t i = 0; i < kWalkTries; ++i) {
    // With radius 2 and a non-negative random number, the remainder is 0 to 3 and the offset 2
    // down to -1.
    const int32_t dy = radius - DecorationRand() % (2 * radius);
    const int32_t dx = radius - DecorationRand() % (2 * radius);
    const CellPoint candidate(static_cast<int16_t>(centre.x + dx), static_cast<int16_t>(centre.y + dy));
    // The centre is no goal: in the calls below it is either the owner's cell or the cell the pet
    // has to leave.
    if (candidate == centre || !map->IsValidCell(candidate)) continue;
    std::vector<CellPoint> path = routeFinder_->BuildRoute(candidate, true);
    if (!path.empty()) return path;
  }
  return {};
}

// True means that the pet is there already or that a path is set; the walking is left to later
// UpdateBehaviour calls. On failure the old path stays in force.
bool VisualPet::GoTo(CellPoint target, bool newRouteFinder) {
  if (target == cell_) return true;
  const Map* map = PetBattleMap();
  if (map == nullptr || !map->IsValidCell(target)) return false;
  if (newRouteFinder) RebuildRouteFinder();
  if (!routeFinder_) return false;
  std::vector<CellPoint> path = routeFinder_->BuildRoute(target, true);
  if (path.empty()) return false;
  SetPath(std::move(path));
  return true;
}

void VisualPet::MoveAsideFrom(CellPoint cell) {
  // A request for a cell the pet does not occupy is ignored, and without a free way out the pet
  // stays.
  if (cell != cell_) return;
  std::vector<CellPoint> path = RandomWalkPath(cell, 2);
  if (!path.empty()) SetPath(std::move(path));
}

bool VisualPet::IsStanding() const { return face_->GetDirection().state == 0; }

bool VisualPet::RestsBesideOwner() const {
  const VisualUnit* visual = PetOwnerVisual(owner_);
  // The walking state is tested besides the path because Walk takes the last cell off before that
  // step has finished.
  if (!HasCell() || !path_.empty() || face_->GetDirection().state == 1 || visual == nullptr ||
      !visual->HasCell())
    return false;
  return std::hypot(double(cell_.x) - visual->GetCell().x, double(cell_.y) - visual->GetCell().y) <
         kFollowDistance;
}

void VisualPet::UpdateBehaviour() {
  const int64_t now = PetGameNow();
  BattleSession& session = BattleSession::Instance();
  // The player's first listed unit takes over from a lost or dead owner; with none left the pet
  // fades out. A pet that has no owner set does not look for one.
  if (hasOwner_ && (!owner_ || owner_->GetState().hitPoints <= 0)) {
    IntrusivePtr<GameUnit> next;
    if (session.unitManager) {
      GameUnitManager::UnitList units;
      session.unitManager->CollectPlayerUnits(ownerPlayerId_, units);
      if (!units.empty()) next = units.front();
    }
    SetOwner(next);
    if (!hasOwner_) StepTo(CellPoint(-1, -1), -1);
  }
  // The times can be compared because StepTo reads them from the root, which the constructor put
  // on the game timer.
  if (owner_ && PetOwnerVisual(owner_) != nullptr && path_.empty() && now - lastDecision_ > kDecisionMs &&
      IsStanding()) {
    Decide(now);
  }
  if (IsStanding() && now - lastIdle_ > kIdleMs && DecorationRand() % 3 == 0) {
    lastIdle_ = now;
    const int32_t action = DecorationRand() % 3;
    // Picks state 2, 3 or 4. While such a state lasts, neither Decide nor Walk runs.
    SetDirection(FacePose{face_->GetDirection().direction, 2 + action});
  }
  const FacePose pose = face_->GetDirection();
  // A standing pet sets off at once; a walking one first finishes its step.
  if (pose.state == 0 || (pose.state == 1 && now - stepTime_ > kStepMs)) Walk(now);
}

// The caller has made sure that the owner has a visual, the path is empty and the pet stands.
void VisualPet::Decide(int64_t now) {
  const VisualUnit* visual = PetOwnerVisual(owner_);
  const CellPoint ownerCell = owner_->GetCell();
  const bool bothOnCells = HasCell() && visual->HasCell();
  const double distance =
      bothOnCells ? std::hypot(double(cell_.x) - visual->GetCell().x, double(cell_.y) - visual->GetCell().y)
                  : 0.0;
  // The pet follows when the owner is too far off, or wanders near it on a one in three chance
  // after kRestlessMs.
  if ((bothOnCells && distance >= kFollowDistance) ||
      (now - lastDecision_ > kRestlessMs && DecorationRand() % 3 == 0)) {
    std::vector<CellPoint> path = RandomWalkPath(ownerCell, 2);
    if (!path.empty()) SetPath(std::move(path));
    // Set even when no path was found, so the next try waits for kDecisionMs again.
    lastDecision_ = now;
  } else if (!HasCell() && visual->HasCell()) {
    StepTo(BattleSession::Instance().FindPetSpawnCell(ownerCell), -1);
    // Overrides the time StepTo has just stored, so that the next decision does not wait for it.
    lastDecision_ = 0;
  } else if (HasCell() && !visual->HasCell()) {
    HideFromUnseenOwner(visual->GetLastValidCell());
  }
}

// Either puts (-1, -1) at the end of the path, which Walk hands to StepTo as a fade-out, or falls
// back to a route towards a spawn cell near the owner's last valid cell.
void VisualPet::HideFromUnseenOwner(CellPoint ownerLastCell) {
  const BattleSession& session = BattleSession::Instance();
  const Matrix<int>* seen = session.visibilityMatrix.get();
  const Matrix<int>* passable = session.passabilityMatrix.get();
  if (seen != nullptr && passable != nullptr) {
    // A pet that is already out of sight can vanish where it is.
    if (!seen->IsInsideCell(cell_) || seen->AtCell(cell_) == 0) {
      path_.push_back(CellPoint(-1, -1));
    } else {
      bool found = false;
      for (int32_t dx = -1; dx <= 1 && !found; ++dx) {
        for (int32_t dy = -1; dy <= 1 && !found; ++dy) {
          const CellPoint c(static_cast<int16_t>(cell_.x + dx), static_cast<int16_t>(cell_.y + dy));
          // The first cell in scan order that is both unseen and free ends the search; cells
          // outside either matrix are passed over.
          if (!seen->IsInsideCell(c) || seen->AtCell(c) != 0) continue;
          if (!passable->IsInsideCell(c) || passable->AtCell(c) != 0) continue;
          found = true;
          if (dx != 0 && dy != 0) path_.push_back(c);
          path_.push_back(CellPoint(-1, -1));
        }
      }
    }
  }
  // Also reached when one of the matrices is missing.
  if (path_.empty()) GoTo(session.FindPetSpawnCell(ownerLastCell), true);
}

void VisualPet::Walk(int64_t now) {
  // The end of a walk: the pet keeps its direction and goes back to standing.
  if (path_.empty()) {
    SetDirection(FacePose{face_->GetDirection().direction, 0});
    return;
  }
  const CellPoint next = path_.front();
  const Map* map = PetBattleMap();
  const VisualMap* visualMap = BattleSession::Instance().visualMap.get();
  // A cell blocked since the route was planned drops the whole path, and the next call lets the
  // pet stand. The validity test must come first: IsObstacleAt counts (-1, -1) as an obstacle, so
  // without it the pet could not leave the map.
  if (map != nullptr && visualMap != nullptr && map->IsValidCell(next) && visualMap->IsObstacleAt(next)) {
    path_.clear();
    return;
  }
  path_.pop_front();
  // A path that begins with the pet's own cell uses up that entry without a step.
  if (next != cell_) StepTo(next, -1);
  stepTime_ = now;
}

}  // namespace qlx
