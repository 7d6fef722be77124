#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "client/net/GameClient.h"
#include "engine/core/base/IntrusivePtr.h"
#include "game/model/GameContainer.h"
#include "game/model/Player.h"
#include "game/model/PrototypeRepository.h"
#include "game/model/Stuff.h"
#include "game/model/Unit.h"
#include "tests/client/items/ItemTeam.h"
#include "tests/client/net/FakeBattle.h"
#include "tests/client/net/FakeScreens.h"
#include "tests/support/Display.h"
#include "tests/support/gui/GuiGlFixture.h"

namespace qlx::test {

// An item screen on the real scene graph at 1024 × 768 with the sample styles, fonts and items: a player
// of level 12 with three units (7001..7003) of skills 50, each with an empty 12-place backpack, and an
// empty storage of 20 places. The pointer rests in the window's corner, away from every grid.
class ItemScreenGlFixture : public GuiGlFixture {
 protected:
  static constexpr int64_t kPlayerId = 5001;

  void SetUp() override {
    QLX_REQUIRE_DISPLAY();
    ASSERT_NO_FATAL_FAILURE(StartGui());
    PrototypeRepository::Instance().LoadStuff("data/prototype/-stuff");
    screens = FakeScreens::Install(false);
    GameClient& client = GameClient::Instance();
    SetItemTeam(kPlayerId, kPlayerId);
    client.SetStorage(MakeIntrusive<GameContainer>(77, 20));
  }

  void TearDown() override {
    PopScreens();
    GameClient::Instance().ResetPlayerState();
    BattlePortRegistry::Set(nullptr);
    ScreenPortRegistry::Set(nullptr);
    StopGui();
  }

  std::shared_ptr<FakeScreens> screens;
};

}  // namespace qlx::test
