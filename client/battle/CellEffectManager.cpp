/*
 * Keeps one upward-drifting node per cell and hangs effects on it, so they rise together. Add
 * finds or creates the cell's stack and pushes the effect in one go; Update drops stacks whose
 * effects have all ended. A stack without effects counts as finished, so one made through Find
 * alone is removed by a later Update.
 */
#include "client/battle/CellEffectManager.h"

#include "client/battle/BattleMapView.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/tasks/Timer.h"
#include "engine/scene/node/SceneNode.h"

namespace qlx {

namespace {
constexpr float kEffectBaseRise = 70.0f;
constexpr float kEffectStackZ = -100.0f;
constexpr float kEffectStackSpeed = 20.0f;
constexpr float kEffectSpacing = 10.0f;
constexpr int32_t kStackLayer = 6;
}  // namespace

CellEffectRoot::CellEffectRoot(CellPoint cell) : cell_(cell) {
  BattleMapView& view = BattleMapView::Instance();
  basePosition_ = view.CellToScreen(cell, false) + Vector2f(0.0f, -kEffectBaseRise);
  node_ = MakeIntrusive<SceneNode>();
  node_->SetLayer(kStackLayer, false);
  node_->SetPosition(Vector3f(basePosition_.x, basePosition_.y, kEffectStackZ), true);
  node_->SetTimer(Core::Instance().GetGameTimer(), true, true);
  node_->SetVelocity(Vector3f(0.0f, -kEffectStackSpeed, 0.0f));
  // Without a view root the node stays unattached, but node_ still owns it and Push keeps working.
  if (view.GetRoot()) view.GetRoot()->AddChild(node_);
}

CellEffectRoot::~CellEffectRoot() {
  if (node_) node_->Expire(true);
}

void CellEffectRoot::Push(const IntrusivePtr<SceneNode>& effect) {
  if (!effect || !node_) return;
  Vector2f min, max;
  effect->GetBounds(min, max, true, false);
  // An effect with nothing to measure (no live quad) counts as 0 high, not as the empty box's -2000000.
  const float measured = max.y >= min.y ? max.y - min.y : 0.0f;
  const float h = measured + kEffectSpacing;
  const Vector3f e = *effect->GetPosition();
  const Vector3f raised = *node_->GetPosition() + Vector3f(0.0f, -h, 0.0f);
  node_->SetPosition(raised, true);
  // Child positions are relative to the node, so subtracting its raised position puts the effect
  // at the base point, however far the stack has drifted. With base y 100, the node at 90 and h
  // 30, raised is 60 and the effect gets 40, which shows at 100. The same subtraction cancels the
  // node's z.
  effect->SetPosition(e + Vector3f(basePosition_.x, basePosition_.y, 0.0f) - raised, true);
  node_->AddChild(effect);
}

bool CellEffectRoot::HasLiveChildren() const {
  if (!node_) return false;
  for (const auto& child : node_->ChildSnapshot()) {
    if (child->IsAlive()) return true;
  }
  return false;
}

IntrusivePtr<CellEffectRoot> CellEffectManager::Find(CellPoint cell, bool create) {
  for (const auto& root : roots_) {
    if (root->GetCell() == cell) return root;
  }
  if (!create) return nullptr;
  roots_.push_back(MakeIntrusive<CellEffectRoot>(cell));
  return roots_.back();
}

void CellEffectManager::Add(CellPoint cell, const IntrusivePtr<SceneNode>& effect) {
  Find(cell, true)->Push(effect);
}

void CellEffectManager::Update() {
  for (auto it = roots_.begin(); it != roots_.end(); ++it) {
    if (!(*it)->HasLiveChildren()) {
      roots_.erase(it);
      // The erase invalidates the iterator, so the loop must end here; further finished stacks
      // wait for the next calls.
      return;
    }
  }
}

}  // namespace qlx
