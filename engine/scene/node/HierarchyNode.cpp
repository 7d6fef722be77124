/*
 * Builds the scene tree: a parent holds its children through counted pointers, while a child
 * points back with a plain pointer, so the paths that drop a child also clear that pointer. Adding
 * children, removing them all and re-sorting are passed on to the graph, which is reached through
 * the registry or checked for life first. Times are read from the node's clock, and a death time
 * of 0 means that the node does not expire.
 */
#include "engine/scene/node/HierarchyNode.h"

#include "engine/core/log/LogLine.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/tasks/Timer.h"
#include "engine/scene/node/NodeCounters.h"
#include "engine/scene/node/NodeGraph.h"
#include "engine/scene/node/NodePrototype.h"

namespace qlx {

HierarchyNode::HierarchyNode() : clock_(Core::Instance().GetSystemTimer()), serial_(NextNodeSerial()) {}

// The copy shares clock, times, tag and serial but starts without parent, children, graph or
// emitter. Its timer counts as not assigned, so its first SetTimer gives no warning.
HierarchyNode::HierarchyNode(const HierarchyNode& other)
    : Counted(other),
      clock_(other.clock_),
      deathTime_(other.deathTime_),
      lastUpdateTime_(other.lastUpdateTime_),
      tag_(other.tag_),
      serial_(other.serial_),
      cleanupPending_(true) {}

// Children held elsewhere outlive this node, so their back pointers must not keep its address.
HierarchyNode::~HierarchyNode() {
  if (children_ == nullptr) return;
  for (const auto& child : children_->nodes) child->parent_ = nullptr;
}

NodeGraph* HierarchyNode::LiveGraph() const { return NodeGraphRegistry::IsLive(graph_) ? graph_ : nullptr; }

void HierarchyNode::Resort(bool recursive) {
  if (NodeGraph* graph = LiveGraph()) graph->Unregister(this, recursive, true, true);
}

void HierarchyNode::ResortNode(HierarchyNode* node, bool recursive) { node->Resort(recursive); }

bool HierarchyNode::AddChild(const IntrusivePtr<HierarchyNode>& child) {
  if (child == nullptr || child.get() == this) return false;
  // The argument may refer to an entry of the old parent's set, which RemoveChild erases, so a
  // local reference keeps the node alive.
  const IntrusivePtr<HierarchyNode> keep = child;
  // A node held by another parent leaves that holder first.
  if (keep->parent_ != nullptr && keep->parent_ != this) keep->parent_->RemoveChild(keep, false);
  if (children_ == nullptr) children_ = MakeIntrusive<Attachment>();
  children_->nodes.insert(keep);
  keep->parent_ = this;
  if (NodeGraph* graph = LiveGraph()) graph->Register(keep.get(), true, true);
  return true;
}

bool HierarchyNode::RemoveChild(const IntrusivePtr<HierarchyNode>& child, bool unregister) {
  if (child == nullptr) return false;
  const IntrusivePtr<HierarchyNode> keep = child;
  if (unregister) {
    NodeGraphRegistry::Get().Unregister(keep.get(), true, true, false);
  }
  if (children_ == nullptr || children_->nodes.erase(keep) == 0) return false;
  keep->parent_ = nullptr;
  return true;
}

void HierarchyNode::RemoveAllChildren() {
  NodeGraphRegistry::Get().Unregister(this, true, false, false);
  // The holder moves to a local, so this node already has no children when the references are
  // dropped at the end of the scope.
  const IntrusivePtr<Attachment> holder = std::move(children_);
  children_.reset();
  if (holder == nullptr) return;
  for (const auto& child : holder->nodes) child->parent_ = nullptr;
}

void HierarchyNode::Update() {
  lastUpdateTime_ = Now();
  if (children_ == nullptr || !cleanupPending_) return;
  // The walk uses a snapshot because RemoveChild erases from the set. Dead children that are
  // emitters or still registered stay.
  for (const auto& child : ChildSnapshot()) {
    if (!child->IsEmitter() && !child->IsAlive() && child->graph_ == nullptr) RemoveChild(child, false);
  }
  cleanupPending_ = false;
}

IntrusivePtr<HierarchyNode> HierarchyNode::CloneTree(bool withEmitter) const {
  IntrusivePtr<HierarchyNode> copy = Clone(withEmitter);
  for (const auto& child : ChildSnapshot()) copy->AddChild(child->CloneTree(withEmitter));
  return copy;
}

void HierarchyNode::ShiftTime(int64_t delta, bool recursive) {
  if (deathTime_ != 0) deathTime_ += delta;
  lastUpdateTime_ += delta;
  if (!recursive) return;
  for (const auto& child : ChildSnapshot()) {
    if (!child->IsEmitter()) child->ShiftTime(delta, true);
  }
}

IntrusivePtr<HierarchyNode::Attachment> HierarchyNode::CollectDescendants() const {
  if (children_ == nullptr || children_->nodes.empty()) return nullptr;
  IntrusivePtr<Attachment> all = MakeIntrusive<Attachment>();
  // An explicit stack replaces recursion. The node itself is not in the result, which is ordered
  // by address, not by depth.
  std::vector<const HierarchyNode*> open{this};
  while (!open.empty()) {
    const HierarchyNode* node = open.back();
    open.pop_back();
    if (node->children_ == nullptr) continue;
    for (const auto& child : node->children_->nodes) {
      all->nodes.insert(child);
      open.push_back(child.get());
    }
  }
  return all;
}

std::vector<IntrusivePtr<HierarchyNode>> HierarchyNode::ChildSnapshot() const {
  if (children_ == nullptr) return {};
  return {children_->nodes.begin(), children_->nodes.end()};
}

// Reads the back pointer instead of searching the set, which relies on both being changed
// together.
bool HierarchyNode::HasChild(const HierarchyNode* node) const {
  return node != nullptr && node->parent_ == this;
}

void HierarchyNode::SetTimer(const IntrusivePtr<Timer>& timer, bool recursive, bool quiet) {
  const bool hadTimer = timerAssigned_;
  if (hadTimer && !quiet) {
    LogLine(LogLevel::Warning) << "Another HierarchyNode::SetTimer invoke on node where timer was already "
                                  "assigned. See function details.";
  }
  clock_ = timer;
  // The old stamp came from another clock, so it restarts just behind the new one: at 500 it
  // becomes 499.
  if (hadTimer && lastUpdateTime_ != 0) lastUpdateTime_ = Now() - 1;
  timerAssigned_ = true;
  if (!recursive) return;
  for (const auto& child : ChildSnapshot()) child->SetTimer(timer, true, true);
}

int64_t HierarchyNode::Now() const { return clock_ != nullptr ? static_cast<int64_t>(clock_->GetTime()) : 0; }

void HierarchyNode::WriteDeathTime(int64_t time) {
  if (deathTime_ == 0 && time != 0) NodeGraphRegistry::Get().NoteDeathTimeSet();
  deathTime_ = time;
}

// At time 1000 a lifetime of 200 stores 1200: the node is alive at 1199 and dead at 1200.
void HierarchyNode::SetLifetime(int64_t ms) { WriteDeathTime(Now() + ms); }

bool HierarchyNode::IsAlive() const { return deathTime_ == 0 || deathTime_ > Now(); }

void HierarchyNode::Expire(bool recursive) {
  WriteDeathTime(1);
  if (!recursive) return;
  for (const auto& child : ChildSnapshot()) child->WriteDeathTime(1);
}

void HierarchyNode::SetEmitter(const IntrusivePtr<NodePrototype>& emitter) { emitter_ = emitter; }

}  // namespace qlx
