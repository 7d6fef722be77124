#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Random.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/tasks/Timer.h"
#include "engine/core/text/TextConversion.h"
#include "engine/scene/node/NodeCounters.h"
#include "engine/scene/node/ParticleSound.h"
#include "engine/scene/node/SceneNode.h"
#include "platform/Environment.h"
#include "tests/engine/scene/node/RecordingSceneGraph.h"
#include "tests/support/FakeClock.h"
#include "tests/support/RecordingLogTarget.h"

namespace qlx::test {

// Nodes on a manual clock that starts at 100000 ms, a scripted generator (0 when the script is empty), a
// recorded particle sound, and a check that every node made in the test is gone at its end.
class NodeFixture : public testing::Test {
 protected:
  void SetUp() override {
    liveAtStart = GetLiveNodeCount();
    fakeClock = InstallFakeClock();
    fakeClock->SetFrequency(1000);
    // The real graph reads and writes the configuration: keep it in the test's folder.
    Core::Instance().SetStorageFolder(Utf8ToWide(platform::GetEnv("TMPDIR").value_or("/tmp") + "/"));
    log = AttachRecordingLog();
    clock = MakeIntrusive<Timer>();
    SetNow(100000);
    SetRandForTest([this] {
      if (draws.empty()) return uint32_t{0};
      const uint32_t value = draws.front();
      draws.pop_front();
      ++drawn;
      return value;
    });
    SetParticleSoundForTest([this](const std::string& name) { sounds.push_back(name); });
    SetParticleQuality(10);
  }

  void TearDown() override {
    SetParticleSoundForTest(nullptr);
    SetParticleQuality(10);
    graph = nullptr;
    SceneGraph::Destroy();
    clock.reset();
    EXPECT_EQ(GetLiveNodeCount(), liveAtStart) << "nodes leaked (an ownership cycle?)";
  }

  // Moves the manual clock forward to t.
  void SetNow(int64_t t) {
    const int64_t now = static_cast<int64_t>(clock->GetTime());
    if (t > now) fakeClock->Advance(static_cast<uint64_t>(t - now));
    clock->Update();
  }
  int64_t Now() const { return static_cast<int64_t>(clock->GetTime()); }

  // A scene node on the manual clock.
  IntrusivePtr<SceneNode> MakeNode() {
    IntrusivePtr<SceneNode> node = MakeIntrusive<SceneNode>();
    node->SetTimer(clock, true, true);
    return node;
  }

  RecordingSceneGraph& InstallGraph() {
    graph = &RecordingSceneGraph::Install();
    return *graph;
  }

  void Script(std::initializer_list<uint32_t> values) { draws.insert(draws.end(), values); }

  int32_t liveAtStart = 0;
  std::shared_ptr<FakeClock> fakeClock;
  std::shared_ptr<RecordingLogTarget> log;
  IntrusivePtr<Timer> clock;
  std::deque<uint32_t> draws;
  int32_t drawn = 0;
  std::vector<std::string> sounds;
  RecordingSceneGraph* graph = nullptr;
};

}  // namespace qlx::test
