/*
 * Puts the client's global singletons into a known small battle before each test and gives the
 * tests tools to send messages into it. SetUp installs the recording fakes, then fills the
 * client's own player and team, and finally builds the turn and unit managers from the same
 * objects that the members point to. A test can thus change a member before a message and read the
 * result from it afterwards. Bodies come from Fixture or from Le and Join, and Run passes them to
 * the registered handler.
 */
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/net/CommandHandlers.h"
#include "client/net/DataGram.h"
#include "client/net/GameClient.h"
#include "client/net/chat/MessageList.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/gui/screen/GUIManager.h"
#include "game/battle/GameTurnManager.h"
#include "game/battle/GameUnit.h"
#include "game/battle/GameUnitManager.h"
#include "game/model/GameContainer.h"
#include "game/model/Player.h"
#include "game/model/PlayerItem.h"
#include "game/model/Unit.h"
#include "tests/client/net/FakeBattle.h"
#include "tests/client/net/FakeScreens.h"
#include "tests/engine/gui/TestScreen.h"
#include "tests/support/HexFixture.h"
#include "tests/support/MemoryFileOf.h"
#include "tests/support/RecordingLogTarget.h"
#include "tests/support/RecordingSoundPlayer.h"
#include "tests/support/TokenLocalizer.h"

namespace qlx::test {

using Bytes = std::vector<uint8_t>;
using Calls = std::vector<std::string>;

// A running battle of the own player 77 "Alpha1" (colour 0) against 88 "Enemy9" (colour 1): own team units
// 7701, 7702 and 7703 with their backpacks; in the battle 7701 (alive, 3 move and 5 common points), 7702
// (dead) and the enemy's 8801. Fake screens and battle record what the handlers ask; the log, the sounds
// and the chat queue are kept.
class BattleHandlerFixture : public testing::Test {
 protected:
  static constexpr int64_t kOwnPlayer = 77;
  static constexpr int64_t kEnemyPlayer = 88;
  // SetUp derives the team ids by adding the slot number, so 7702 and 7703 follow from this value
  // and kDeadUnit must stay the next number.
  static constexpr int64_t kOwnUnit = 7701;
  static constexpr int64_t kDeadUnit = 7702;
  static constexpr int64_t kEnemyUnit = 8801;
  static constexpr char kFolder[] = "tests/client/net/handlers/fixtures/battle/";

  void SetUp() override {
    log = AttachRecordingLog();
    screens = FakeScreens::Install(false);
    battle = FakeBattle::Install(true);
    sounds = std::make_unique<RecordingSoundPlayer>();
    // The table's single entry is the text for a win, so an expected banner reads as the coloured
    // nick followed by " wins!".
    TextLocalizerRegistry::Set(std::make_shared<TokenLocalizer>(
        std::map<std::u16string, std::u16string>{{u"Screen.Game.win", u"%s wins!"}}));
    GameClient& client = GameClient::Instance();
    auto own = MakeIntrusive<Player>(0, "Alpha1");
    own->id = kOwnPlayer;
    client.SetPlayer(own);
    // Slot 2 holds 7703, which is in the team but gets no battle unit here. A test that needs it
    // in play has to create it and rebuild the unit manager.
    for (int32_t slot = 0; slot < 3; ++slot) {
      client.SetTeamUnit(slot, MakeIntrusive<Unit>(kOwnUnit + slot, kOwnPlayer));
      client.SetUnitContainer(slot, MakeIntrusive<GameContainer>(kOwnUnit + slot, 20));
    }
    alpha = AddPlayer(kOwnPlayer, "Alpha1", 0);
    enemy = AddPlayer(kEnemyPlayer, "Enemy9", 1);
    // The managers are built last because they take finished lists; a player or unit created later
    // is not part of them.
    battle->turnManager = MakeIntrusive<GameTurnManager>(GameTurnManager::PlayerList{alpha, enemy});
    ownUnit = AddUnit(kOwnUnit, kOwnPlayer, 100);
    deadUnit = AddUnit(kDeadUnit, kOwnPlayer, 0);
    enemyUnit = AddUnit(kEnemyUnit, kEnemyPlayer, 100);
    battle->units = MakeIntrusive<GameUnitManager>(GameUnitManager::UnitList{ownUnit, deadUnit, enemyUnit});
  }

  // Despite the name nothing is registered: the item is only built and returned, and the caller
  // has to place it in a list. The own player's record made here is a different object from the
  // one given to the client.
  static IntrusivePtr<PlayerItem> AddPlayer(int64_t id, const std::string& nick, int8_t colour) {
    auto record = MakeIntrusive<Player>(0, nick);
    record->id = id;
    auto item = MakeIntrusive<PlayerItem>(record);
    item->colour = colour;
    return item;
  }

  // Also builds without registering. Hit points are the one varying value, and 0 makes the unit
  // dead; the action points are always 3 and 5, which the tests on costs rely on.
  static IntrusivePtr<GameUnit> AddUnit(int64_t id, int64_t owner, int16_t hitPoints) {
    auto unit = MakeIntrusive<GameUnit>();
    unit->SetUnit(MakeIntrusive<Unit>(id, owner));
    unit->GetState().hitPoints = hitPoints;
    unit->GetState().moveActionPoints = 3;
    unit->GetState().commonActionPoints = 5;
    return unit;
  }

  // Reads the file on each call and returns the bytes by value, so a test may patch them without
  // affecting other cases.
  static Bytes Fixture(const std::string& name) { return ReadHexFile(kFolder, name); }

  // For tests that call a handler themselves and then ask the message how much is left unread.
  static IntrusivePtr<DataGram> Message(int16_t id, const Bytes& body) {
    return MakeIntrusive<DataGram>(id, FileOf(body));
  }

  // Runs the handler of the id as the dispatcher's table holds it.
  static bool Run(int16_t id, const Bytes& body) {
    const CommandHandler handler = CommandHandlers::Instance().Find(id);
    // A missing handler is reported without ending the test, so the return below checks for null
    // again before calling.
    EXPECT_NE(handler, nullptr) << id;
    return handler != nullptr && handler(Message(id, body));
  }

  // A screen of that name on top of the stack.
  static void PushScreen(const std::string& name) {
    auto screen = MakeIntrusive<TestScreen>();
    screen->SetName(name);
    GUIManager::Instance().PushScreen(screen, 0, true);
  }

  // Little-endian bytes of the value's low n bytes, for bodies built from parts.
  static Bytes Le(int64_t value, int n) {
    // The lowest byte comes first and higher bytes beyond n are dropped. For example, 4242 is
    // 0x1092, so two bytes give 92 10.
    Bytes bytes;
    for (int i = 0; i < n; ++i)
      bytes.push_back(static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * i)));
    return bytes;
  }
  static Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes bytes;
    for (const Bytes& part : parts) bytes.insert(bytes.end(), part.begin(), part.end());
    return bytes;
  }

  // Matches the text without its byte count, which suits tests that expect no such line at all.
  bool HasUnprocessedLine() const { return log->HasLineWith(":---->>>  Stream has unprocessed data"); }

  std::shared_ptr<RecordingLogTarget> log;
  std::shared_ptr<FakeScreens> screens;
  std::shared_ptr<FakeBattle> battle;
  std::unique_ptr<RecordingSoundPlayer> sounds;
  IntrusivePtr<PlayerItem> alpha;
  IntrusivePtr<PlayerItem> enemy;
  IntrusivePtr<GameUnit> ownUnit;
  IntrusivePtr<GameUnit> deadUnit;
  IntrusivePtr<GameUnit> enemyUnit;
};

}  // namespace qlx::test
