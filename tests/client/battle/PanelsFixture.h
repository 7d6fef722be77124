/*
 * Builds up a panel test in two stages: SetUp connects the client and puts in the token texts and
 * the sound recorder, then the test calls DrawField to place and select its units. The other
 * helpers read and change the battle held by Session(), so they come after DrawField. Give and
 * Hold fill a unit's container, Show hands a unit to the game screen, and Entries turns the
 * toolbar into strings to compare. Tests that check commands instead of network requests call
 * UseRecordingScreen as well.
 */
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/battle/BattleSession.h"
#include "client/battle/GameScreen.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/gui/screen/GUIManager.h"
#include "game/battle/GameUnit.h"
#include "game/model/GameContainer.h"
#include "game/model/Stuff.h"
#include "game/model/StuffWeapon.h"
#include "game/model/Unit.h"
#include "tests/client/battle/MovesFixture.h"
#include "tests/client/battle/RecordingBattleCommands.h"
#include "tests/support/RecordingSoundPlayer.h"
#include "tests/support/TokenLocalizer.h"

namespace qlx::test {

// The battle panels over a drawn 12 × 8 battle: own units 7701 at (4, 4) (selected, the rifle 50001 in hand
// as item 77011) and 7702 at (5, 4), the enemy's 8801 at (10, 6); the own turn; requests recorded, sounds
// recorded, "hint.aprequire" as " [%d AP]" and every other text as its token.
class PanelsFixture : public MovesFixture {
 protected:
  static constexpr uint16_t kRifle = 50001;
  static constexpr uint16_t kAmmo = 49000;
  static constexpr uint16_t kMedikit = 20001;
  static constexpr uint16_t kMedikit2 = 20002;
  static constexpr uint16_t kTrap = 60201;
  static constexpr uint16_t kGrenade = 59001;
  static constexpr uint16_t kOverloadWeapon = 57600;

  void SetUp() override {
    MovesFixture::SetUp();
    texts = std::make_unique<ScopedTokenLocalizer>(
        std::map<std::u16string, std::u16string>{{u"hint.aprequire", u" [%d AP]"}});
    sounds = std::make_unique<RecordingSoundPlayer>();
  }

  // Undoes SetUp in reverse: the sound recorder and the texts go before the base fixture
  // disconnects the client and drops its peer.
  void TearDown() override {
    sounds.reset();
    texts.reset();
    MovesFixture::TearDown();
  }

  // Extra units are appended after the three standard ones, which keep their places in the list.
  // With no argument the field holds just those three.
  void DrawField(std::vector<UnitSpec> extra = {}) {
    std::vector<UnitSpec> units = {
        {.id = 7701, .cell = CellPoint(4, 4), .weaponProto = kRifle},
        {.id = 7702, .cell = CellPoint(5, 4)},
        {.id = 8801, .owner = kEnemyPlayer, .cell = CellPoint(10, 6), .weaponProto = kRifle}};
    units.insert(units.end(), extra.begin(), extra.end());
    DrawBattle({"............", "............", "............", "............", "............",
                "............", "............", "............"},
               units);
    Session().selectedUnitId = 7701;
    // Skilled enough for every sample item.
    for (int64_t id : {7701, 7702}) UnitOf(id)->GetStats().skills.fill(100);
    GameClient::Instance().GetPlayer()->level = 20;
    // Comes last, so that a request sent while the field was being set up doesn't show up in what
    // the test compares.
    Requests().clear();
  }

  // Swaps the battle screen for one whose commands are recorded.
  void UseRecordingScreen() {
    // Stays null until this call, so a test can read the commands only after switching screens.
    // The fixture keeps its own pointer beside the one given to the screen.
    commands = std::make_shared<RecordingBattleCommands>();
    GUIManager::Instance().PopAllScreens();
    Session().gameScreen = MakeIntrusive<GameScreen>(commands);
    GUIManager::Instance().PushScreen(Session().gameScreen, 0, true);
  }

  static IntrusivePtr<Stuff> Give(int64_t unitId, uint16_t proto, int64_t itemId, int16_t count = 1) {
    auto stuff = MakeIntrusive<Stuff>();
    stuff->SetPrototype(proto);
    stuff->id = itemId;
    stuff->count = count;
    UnitOf(unitId)->GetContainer()->Add(stuff);
    return stuff;
  }
  // A weapon put in the slot (1 hand, 2 second) of the unit.
  static IntrusivePtr<Stuff> Hold(int64_t unitId, int32_t slot, uint16_t proto, int64_t itemId) {
    // The item has to be in the container and its id in the slot. The slot number indexes
    // slotStuffIds directly, so slot 1 writes element 1. An item the slot named before stays in
    // the container.
    auto weapon = MakeIntrusive<StuffWeapon>();
    weapon->SetPrototype(proto);
    weapon->id = itemId;
    UnitOf(unitId)->GetContainer()->Add(IntrusivePtr<Stuff>(weapon.get()));
    UnitOf(unitId)->GetUnit()->slotStuffIds[static_cast<size_t>(slot)] = itemId;
    return IntrusivePtr<Stuff>(weapon.get());
  }
  static IntrusivePtr<Stuff> InHand(int64_t unitId) { return UnitOf(unitId)->GetWeapon(1); }

  static GameScreen& Screen() { return *Session().gameScreen; }
  static BattleHud& Hud() { return Session().gameScreen->hud; }
  static void Show(int64_t unitId) { Screen().SetCurrentUnit(UnitOf(unitId)); }

  // The visible toolbar buttons' entries as "kind:proto:nearAlly".
  static std::vector<std::string> Entries() {
    std::vector<std::string> out;
    for (int32_t i = 0; i < Hud().entryCount; ++i) {
      // For example, an entry of kind 3 with prototype 20001 and nearAlly set becomes "3:20001:1".
      const ToolbarEntry e = Hud().GetToolbarEntry(i);
      out.push_back(std::to_string(e.kind) + ":" + std::to_string(e.protoId) + ":" +
                    std::to_string(e.nearAlly));
    }
    return out;
  }

  std::unique_ptr<ScopedTokenLocalizer> texts;
  std::unique_ptr<RecordingSoundPlayer> sounds;
  std::shared_ptr<RecordingBattleCommands> commands;
};

}  // namespace qlx::test
