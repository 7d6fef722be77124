#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "client/battle/BattleMapView.h"
#include "engine/core/base/Singleton.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/tasks/Timer.h"
#include "engine/scene/ReferenceSize.h"
#include "tests/engine/scene/graph/GraphFixture.h"

namespace qlx::test {

// The headless graph with Core's game timer running on the manual clock, and a fresh battle map view.
class MapViewFixture : public GraphFixture {
 protected:
  void SetUp() override {
    GraphFixture::SetUp();
    ReferenceSize::ResetForTest();
    Core::Instance().GetGameTimer()->Start(true);
    Step(1000);
  }
  void TearDown() override {
    Singleton<qlx::BattleMapView>::Destroy();
    GraphFixture::TearDown();
  }

 public:
  // Moves every clock on by ms, the game timer included.
  void Step(int64_t ms) {
    Advance(ms);
    Core::Instance().GetGameTimer()->Update();
  }

 protected:
  static int64_t GameNow() { return static_cast<int64_t>(Core::Instance().GetGameTimer()->GetTime()); }
  static qlx::BattleMapView& View() { return qlx::BattleMapView::Instance(); }
};

}  // namespace qlx::test
