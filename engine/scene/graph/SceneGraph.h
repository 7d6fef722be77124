#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Vector2.h"
#include "engine/scene/graph/DrawSet.h"
#include "engine/scene/node/NodeGraph.h"
#include "engine/scene/render/ClipRect.h"

namespace qlx {

class HierarchyNode;
class QlxEngine;
class QuadRenderer;
class RegisterNodeQuery;
class SceneNode;
template <typename T>
class Singleton;

// Owns the engine and everything drawn: the draw set of registered nodes in draw order, the pending set
// of nodes waiting to be put back into that order, and the queue of delayed nodes. A singleton: created
// by Instance (window, engine, task), destroyed at exit and reset with the other singletons; node code
// only looks it up (Peek).
class SceneGraph : public NodeGraph {
 public:
  using FpsSource = std::function<int32_t()>;
  // The frame cap while the window has no focus.
  static constexpr int32_t kUnfocusedMaxFps = 10;

  static SceneGraph& Instance();
  // The graph, or null when none exists (never created, or already destroyed).
  static SceneGraph* Peek();
  // Whether the graph exists now; false after its destruction at exit.
  static bool Exists() { return Peek() != nullptr; }
  // Tests: makes the given graph the singleton (destroyed like it at reset).
  static void InstallForTest(std::unique_ptr<SceneGraph> graph);
  static void Destroy();
  // Tests: a graph without window, engine start or task, drawing through the current renderer (if any)
  // with the given reference size and frames-per-second source.
  static std::unique_ptr<SceneGraph> CreateForTest(Vector2f reference_size, FpsSource fps);

  SceneGraph(const SceneGraph&) = delete;
  SceneGraph& operator=(const SceneGraph&) = delete;
  virtual ~SceneGraph();

  bool Register(HierarchyNode* node, bool recursive, bool reg) override;
  bool Unregister(HierarchyNode* node, bool recursive, bool remove, bool requeue) override;
  void AddDelayedNode(SceneNode* node, int64_t time, bool activate) override;
  void NoteDeathTimeSet() override { ++deathTimesSet_; }

  void Frame();
  bool Render();
  // False only for a null node or one without a sprite.
  bool RenderNode(HierarchyNode* node);
  void BeginDraw();
  void EndDraw();
  // Expires the nodes on layers [first, last] and drops their queued copies.
  void ClearLayerRange(int32_t first, int32_t last);
  // The engine's main loop.
  void Run();

  void SetWindowSize(int32_t width, int32_t height);
  void SetWindowed(bool windowed);
  bool IsWindowed() const;
  void SetSystemCursor(bool shown);
  static bool IsSystemCursorShown();

  // The engine handlers.
  bool OnUpdate();
  void OnDraw();
  // The main loop's draw handler: OnDraw, except that the frame is cleared and presented only when it
  // differs from the last presented one or the window asked to be drawn again (a hook before the present,
  // e.g. a screenshot, draws every frame).
  void OnLoopDraw();
  void OnClose();
  void OnFocusGained();
  void OnFocusLost();

  // Whether focus loss also pauses the system timer (start-up of the client clears it).
  static void SetPauseSystemTimerOnFocusLoss(bool on);
  static bool GetPauseSystemTimerOnFocusLoss();
  // Tests: the reference size and the input resume time back to their defaults.
  static void ResetForTest();

  const DrawSet& GetDrawSet() const { return drawSet_; }
  bool IsPending(const HierarchyNode* node) const;
  size_t GetPendingCount() const { return pending_.size(); }
  std::vector<IntrusivePtr<HierarchyNode>> GetPendingSnapshot() const;
  RegisterNodeQuery& GetQueue() { return *queue_; }
  const IntrusivePtr<QlxEngine>& GetEngine() const { return engine_; }
  bool IsEngineStarted() const { return engineStarted_; }
  const ClipRect& GetScissorCache() const { return scissor_; }
  // While the renderer records owners: the nodes the last Render drew, owner n being entry n - 1. Valid
  // until the draw set next changes.
  const std::vector<HierarchyNode*>& GetOwnerNodes() const { return ownerNodes_; }

 protected:
  friend class Singleton<SceneGraph>;
  SceneGraph();

  // Only Register and Unregister change a node's graph and its parent's cleanup flag.
  static void SetNodeGraph(HierarchyNode& node, SceneGraph* graph);
  static NodeGraph* GetNodeGraph(const HierarchyNode& node);
  static void SetCleanupPending(HierarchyNode& node);

 private:
  // Configuration and resolution check, engine, start, task.
  void Construct();
  void InstallHandlers();
  static QuadRenderer* Renderer();
  int32_t GetFps() const;
  void UpdateQuality(uint64_t now);
  void ShowStatistics(uint64_t now);
  // The statistics line as a node in the screen's top-left corner when font 0 exists, else in the log.
  void ShowStatisticsText(const std::string& text);
  // Alt+Enter toggles fullscreen once per press.
  void HandleFullscreenKeys();
  // The pending list: each node keeps its index in it, removal moves the last node into the gap.
  void AddPending(const IntrusivePtr<HierarchyNode>& node);
  void RemovePending(HierarchyNode* node);
  void ClearPending();

  IntrusivePtr<RegisterNodeQuery> queue_;
  bool engineStarted_ = false;
  ClipRect scissor_{0, 0, 800, 600};
  uint64_t renderTime_ = 0;
  uint64_t clearTime_ = 0;
  uint64_t flushTime_ = 0;
  DrawSet drawSet_;
  std::vector<IntrusivePtr<HierarchyNode>> pending_;
  // The frame's and the draw's walk lists, kept between frames (empty) so their storage is reused.
  std::vector<HierarchyNode*> frameNodes_;
  // The positions in the frame's list of the nodes that had a death time after their update.
  std::vector<size_t> frameMortal_;
  // Counts the death times set on nodes that had none: a frame whose updates set none checks only the
  // nodes of its mortal list for death.
  uint64_t deathTimesSet_ = 0;
  std::vector<IntrusivePtr<HierarchyNode>> renderPending_;
  std::vector<HierarchyNode*> ownerNodes_;
  // While a frame runs (depth above 0), the nodes that leave the draw set or the pending list are held
  // here until the outermost frame ends: the frame's list does not own its nodes.
  int32_t frameDepth_ = 0;
  std::vector<IntrusivePtr<HierarchyNode>> frameReleased_;
  IntrusivePtr<QlxEngine> engine_;
  bool ownsEngineSingleton_ = false;
  FpsSource fps_;
  uint64_t lastQualityCheck_ = 0;
  uint64_t lastStatistics_ = 0;
  bool fullscreenKeyLatch_ = false;
  // The timers' states saved at focus loss, restored at focus gain.
  bool gameTimerWasRunning_ = true;
  bool systemTimerWasRunning_ = true;
};

}  // namespace qlx
