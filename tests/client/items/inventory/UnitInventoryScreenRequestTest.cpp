#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "client/app/ClientScreenPort.h"
#include "client/items/inventory/UnitInventoryScreen.h"
#include "client/net/GameClient.h"
#include "client/net/ScreenPort.h"
#include "client/net/requests/AccountRequests.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/screen/GUIManager.h"
#include "game/battle/GameUnit.h"
#include "game/battle/GameUnitManager.h"
#include "game/model/GameContainer.h"
#include "game/model/Player.h"
#include "game/model/PrototypeRepository.h"
#include "game/model/StatManager.h"
#include "game/model/Stuff.h"
#include "game/model/Unit.h"
#include "tests/client/items/ItemTeam.h"
#include "tests/client/net/FakeBattle.h"
#include "tests/engine/gui/PopupFixture.h"
#include "tests/support/RecordingSoundPlayer.h"
#include "tools/testpeer/PeerServer.h"

namespace qlx::test::unit_inventory_screen_request_test {
namespace {

using Inventory = ::qlx::UnitInventoryScreen;

constexpr int64_t kOwnPlayerId = 5001;

// Unit 7001 with the rifle (id 1, prototype 50001) in weapon slot 2, its container 7001 of capacity 12 with
// the rifle and the pistol (id 2, prototype 58001), both count 1, durability 100, no upgrades or
// modifications; nothing dropped.
constexpr char kRifleToSlot2Hex[] =
    "59 1B 00 00 00 00 00 00 "
    "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 01 00 00 00 00 00 00 00 "
    "59 1B 00 00 00 00 00 00 0C 00 02 00 "
    "01 00 00 00 00 00 00 00 51 C3 01 00 64 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
    "02 00 00 00 00 00 00 00 91 E2 01 00 64 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
    "00 00 00 00 00 00 00 00 E8 03 00 00";
// The rifle still in slot 1; the container holds the rifle alone; the drop record the pistol.
constexpr char kPistolDroppedHex[] =
    "59 1B 00 00 00 00 00 00 "
    "00 00 00 00 00 00 00 00 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
    "59 1B 00 00 00 00 00 00 0C 00 01 00 "
    "01 00 00 00 00 00 00 00 51 C3 01 00 64 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
    "00 00 00 00 00 00 00 00 E8 03 01 00 "
    "02 00 00 00 00 00 00 00 91 E2 01 00 64 00 00 00 00 00 00 00 00 00 00 00 00 00 00";

// The rifle out of slot 1, the container unchanged, nothing dropped.
constexpr char kRifleOutOfItsSlotHex[] =
    "59 1B 00 00 00 00 00 00 "
    "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
    "59 1B 00 00 00 00 00 00 0C 00 02 00 "
    "01 00 00 00 00 00 00 00 51 C3 01 00 64 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
    "02 00 00 00 00 00 00 00 91 E2 01 00 64 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
    "00 00 00 00 00 00 00 00 E8 03 00 00";

// A client entered on the peer's game listener in a battle on its own turn; unit 0 (7001, 5 points)
// carries the rifle in weapon slot 1 and a pistol.
class UnitInventoryScreenRequestFixture : public PopupFixture {
 protected:
  void SetUp() override {
    PopupFixture::SetUp();
    Inventory::ResetStateForTest();
    PrototypeRepository::Instance().LoadStuff("data/prototype/-stuff");
    battle = FakeBattle::Install(true);
    battle->turnOwner = kOwnPlayerId;
    auto battleUnit = MakeIntrusive<GameUnit>();
    battleUnit->SetUnit(MakeIntrusive<Unit>(7001, kOwnPlayerId));
    battleUnit->GetState().hitPoints = 40;
    battleUnit->GetState().commonActionPoints = 5;
    battleUnit->GetStats().skills.fill(50);
    battle->units = MakeIntrusive<GameUnitManager>(GameUnitManager::UnitList{battleUnit});
    ScreenPortRegistry::Set(std::make_shared<ClientScreenPort>());
    port = peer.AddListener("game");
    GameClient& client = GameClient::Instance();
    ASSERT_TRUE(client.Connect("127.0.0.1", port));
    client.SetState(GameClient::kEntered);
    SetItemTeam(kOwnPlayerId, kOwnPlayerId)->statistics[0] = 900;
    client.GetUnitContainer(0)->Add(WholeItem(1, 50001));
    client.GetUnitContainer(0)->Add(WholeItem(2, 58001));
    client.GetTeamUnit(0)->slotStuffIds = {0, 1, 0};
  }
  void TearDown() override {
    GUIManager::Instance().PopAllScreens();
    script->Idle();
    GameClient::Instance().ResetPlayerState();
    BattlePortRegistry::Set(nullptr);
    ScreenPortRegistry::Set(nullptr);
    Inventory::ResetStateForTest();
    PopupFixture::TearDown();
  }

  IntrusivePtr<Inventory> Open() {
    auto screen = MakeIntrusive<Inventory>(0);
    GUIManager::Instance().PushScreen(screen, 0, true);
    script->Idle();
    EXPECT_TRUE(screen->IsEditable());
    return screen;
  }
  void Close(IntrusivePtr<Inventory>& screen) {
    GUIManager::Instance().PopScreen(screen);
    screen = nullptr;
    script->Idle(3);
  }

