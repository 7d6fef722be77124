#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/tasks/Timer.h"
#include "engine/scene/node/ParticleSound.h"
#include "engine/scene/node/SceneNode.h"
#include "tests/support/FakeClock.h"
#include "tests/support/RecordingLogTarget.h"

namespace qlx::test {

// Nodes on a manual clock (1000 ticks a second) that starts at 100000 ms, a recording log, and particles
// at quality 10. Fixtures that add a graph build on it.
class NodeClockFixture : public testing::Test {
 protected:
  // Installs the fake clock; the steps a fixture needs between clock and log run in BeforeLog.
  void SetUp() override {
    fakeClock = InstallFakeClock();
    fakeClock->SetFrequency(1000);
    BeforeLog();
    log = AttachRecordingLog();
    clock = MakeIntrusive<Timer>();
    SetNow(100000);
    SetParticleQuality(10);
  }

  void TearDown() override {
    SetParticleQuality(10);
    clock.reset();
  }

  virtual void BeforeLog() {}

  // Moves the manual clock forward to t.
  virtual void SetNow(int64_t t) {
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

  std::shared_ptr<FakeClock> fakeClock;
  std::shared_ptr<RecordingLogTarget> log;
  IntrusivePtr<Timer> clock;
};

}  // namespace qlx::test
