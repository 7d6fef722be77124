#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/system/Config.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/tasks/Timer.h"
#include "engine/scene/graph/SceneGraph.h"
#include "engine/scene/node/NodeCounters.h"
#include "engine/scene/node/NodePrototype.h"
#include "engine/scene/node/ParticleSound.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualProperties.h"
#include "engine/scene/render/QuadBatch.h"
#include "engine/scene/render/QuadRenderer.h"
#include "tests/engine/scene/graph/GraphConfig.h"
#include "tests/engine/scene/node/NodeClockFixture.h"
#include "tests/support/FakeClock.h"
#include "tests/support/RecordingGl.h"
#include "tests/support/RecordingLogTarget.h"

namespace qlx::test {

// A headless graph (800 × 600) installed as the singleton, drawing through the current renderer: one over
// a recording GL table; nodes run on a manual clock that starts at 100000 ms; the frame rate is scripted.
class GraphFixture : public NodeClockFixture {
 protected:
  void SetUp() override {
    NodeClockFixture::SetUp();
    renderer = std::make_unique<QuadRenderer>(
        gl.Api(), 777,
        [] {
          return qlx::WindowSize{800, 600};
        },
        [] {});
    renderer->Start();
    SceneGraph::InstallForTest(SceneGraph::CreateForTest(Vector2f(800.0f, 600.0f), [this] { return fps; }));
    graph = SceneGraph::Peek();
  }
  void BeforeLog() override { WriteGraphConfig(); }  // the configuration lives in the test's storage folder

  void TearDown() override {
    SceneGraph::Destroy();
    renderer.reset();
    NodeClockFixture::TearDown();
  }

  // Moves the node clock and the system timer forward by ms.
  void Advance(int64_t ms) {
    fakeClock->Advance(static_cast<uint64_t>(ms));
    clock->Update();
    Core::Instance().GetSystemTimer()->Update();
  }
  void SetNow(int64_t t) override {
    NodeClockFixture::SetNow(t);
    Core::Instance().GetSystemTimer()->Update();
  }

  // A visible w × h quad around its centre at (x, y, z) on the layer.
  IntrusivePtr<SceneNode> MakeQuad(float x, float y, float z, int32_t layer, float w = 10.0f,
                                   float h = 10.0f) {
    IntrusivePtr<SceneNode> node = MakeNode();
    node->SetVisualProperties(VisualProperties(w, h, -1.0f, -1.0f));
    node->SetPosition(Vector3f(x, y, z), true);
    node->SetLayer(layer, false);
    return node;
  }

  // A timed emitter (interval ms) of one particle: a w × h quad.
  IntrusivePtr<SceneNode> MakeEmitter(int32_t layer, int64_t interval) {
    IntrusivePtr<SceneNode> emitter = MakeQuad(0, 0, 0, layer);
    auto prototype = MakeIntrusive<NodePrototype>();
    prototype->spawnrate = interval;
    emitter->SetEmitter(prototype);
    return emitter;
  }
  // Registered visible non-emitters other than the given ones (spawned particles).
  int32_t CountOthers(std::initializer_list<const HierarchyNode*> known) const {
    int32_t count = 0;
    for (const auto& [key, node] : graph->GetDrawSet().GetEntries()) {
      bool listed = false;
      for (const HierarchyNode* k : known) listed = listed || k == node.get();
      if (!listed && !key.emitter) ++count;
    }
    return count;
  }

  // Every submitted quad in order, with its record's clip rectangle.
  struct Submitted {
    QuadVertices quad;
    ClipRect clip;
  };
  std::vector<Submitted> SubmittedQuads() const {
    std::vector<Submitted> quads;
    for (const auto& batch : renderer->GetBatches()) {
      for (const auto& record : batch->GetRecords()) {
        for (int32_t i = 0; i < record.quadCount; ++i)
          quads.push_back({batch->GetQuad(record.firstQuad + i), record.clip});
      }
    }
    return quads;
  }
  bool Logged(std::string_view text) const { return log->HasLineWith(text); }
  std::vector<std::string> InfoLinesStartingWith(std::string_view prefix) const {
    std::vector<std::string> lines;
    for (const auto& line : log->lines) {
      if (line.text.rfind(prefix, 0) == 0) lines.push_back(line.text);
    }
    return lines;
  }

  RecordingGl gl;
  std::unique_ptr<QuadRenderer> renderer;
  SceneGraph* graph = nullptr;
  int32_t fps = 60;
};

}  // namespace qlx::test