  // The 518 bodies up to a new marker request, which fences what came before.
  std::vector<std::string> InventoryBodies() {
    const size_t markers = Bodies(103).size();
    EXPECT_TRUE(SendEnterLocation(kOwnPlayerId));
    for (int32_t i = 0; i < 600 && Bodies(103).size() == markers; ++i) {
      script->Idle();
      peer.WaitForJournal(peer.Journal().size() + 1, 50);
    }
    EXPECT_GT(Bodies(103).size(), markers);
    return Bodies(518);
  }
  std::vector<std::string> Bodies(uint16_t id) const {
    std::vector<std::string> bodies;
    for (const auto& entry : peer.Journal()) {
      if (entry.id == id) bodies.push_back(entry.bodyHex);
    }
    return bodies;
  }

  testpeer::PeerServer peer;
  uint16_t port = 0;
  std::shared_ptr<FakeBattle> battle;
  RecordingSoundPlayer sounds;
};

using UnitInventoryScreenRequest = UnitInventoryScreenRequestFixture;

TEST_F(UnitInventoryScreenRequest, ClosingAfterOneMoveSendsTheArrangementOnce) {
  auto screen = Open();
  Inventory::OnSlotPressed(screen->GetComponent("weaponslot1"), 0, 0);
  Inventory::OnSlotReleased(screen->GetComponent("weaponslot2"), 0, 0);
  Close(screen);
  EXPECT_EQ((std::vector<std::string>{kRifleToSlot2Hex}), InventoryBodies());
  EXPECT_EQ((std::array<int64_t, 3>{0, 0, 1}), GameClient::Instance().GetTeamUnit(0)->slotStuffIds);
}

TEST_F(UnitInventoryScreenRequest, ClosingWithoutAChangeSendsNothing) {
  auto screen = Open();
  // A pick and a put back in the same slot changes nothing.
  Inventory::OnSlotPressed(screen->GetComponent("weaponslot1"), 0, 0);
  Inventory::OnSlotReleased(screen->GetComponent("weaponslot1"), 0, 0);
  Inventory::OnSlotPressed(screen->GetComponent("weaponslot1"), 0, 0);
  Inventory::OnSlotReleased(screen->GetComponent("weaponslot1"), 0, 0);
  Close(screen);
  EXPECT_TRUE(InventoryBodies().empty());
}

struct SkillCase {
  int16_t skill;  // the unit's assault rifle skill; the rifle asks for 20
  std::vector<std::string> sent;
  std::array<int64_t, 3> slots;  // the unit's slots afterwards
};

// Opened and closed unchanged, the inventory sends nothing and keeps the slots while the unit meets the
// needs of what they hold; a rifle of too high a skill leaves its slot, and the close sends that correction.
TEST_F(UnitInventoryScreenRequest, AnUnchangedCloseKeepsTheSlotsTheUnitMayUse) {
  constexpr size_t kAssaultRifleSkill = 4;
  const SkillCase cases[] = {
      {50, {}, {0, 1, 0}},
      {20, {}, {0, 1, 0}},
      {19, {kRifleOutOfItsSlotHex}, {0, 0, 0}},
      {0, {kRifleOutOfItsSlotHex}, {0, 0, 0}},
  };
  size_t seen = 0;
  for (const SkillCase& c : cases) {
    SCOPED_TRACE(c.skill);
    GameClient::Instance().GetTeamUnit(0)->slotStuffIds = {0, 1, 0};
    battle->units->FindUnit(7001)->GetStats().skills[kAssaultRifleSkill] = c.skill;
    auto screen = Open();
    Close(screen);
    const std::vector<std::string> bodies = InventoryBodies();
    EXPECT_EQ(c.sent,
              std::vector<std::string>(bodies.begin() + static_cast<std::ptrdiff_t>(seen), bodies.end()));
    seen = bodies.size();
    EXPECT_EQ(c.slots, GameClient::Instance().GetTeamUnit(0)->slotStuffIds);
  }
}

TEST_F(UnitInventoryScreenRequest, ADropInABattleIsSentInTheDropRecord) {
  auto screen = Open();
  screen->PickOrPlace(-1, 1);  // the pistol
  Inventory::OnDropButton(screen->GetComponent("dropbutton"), 0, 0);
  EXPECT_FALSE(screen->GetModel().GetHeld());
  // The game client's container changes only with the commit.
  EXPECT_EQ(2, GameClient::Instance().GetUnitContainer(0)->GetCount());
  Close(screen);
  EXPECT_EQ((std::vector<std::string>{kPistolDroppedHex}), InventoryBodies());
  EXPECT_EQ(1, GameClient::Instance().GetUnitContainer(0)->GetCount());
}

TEST_F(UnitInventoryScreenRequest, OutsideABattleTheCommitSendsNothing) {
  battle->running = false;
  auto screen = Open();
  Inventory::OnSlotPressed(screen->GetComponent("weaponslot1"), 0, 0);
  Inventory::OnSlotReleased(screen->GetComponent("weaponslot2"), 0, 0);
  Close(screen);
  EXPECT_TRUE(InventoryBodies().empty());
  EXPECT_EQ((std::array<int64_t, 3>{0, 0, 1}), GameClient::Instance().GetTeamUnit(0)->slotStuffIds);
}

}  // namespace
}  // namespace qlx::test::unit_inventory_screen_request_test
