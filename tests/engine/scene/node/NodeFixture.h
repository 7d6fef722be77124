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
#include "engine/scene/node/SceneNode.h"
#include "platform/Environment.h"
#include "tests/engine/scene/node/NodeClockFixture.h"
#include "tests/engine/scene/node/RecordingSceneGraph.h"
#include "tests/support/FakeClock.h"
#include "tests/support/RecordingLogTarget.h"
#include "tests/support/RecordingSoundPlayer.h"

namespace qlx::test {

// Nodes on the manual clock with a scripted generator (0 when the script is empty), a recorded particle
// sound, and a check that every node made in the test is gone at its end.
class NodeFixture : public NodeClockFixture {
 protected:
  void SetUp() override {
    liveAtStart = GetLiveNodeCount();
    NodeClockFixture::SetUp();
    SetRandForTest([this] {
      if (draws.empty()) return uint32_t{0};
      const uint32_t value = draws.front();
      draws.pop_front();
      ++drawn;
      return value;
    });
  }
  // The real graph reads and writes the configuration: keep it in the test's folder.
  void BeforeLog() override {
    Core::Instance().SetStorageFolder(Utf8ToWide(platform::GetEnv("TMPDIR").value_or("/tmp") + "/"));
  }

  void TearDown() override {
    graph = nullptr;
    SceneGraph::Destroy();
    NodeClockFixture::TearDown();
    EXPECT_EQ(GetLiveNodeCount(), liveAtStart) << "nodes leaked (an ownership cycle?)";
  }

  RecordingSceneGraph& InstallGraph() {
    graph = &RecordingSceneGraph::Install();
    return *graph;
  }

  void Script(std::initializer_list<uint32_t> values) { draws.insert(draws.end(), values); }

  int32_t liveAtStart = 0;
  std::deque<uint32_t> draws;
  int32_t drawn = 0;
  RecordingSoundPlayer soundPlayer;
  // The particle sounds played, in order.
  std::vector<std::string>& sounds = soundPlayer.played;
  RecordingSceneGraph* graph = nullptr;
};

}  // namespace qlx::test
