/*
 * Holds the registered nodes, updates them frame by frame and draws them through the quad
 * renderer. The engine's loop calls OnUpdate, which runs the task manager, and OnLoopDraw, which
 * calls Render and presents the result only when needed. Frame starts due delayed copies, updates
 * the nodes and then drops the dead ones. A node that Unregister requeues waits in pending_ until
 * the next Render registers it again under its new key. A node's graph_ and pendingSlot_ must
 * agree with drawSet_ and pending_, so moves between the two go through Register and Unregister.
 */
#include "engine/scene/graph/SceneGraph.h"

#include <SDL.h>

#include <cmath>
#include <optional>
#include <utility>

#include "engine/core/base/Singleton.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/sound/SoundManager.h"
#include "engine/core/sound/SoundPlayer.h"
#include "engine/core/system/Config.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/tasks/PerformanceCounter.h"
#include "engine/core/tasks/Timer.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/window/KeyCodes.h"
#include "engine/core/window/QlxEngine.h"
#include "engine/core/window/ScreenResolution.h"
#include "engine/scene/ReferenceSize.h"
#include "engine/scene/graph/InputResumeTime.h"
#include "engine/scene/graph/RegisterNodeQuery.h"
#include "engine/scene/graph/SaturatingInt.h"
#include "engine/scene/graph/SceneGraphHooks.h"
#include "engine/scene/graph/SceneGraphTask.h"
#include "engine/scene/graph/StatisticsLine.h"
#include "engine/scene/node/NodeCounters.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/render/QlxSprite.h"
#include "engine/scene/render/QuadRenderer.h"
#include "engine/scene/render/QuadRendererHooks.h"
#include "engine/scene/text/Font.h"

namespace qlx {

namespace {

// Whether focus loss also pauses the system timer; set before the graph exists.
struct SystemTimerPause {
  bool onFocusLoss = true;
};

uint64_t SystemTime() { return Core::Instance().GetSystemTimer()->GetTime(); }

// How many nodes ahead a walk over the graph asks for a node's memory: the walks follow the draw order,
// not the order of the nodes in memory.
constexpr size_t kPrefetchDistance = 8;

// Asks for the cache lines of an object.
inline void PrefetchBytes(const void* object, size_t size) {
  const char* bytes = static_cast<const char*>(object);
  for (size_t offset = 0; offset < size; offset += 64) __builtin_prefetch(bytes + offset);
}

// Every update reads a scene node's first and last cache lines; moving nodes also the transform in the
// second and third.
inline void PrefetchNode(const HierarchyNode* node) {
  // The line offsets below only fit this layout, so a change of SceneNode's size stops the build
  // here.
  static_assert(sizeof(SceneNode) == 6 * 64, "a scene node is six cache lines");
  const char* bytes = reinterpret_cast<const char*>(node);
  __builtin_prefetch(bytes);
  __builtin_prefetch(bytes + 64);
  __builtin_prefetch(bytes + 2 * 64);
  __builtin_prefetch(bytes + 5 * 64);
}

// Keyframed nodes read more behind pointers: each step of their prefetch runs a few nodes after the one
// before, between the node's own lines (two distances ahead) and the update.
inline void PrefetchKeyframes(const std::vector<HierarchyNode*>& nodes, size_t i, size_t count) {
  // If kPrefetchSteps were 3, the stride would be 16 / 4 = 4: step 0 would touch the node 12
  // ahead, step 1 the one 8 ahead and step 2 the one 4 ahead, so each node gets its steps in
  // order.
  constexpr size_t kStride = 2 * kPrefetchDistance / (KeyframeNode::kPrefetchSteps + 1);
  for (int32_t step = 0; step < KeyframeNode::kPrefetchSteps; ++step) {
    const size_t ahead = i + kStride * static_cast<size_t>(KeyframeNode::kPrefetchSteps - step);
    if (ahead >= count) continue;
    if (const auto* keyframed = NodeCast<KeyframeNode>(nodes[ahead])) keyframed->PrefetchUpdate(step);
  }
}

// Drawing reads a node's first three cache lines (the visual properties only for unusual quads).
inline void PrefetchVisualPart(const HierarchyNode* node) { PrefetchBytes(node, 3 * 64); }

// Asks for what drawing reads of a node's sprite, its first two cache lines; the node's own lines were
// asked for a while before.
inline void PrefetchSprite(const HierarchyNode* node) {
  const auto* visual = node != nullptr ? NodeCast<VisualNode>(node) : nullptr;
  if (visual != nullptr && visual->GetSprite()) PrefetchBytes(visual->GetSprite().get(), 2 * 64);
}

// A node that is not a VisualNode counts as layer 0, as it does in its draw key.
int32_t LayerOf(const HierarchyNode& node) {
  const auto* visual = NodeCast<VisualNode>(&node);
  return visual != nullptr ? visual->GetLayer() : 0;
}

}  // namespace

SceneGraph& SceneGraph::Instance() {
  if (SceneGraph* graph = Peek()) return *graph;
  // Registered before it is constructed, so a use during construction finds it.
  SceneGraph& graph = Singleton<SceneGraph>::Instance();
  NodeGraphRegistry::Set(&graph);
  graph.Construct();
  return graph;
}

SceneGraph* SceneGraph::Peek() { return Singleton<SceneGraph>::Peek(); }

void SceneGraph::InstallForTest(std::unique_ptr<SceneGraph> graph) {
  Singleton<SceneGraph>::InstallForTest(std::move(graph));
  NodeGraphRegistry::Set(Peek());
}

void SceneGraph::Destroy() { Singleton<SceneGraph>::Destroy(); }

std::unique_ptr<SceneGraph> SceneGraph::CreateForTest(Vector2f reference_size, FpsSource fps) {
  std::unique_ptr<SceneGraph> graph(new SceneGraph());
  ReferenceSize::Set(reference_size.x, reference_size.y);
  graph->fps_ = std::move(fps);
  graph->engine_ = MakeIntrusive<QlxEngine>();  // never started: sizes and frame cap only
  graph->InstallHandlers();
  return graph;
}

// Only the queue is created here; engine_ stays empty until Construct or CreateForTest sets it.
SceneGraph::SceneGraph() : queue_(MakeIntrusive<RegisterNodeQuery>(*this)) {}

// Settles the resolution first, then sets up the engine and starts it. The SceneGraphTask is added
// only after a successful start; a failed one stops the engine and shuts the core down.
void SceneGraph::Construct() {
  Config& config = Config::Instance();
  const ScreenResolution& resolution = ScreenResolution::Instance();
  if (!resolution.IsSupported(config.windowwidth, config.windowheight)) {
    LogLine(LogLevel::Warning) << "Current screen resolution is invalid: " << config.windowwidth << "x"
                               << config.windowheight;
    config.resolutiondetected = false;
  }
  // An unsupported configured size has cleared the flag above, so it ends up here too. The last
  // listed mode wins, and 1024 by 768 remains when the list is empty.
  if (!config.resolutiondetected) {
    LogLine(LogLevel::Info) << "Detecting appropriate screen resolution...";
    config.windowwidth = 1024;
    config.windowheight = 768;
    if (!resolution.GetModes().empty()) {
      config.windowwidth = resolution.GetModes().back().width;
      config.windowheight = resolution.GetModes().back().height;
    }
    config.resolutiondetected = true;
  }

  engine_ = QlxEngine::Instance(true);
  // Set only here, so a graph from CreateForTest, which makes its own engine, does not call
  // ReleaseEngine in its destructor.
  ownsEngineSingleton_ = true;
  QlxEngine* const engine = engine_.get();
  QuadRendererHooks::Install(
      [engine](const std::string& name) -> SDL_Surface* { return engine->GetSurface(name).release(); });
  InstallHandlers();
  engine_->SetMaxFps(config.maxfps);
  engine_->SetWindowTitle(Core::Instance().GetTitle());
  SetWindowSize(config.windowwidth, config.windowheight);
  engine_->SetWindowFullscreen(config.fullscreen);

  engineStarted_ = engine_->Start();
  if (!engineStarted_) {
    LogLine(LogLevel::Fatal) << "Failed to initialize engine: " << SDL_GetError();
    engine_->Stop();
    Core::Instance().Shutdown(0);
    return;
  }
  // The started window may have another size than was asked for; setting it again from the
  // engine's own values brings the reference size into line.
  SetWindowSize(engine_->GetWindowWidth(), engine_->GetWindowHeight());
  // A window that never had the focus gets no focus-lost event: it starts at the unfocused cap, and the
  // focus-gained event lifts it.
  if (!engine_->HasInputFocus()) engine_->SetMaxFps(kUnfocusedMaxFps);
  SetSystemCursor(config.systemcursor);
  Core::Instance().GetTaskManager().AddTask(MakeIntrusive<SceneGraphTask>(), 0);
  LogLine(LogLevel::Info) << "SceneGraph is constructed.";
}

void SceneGraph::InstallHandlers() {
  // The handlers capture this, so the destructor has to take them back before the graph goes.
  engine_->SetUpdateHandler([this] { return OnUpdate(); });
  engine_->SetDrawHandler([this] { OnLoopDraw(); });
  engine_->SetCloseHandler([this] { OnClose(); });
  engine_->SetFocusHandlers([this] { OnFocusLost(); }, [this] { OnFocusGained(); });
}

// The order matters: the registry entry and the handlers go first, so that the engine cannot call
// back into a graph that is being taken apart, and the graph's nodes are let go before the leak
// count is read.
SceneGraph::~SceneGraph() {
  NodeGraphRegistry::Clear(this);
  if (engine_) {
    engine_->SetUpdateHandler(nullptr);
    engine_->SetDrawHandler(nullptr);
    engine_->SetCloseHandler(nullptr);
    engine_->SetFocusHandlers(nullptr, nullptr);
    engine_->Stop();
  }
  engine_.reset();
  queue_.reset();
  drawSet_.Clear();
  ClearPending();
  LogLine(LogLevel::Info) << "SceneGraph::~SceneGraph"
                          << ", node leaks: " << GetLiveNodeCount();
  if (ownsEngineSingleton_) ReleaseEngine();
}

bool SceneGraph::Register(HierarchyNode* node, bool recursive, bool reg) {
  if (node == nullptr) return true;
  // Holds the node for the whole call, since RemovePending may drop the last reference to it.
  const IntrusivePtr<HierarchyNode> keep(node);
  if (recursive) {
    // Children come first and are registered whatever reg says; a false reg only spares the node
    // itself.
    for (const auto& child : node->ChildSnapshot()) Register(child.get(), true, true);
  }
  // A node that already has a graph is left as it is. Otherwise it leaves the pending list before
  // it enters the draw set, so it is in one of them at a time.
  if (reg && node->graph_ == nullptr) {
    RemovePending(node);
    drawSet_.Insert(keep);
    node->graph_ = this;
  }
  return true;
}

// With requeue, a node registered here leaves the draw set and goes to pending_, from which Render
// inserts it with a fresh key. Without requeue it leaves both lists. Requeueing a node that is not
// registered here does not add it to pending_.
bool SceneGraph::Unregister(HierarchyNode* node, bool recursive, bool remove, bool requeue) {
  if (node == nullptr) return true;
  const IntrusivePtr<HierarchyNode> keep(node);
  if (recursive) {
    for (const auto& child : node->ChildSnapshot()) Unregister(child.get(), true, true, requeue);
  }
  if (!remove) return true;
  // A node of the running frame's list that leaves the graph stays alive until the frame ends; a requeued
  // one stays in the pending list (or was not registered here), which holds it.
  if (frameDepth_ > 0 && !requeue) frameReleased_.push_back(keep);
  // The parent is only flagged here; its child list stays as it is.
  if (node->parent_ != nullptr) node->parent_->cleanupPending_ = true;
  if (node->graph_ == this) {
    node->graph_ = nullptr;
    drawSet_.Erase(node);
    if (requeue) {
      AddPending(keep);
    } else {
      RemovePending(node);
    }
  } else if (!requeue) {
    RemovePending(node);
  }
  return true;
}

void SceneGraph::AddDelayedNode(SceneNode* node, int64_t time, bool activate) {
  queue_->Add(node, time, activate);
}

bool SceneGraph::IsPending(const HierarchyNode* node) const {
  if (node == nullptr) return false;
  const auto slot = static_cast<size_t>(node->pendingSlot_);
  // The slot alone proves nothing: it must be in range, and the list must hold this very node
  // there.
  return node->pendingSlot_ >= 0 && slot < pending_.size() && pending_[slot].get() == node;
}

void SceneGraph::AddPending(const IntrusivePtr<HierarchyNode>& node) {
  if (IsPending(node.get())) return;
  node->pendingSlot_ = static_cast<int32_t>(pending_.size());
  pending_.push_back(node);
}

void SceneGraph::RemovePending(HierarchyNode* node) {
  if (!IsPending(node)) return;
  const auto slot = static_cast<size_t>(node->pendingSlot_);
  node->pendingSlot_ = -1;
  IntrusivePtr<HierarchyNode> released = std::move(pending_[slot]);
  // The last node fills the gap: removing slot 1 of four moves the node from slot 3 to slot 1 and
  // rewrites its pendingSlot_. The cost does not grow with the list, but the list's order changes.
  if (slot + 1 != pending_.size()) {
    pending_[slot] = std::move(pending_.back());
    pending_[slot]->pendingSlot_ = static_cast<int32_t>(slot);
  }
  pending_.pop_back();
}  // `released` may release the node, once the list is consistent

void SceneGraph::ClearPending() {
  for (const auto& node : pending_) node->pendingSlot_ = -1;
  // A running frame's list may point to these nodes, so references to them pass to frameReleased_
  // until it ends.
  if (frameDepth_ > 0) frameReleased_.insert(frameReleased_.end(), pending_.begin(), pending_.end());
  pending_.clear();
}

std::vector<IntrusivePtr<HierarchyNode>> SceneGraph::GetPendingSnapshot() const { return pending_; }

void SceneGraph::Frame() {
  // Due copies are registered before the node list is taken, so they are updated in this same
  // frame.
  queue_->Process();
  // Taken out of the member while the nodes update, so an update that runs a frame gets its own list.
  // The list holds no references: what leaves the draw set or the pending list meanwhile is kept in
  // frameReleased_ until the outermost frame ends.
  std::vector<HierarchyNode*> nodes = std::move(frameNodes_);
  std::vector<size_t> mortal = std::move(frameMortal_);
  nodes.clear();
  mortal.clear();
  drawSet_.AppendTo(nodes);
  // Pending nodes are updated too; they are only out of the draw order until Render.
  for (const auto& node : pending_) nodes.push_back(node.get());
  ++frameDepth_;
  const uint64_t deathTimesBefore = deathTimesSet_;
  const size_t count = nodes.size();
  for (size_t i = 0; i < count; ++i) {
    if (i + 2 * kPrefetchDistance < count) PrefetchNode(nodes[i + 2 * kPrefetchDistance]);
    PrefetchKeyframes(nodes, i, count);
    HierarchyNode* node = nodes[i];
    // Emitters are updated even when dead, and dropIfDead spares them as well, so an expired
    // emitter has to be taken out explicitly, as ClearLayerRange does.
    if (node->IsAlive() || node->IsEmitter()) node->Update();
    // Read after the update, so a death time that the node has just given itself counts as well.
    if (node->GetDeathTime() != 0) mortal.push_back(i);
  }
  // A node without a death time is alive: when no update gave one to a node that had none, only the
  // mortal list can hold dead nodes, and it is walked in the same order.
  const auto dropIfDead = [this](HierarchyNode* node) {
    if (!node->IsAlive() && !node->IsEmitter()) Unregister(node, true, true, false);
  };
  if (deathTimesSet_ == deathTimesBefore) {
    const size_t mortalCount = mortal.size();
    for (size_t i = 0; i < mortalCount; ++i) {
      if (i + kPrefetchDistance < mortalCount) __builtin_prefetch(nodes[mortal[i + kPrefetchDistance]]);
      dropIfDead(nodes[mortal[i]]);
    }
  } else {
    for (size_t i = 0; i < count; ++i) {
      if (i + kPrefetchDistance < count) __builtin_prefetch(nodes[i + kPrefetchDistance]);
      dropIfDead(nodes[i]);
    }
  }
  const uint64_t now = SystemTime();
  UpdateQuality(now);
  ShowStatistics(now);
  nodes.clear();
  mortal.clear();
  // The emptied vectors go back to the members so that the next frame can reuse their storage.
  frameNodes_ = std::move(nodes);
  frameMortal_ = std::move(mortal);
  // A nested frame leaves frameReleased_ alone, because the node lists of the frames around it may
  // still point to those nodes.
  if (--frameDepth_ == 0) {
    // Out of the member first: a node's destruction may reach back into the graph.
    std::vector<IntrusivePtr<HierarchyNode>> released;
    released.swap(frameReleased_);
  }
}

int32_t SceneGraph::GetFps() const {
  if (fps_) return fps_();
  return engine_ ? engine_->GetFrameRate() : 0;
}

void SceneGraph::UpdateQuality(uint64_t now) {
  // Goes on only when more than 2000 ms of the system timer have passed since the last check, so a
  // paused timer also stops the checks.
  if (now - lastQualityCheck_ <= 2000) return;
  lastQualityCheck_ = now;
  const int32_t fps = GetFps();
  if (fps < 20) {
    SetParticleQuality(0);
  } else if (fps < 100) {
    SetParticleQuality(10);
  } else {
    SetParticleQuality(std::min(GetParticleQuality() + 1, 10));
  }
}

void SceneGraph::ShowStatistics(uint64_t now) {
  if (now - lastStatistics_ <= 500) return;
  const int32_t level = Config::Instance().debuginfo;
  // Returning before lastStatistics_ is written lets the text appear at the next frame after the
  // level is switched on, without another wait of half a second.
  if (level == 0) return;
  lastStatistics_ = now;
  SceneGraphHooks& hooks = SceneGraphHooksRegistry::Get();
  StatisticsValues values;
  values.fps = GetFps();
  values.draw_set = static_cast<int32_t>(drawSet_.Size());
  values.pending_set = static_cast<int32_t>(pending_.size());
  values.live_nodes = GetLiveNodeCount();
  values.screens_on_stack = hooks.ScreensOnStack();
  values.live_screens = hooks.LiveScreens();
  values.live_components = hooks.LiveComponents();
  values.tasks = Core::Instance().GetTaskManager().GetTaskCount();
  if (const QuadRenderer* renderer = Renderer()) {
    const RenderStats& stats = renderer->GetRenderStats();
    values.draw_calls = stats.drawRecords;
    values.kept_textures = stats.keptTextures;
    values.unloadable_textures = stats.unloadableTextures;
    values.unloaded_textures = stats.unloadedTextures;
    values.texture_switch_ratio = stats.textureSwitchRatio;
  }
  values.clear_ms = static_cast<int64_t>(TicksToMilliseconds(clearTime_));
  values.render_ms = static_cast<int64_t>(TicksToMilliseconds(renderTime_));
  values.flush_ms = static_cast<int64_t>(TicksToMilliseconds(flushTime_));
  std::string text = BuildStatisticsText(values);
  // Level 1 shows the summary only; higher levels append the task manager's statistics.
  if (level > 1) text += "\n" + Core::Instance().GetTaskManager().GetStatistics();
  ShowStatisticsText(text);
}

void SceneGraph::ShowStatisticsText(const std::string& text) {
  IntrusivePtr<Font> font = Font::GetByIndex(0);
  if (!font) {
    LogLine(LogLevel::Info) << text;
    return;
  }
  auto node = MakeIntrusive<SceneNode>();
  // World 0, 0 is the window's centre, so minus half the size is screen position 0, 0: at 800 by
  // 600 the node sits at -400, -300.
  node->SetPosition(Vector3f(-0.5f * ReferenceSize::Width(), -0.5f * ReferenceSize::Height(), 0.0f), true);
  node->SetLayer(100, false);
  // One more than the 500 ms gap in ShowStatistics, so that a text does not expire before its
  // successor is due.
  node->SetLifetime(501);
  font->BuildTextLine(Utf8ToWide(text), node, 0xFF000000u, -1, 0xFF000000u, true);
  Vector2f min;
  Vector2f max;
  node->GetBounds(min, max, true, true);
  VisualProperties background(0xDDFFFFFFu);
  // Keeps the background's colour from tinting the text, which hangs below this node.
  background.colorappliestochild = false;
  background.anchorx = 0.0f;
  background.anchory = 0.0f;
  background.SetBoundSize(max.x - min.x, max.y - min.y);
  node->SetVisualProperties(background);
  Register(node.get(), true, true);
}

bool SceneGraph::Render() {
  const uint64_t start = GetPerformanceCounter();
  // Walked from a copy: registering takes the nodes out of the pending list.
  std::vector<IntrusivePtr<HierarchyNode>> pending = std::move(renderPending_);
  pending.assign(pending_.begin(), pending_.end());
  for (const auto& node : pending) {
    // A node that gained a graph earlier in this walk, for instance as part of its parent's
    // subtree, is passed over.
    if (node->graph_ == nullptr) Register(node.get(), true, true);
  }
  pending.clear();
  renderPending_ = std::move(pending);
#ifndef NDEBUG
  for (const HierarchyNode* stale : drawSet_.FindStaleKeys()) {
    LogLine(LogLevel::Error) << "SceneGraph::Render: node " << stale->GetSerial()
                             << " changed its draw order without a re-sort";
  }
#endif
  // The reference holds only while the set is unchanged, so nothing in the loop below may register
  // or unregister a node.
  const DrawSet::Entries& entries = drawSet_.GetEntries();
  const size_t count = entries.size();
  QuadRenderer* renderer = Renderer();
  const bool owners = renderer != nullptr && renderer->IsRecordingOwners();
  ownerNodes_.clear();
  for (size_t i = 0; i < count; ++i) {
    if (i + 2 * kPrefetchDistance < count)
      PrefetchVisualPart(entries[i + 2 * kPrefetchDistance].second.get());
    if (i + kPrefetchDistance < count) PrefetchSprite(entries[i + kPrefetchDistance].second.get());
    const auto& [key, node] = entries[i];
    // Visible non-emitters sort first, so the first other key ends what there is to draw.
    if (!key.visible || key.emitter) break;
    if (!node || !node->IsAlive()) continue;
    if (owners) {
      ownerNodes_.push_back(node.get());
      // Owner numbers start at 1: owner 1 is ownerNodes_[0], and 0, set again after the loop,
      // stands for no node.
      renderer->SetQuadOwner(static_cast<uint32_t>(ownerNodes_.size()));
    }
    RenderNode(node.get());
  }
  if (owners) renderer->SetQuadOwner(0);
  ClearPending();
  renderTime_ = GetPerformanceCounter() - start;
  return true;
}

QuadRenderer* SceneGraph::Renderer() { return QuadRenderer::Get(); }

// Answers false when the node has no sprite or is not a VisualNode, and true otherwise, even if it
// is skipped as clipped away or off the window. The quad is emitted in one of three ways: plain,
// with one axis unscaled (mixed), or from four computed corners.
bool SceneGraph::RenderNode(HierarchyNode* node) {
  auto* visual = NodeCast<VisualNode>(node);
  if (visual == nullptr || !visual->GetSprite()) return false;
  const QlxSprite& sprite = *visual->GetSprite();
  const VisualProperties& props = *visual->GetVisualProperties();
  const Vector2f reference = ReferenceSize::Get();
  const Vector3f& world = *visual->GetWorldPosition();
  // The origin moves from the window's centre to its corner: at a reference width of 800, a world
  // x of -100 gives 300.
  const float sx_pos = world.x + reference.x * 0.5f;
  const float sy_pos = world.y + reference.y * 0.5f;
  if (!std::isfinite(sx_pos) || !std::isfinite(sy_pos)) return true;
  const Vector2f& world_scale = visual->GetWorldScale();
  const Vector2f& size_scale = visual->GetSizeScale();
  const VisualNode::DrawHints& hints = visual->GetDrawHints();
  const float sx = hints.ignoreScaleX ? 1.0f : world_scale.x * size_scale.x;
  const float sy = hints.ignoreScaleY ? 1.0f : world_scale.y * size_scale.y;
  const float r = hints.ignoreRotation ? *visual->GetRotation() : visual->GetWorldRotation();
  const bool corner = hints.cornerOffset;
  // Exactly one axis ignores the scale. When both do, sx and sy are simply 1 and the plain way is
  // enough.
  const bool mixed = !corner && hints.ignoreScaleX != hints.ignoreScaleY;
  const bool plain = !corner && !mixed && !visual->IsVivid();

  float cx1 = 0.0f, cy1 = 0.0f, cx2 = 0.0f, cy2 = 0.0f;
  visual->GetEffectiveClipRect(cx1, cy1, cx2, cy2, nullptr);
  if (!std::isfinite(cx1) || !std::isfinite(cy1) || !std::isfinite(cx2) || !std::isfinite(cy2)) return true;
  // Held in 64 bits, because the difference of two int32 values can be as large as 4294967295.
  const int64_t x1 = RoundToInt32(cx1), y1 = RoundToInt32(cy1);
  const int64_t w = int64_t{RoundToInt32(cx2)} - x1;
  const int64_t h = int64_t{RoundToInt32(cy2)} - y1;
  ClipRect scissor;
  // A clip without width and height does not hide the node: it is drawn with an all-zero scissor.
  // A clip with just one zero side leaves nothing to show.
  if (w == 0 && h == 0) {
    scissor = ClipRect{0, 0, 0, 0};
  } else if (w == 0 || h == 0) {
    return true;
  } else {
    // The clip rectangle is relative to the node: position 300.7 with edges -10.4 and 20.5 gives x
    // = 300 - 10 = 290 and w = 21 + 10 = 31.
    const int64_t x = int64_t{TruncToInt32(sx_pos)} + x1;
    const int64_t y = int64_t{TruncToInt32(sy_pos)} + y1;
    if (x + w < 0 || double(x) > reference.x || y + h < 0 || double(y) > reference.y) return true;
    scissor = ClipRect{SaturateToInt32(double(x)), SaturateToInt32(double(y)), SaturateToInt32(double(w)),
                       SaturateToInt32(double(h))};
  }
  // scissor_ remembers what was last sent, so a run of nodes with the same clip costs one call.
  if (!(scissor == scissor_)) {
    scissor_ = scissor;
    if (QuadRenderer* renderer = Renderer())
      renderer->SetClipRect(scissor.x, scissor.y, scissor.width, scissor.height);
  }

  if (plain) {
    sprite.Emit(sx_pos, sy_pos, r, sx, sy);
  } else if (mixed) {
    const bool x_scaled = !hints.ignoreScaleX;
    const float anchor = x_scaled ? props.anchorx : props.anchory;
    Vector2f v = x_scaled ? Vector2f(-props.anchorx, 0.0f) : Vector2f(0.0f, -props.anchory);
    v.Rotate(r);
    v = Vector2f(v.x * world_scale.x, v.y * world_scale.y);
    const float angle = v.Angle();
    // With anchorx 10, no rotation and a world scale of 2 by 1, v becomes (-20, 0) and the stretch
    // is 20 / 10 = 2. An anchor within 0.00001 of zero gives stretch 0, which avoids dividing by
    // it.
    const float stretch = std::fabs(anchor) > 0.00001f ? v.Length() / std::fabs(anchor) : 0.0f;
    if (x_scaled) {
      sprite.Emit(sx_pos, sy_pos, angle, stretch, 1.0f);
    } else {
      sprite.Emit(sx_pos, sy_pos, angle, 1.0f, stretch);
    }
  } else {
    const float ax = props.anchorx, ay = props.anchory;
    // The corners go round the quad, relative to the anchor: a 100 by 40 quad anchored at 50, 20
    // with scale 1 runs from -50, -20 to 50, 20.
    Vector2f corners[4] = {Vector2f(-ax * sx, -ay * sy), Vector2f((props.width - ax) * sx, -ay * sy),
                           Vector2f((props.width - ax) * sx, (props.height - ay) * sy),
                           Vector2f(-ax * sx, (props.height - ay) * sy)};
    for (int32_t i = 0; i < 4; ++i) {
      // A corner's own vertex replaces the computed corner and is measured from the node's
      // position, not from the default corner.
      if (props.HasCornerOffset(i)) corners[i] = Vector2f(props.vertex[i].x * sx, props.vertex[i].y * sy);
      if (std::fabs(r) > 0.005f) corners[i].Rotate(r);
      corners[i] = Vector2f(corners[i].x + sx_pos, corners[i].y + sy_pos);
      // Rounded last, after rotation and translation, so that a vivid quad's corners land on whole
      // pixels.
      if (visual->IsVivid()) corners[i] = Vector2f(std::floor(corners[i].x), std::floor(corners[i].y));
    }
    sprite.EmitQuad(corners[0].x, corners[0].y, corners[1].x, corners[1].y, corners[2].x, corners[2].y,
                    corners[3].x, corners[3].y);
  }
  return true;
}

void SceneGraph::BeginDraw() {
  const uint64_t start = GetPerformanceCounter();
  if (QuadRenderer* renderer = Renderer()) {
    renderer->ResetBatches();
    renderer->ClearFrame();
  }
  clearTime_ = GetPerformanceCounter() - start;
}

void SceneGraph::EndDraw() {
  const uint64_t start = GetPerformanceCounter();
  if (QuadRenderer* renderer = Renderer()) renderer->FlushBatches();
  flushTime_ = GetPerformanceCounter() - start;
}

void SceneGraph::ClearLayerRange(int32_t first, int32_t last) {
  if (first > last) return;
  // Delayed copies are dropped outright, while nodes already in the graph are expired below and
  // leave when Frame finds them dead.
  queue_->RemoveLayerRange(first, last);
  // Walked from a copy that holds references, since the calls below may change both lists.
  std::vector<IntrusivePtr<HierarchyNode>> nodes = drawSet_.Snapshot();
  std::vector<IntrusivePtr<HierarchyNode>> pending = GetPendingSnapshot();
  nodes.insert(nodes.end(), pending.begin(), pending.end());
  for (const auto& node : nodes) {
    const int32_t layer = LayerOf(*node);
    if (layer < first || layer > last) continue;
    node->Expire(true);
    // An expired emitter would keep spawning: it leaves the graph at once.
    if (node->IsEmitter()) Unregister(node.get(), true, true, false);
  }
}

void SceneGraph::Run() {
  if (engine_) engine_->Run();
}

void SceneGraph::SetWindowSize(int32_t width, int32_t height) {
  engine_->SetWindowSize(width, height);
  // The reference size is read back from the engine, which may settle on another size than the one
  // asked for.
  ReferenceSize::Set(static_cast<float>(engine_->GetWindowWidth()),
                     static_cast<float>(engine_->GetWindowHeight()));
}

void SceneGraph::SetWindowed(bool windowed) {
  Config::Instance().fullscreen = !windowed;
  if (engine_->IsFullscreen() != !windowed) engine_->SetWindowFullscreen(!windowed);
}

bool SceneGraph::IsWindowed() const { return !engine_->IsFullscreen(); }

void SceneGraph::SetSystemCursor(bool shown) {
  Config::Instance().systemcursor = shown;
  engine_->ShowSystemCursor(shown);
}

bool SceneGraph::IsSystemCursorShown() { return QlxEngine::IsSystemCursorShown(); }

bool SceneGraph::OnUpdate() { return !Core::Instance().GetTaskManager().Run(); }

void SceneGraph::OnDraw() {
  BeginDraw();
  Render();
  EndDraw();
  HandleFullscreenKeys();
}

void SceneGraph::OnLoopDraw() {
  QuadRenderer* renderer = Renderer();
  const bool redraw = engine_ && engine_->TakeRedrawRequest();
  // A missing renderer or window, or a hook before the present, rules out skipping: the frame is
  // drawn in full, and ForgetPresented leaves no old frame to compare the next one with.
  if (renderer == nullptr || renderer->HasBeforePresentHook() || !engine_ ||
      engine_->GetWindow() == nullptr) {
    OnDraw();
    if (renderer != nullptr) renderer->ForgetPresented();
    return;
  }
  // The frame is built first and drawn only when it shows something new.
  renderer->ResetBatches();
  Render();
  if (redraw || !renderer->IsSameAsPresented()) {
    const uint64_t start = GetPerformanceCounter();
    renderer->ClearFrame();
    clearTime_ = GetPerformanceCounter() - start;
    EndDraw();
    renderer->RememberPresented();
  } else {
    // A skipped frame flushes nothing, so the textures it uses are touched here instead.
    renderer->TouchTextures();
  }
  HandleFullscreenKeys();
}

void SceneGraph::HandleFullscreenKeys() {
  SceneGraphHooks& hooks = SceneGraphHooksRegistry::Get();
  const auto key_down = [&](int32_t key) {
    // A hook's answer counts even when it is false; the engine's key state is asked only when the
    // hook gives none.
    if (const std::optional<bool> down = hooks.IsKeyDown(key)) return *down;
    return engine_ && engine_->IsKeyDown(key);
  };
  if (key_down(kKeyReturn) && (key_down(kKeyLeftAlt) || key_down(kKeyRightAlt))) {
    // The latch lets one press switch the mode once: it is set with the switch and released when
    // the keys are no longer down together.
    if (!fullscreenKeyLatch_) {
      SetWindowed(engine_->IsFullscreen());
      fullscreenKeyLatch_ = true;
    }
  } else {
    fullscreenKeyLatch_ = false;
  }
}

void SceneGraph::OnClose() {
  Core& core = Core::Instance();
  // A quit handler that answers false cancels the closing before any screen is popped; without a
  // handler the closing goes ahead.
  if (core.GetQuitHandler() && !core.GetQuitHandler()()) return;
  SceneGraphHooksRegistry::Get().PopAllScreens();
  core.Shutdown(0);
}

void SceneGraph::OnFocusGained() {
  const Config& config = Config::Instance();
  SoundPlayer& sound = SoundPlayerRegistry::Get();
  sound.set_group_volume(config.soundvolume, SoundManager::kSoundGroup);
  sound.set_group_volume(config.musicvolume, SoundManager::kMusicGroup);
  Core& core = Core::Instance();
  // Saved states are restored only when the window was inactive.
  if (!core.IsActive()) {
    core.GetGameTimer()->Start(gameTimerWasRunning_);
    core.GetSystemTimer()->Start(systemTimerWasRunning_);
  }
  // Clicks are ignored for another 500 ms, so that the click which activates the window does not
  // also reach the GUI.
  InputResumeTime::Set(SystemTime() + 500);
  core.SetActive(true);
  if (engine_) engine_->SetMaxFps(config.maxfps);
}

void SceneGraph::OnFocusLost() {
  SoundPlayer& sound = SoundPlayerRegistry::Get();
  sound.set_group_volume(0.0f, SoundManager::kSoundGroup);
  sound.set_group_volume(0.0f, SoundManager::kMusicGroup);
  InputResumeTime::Set(SystemTime() + 1000);
  Core& core = Core::Instance();
  // A second loss in a row must not save "paused" as the state to restore.
  if (core.IsActive()) {
    gameTimerWasRunning_ = core.GetGameTimer()->IsRunning();
    core.GetGameTimer()->Start(false);
    // Saved even when the system timer is left running, because OnFocusGained restores it in
    // either case.
    systemTimerWasRunning_ = core.GetSystemTimer()->IsRunning();
    if (GetPauseSystemTimerOnFocusLoss()) core.GetSystemTimer()->Start(false);
  }
  core.SetActive(false);
  if (engine_) engine_->SetMaxFps(kUnfocusedMaxFps);
}

void SceneGraph::SetPauseSystemTimerOnFocusLoss(bool on) {
  Singleton<SystemTimerPause>::Instance().onFocusLoss = on;
}

bool SceneGraph::GetPauseSystemTimerOnFocusLoss() {
  // Peek does not create the setting, so reading it before it has been set gives the default,
  // true.
  const SystemTimerPause* pause = Singleton<SystemTimerPause>::Peek();
  return pause == nullptr || pause->onFocusLoss;
}

void SceneGraph::ResetForTest() {
  ReferenceSize::ResetForTest();
  InputResumeTime::ResetForTest();
}

void SceneGraph::SetNodeGraph(HierarchyNode& node, SceneGraph* graph) { node.graph_ = graph; }

NodeGraph* SceneGraph::GetNodeGraph(const HierarchyNode& node) { return node.graph_; }

void SceneGraph::SetCleanupPending(HierarchyNode& node) { node.cleanupPending_ = true; }

}  // namespace qlx
