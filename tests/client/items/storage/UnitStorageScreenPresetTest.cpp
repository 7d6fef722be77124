/*
 * Drives equipment presets through the real storage screen, from a click on a preset button to the
 * bytes the peer receives. Loading a preset moves what the storage holds into the unit and puts
 * what is missing into a cart, and a question then offers to buy it. Yes sends the arrangement and
 * the purchase and holds back pointer clicks for a while. A Ctrl click or a right click on the
 * same buttons asks to save instead. Tests observe this through the top screen's name, the
 * recorded sounds and the peer's journal.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "client/items/storage/UnitStorageScreen.h"
#include "client/net/GameClient.h"
#include "client/net/GameClientEquipState.h"
#include "client/net/ScreenPort.h"
#include "client/settings/EquipFavourites.h"
#include "client/settings/EquipGameState.h"
#include "client/settings/UserConfig.h"
#include "engine/core/base/Vector2.h"
#include "engine/core/base/Vector3f.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/tasks/Timer.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/window/KeyCodes.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/scene/graph/InputResumeTime.h"
#include "engine/scene/node/SceneNode.h"
#include "game/model/GameContainer.h"
#include "game/model/Player.h"
#include "game/model/ShopAssortment.h"
#include "game/model/ShopCart.h"
#include "game/model/ShopItem.h"
#include "game/model/ShopPart.h"
#include "platform/Environment.h"
#include "tests/client/items/storage/StorageRequestFixture.h"
#include "tests/support/ReadFileText.h"

namespace qlx::test::unit_storage_screen_preset_test {
namespace {

namespace fs = std::filesystem;

// The rifle is in the storage as stuff id 1, so loading a preset can place it without buying,
// although the shop offers it too.
constexpr uint16_t kPresetRifle = 50001;
constexpr uint16_t kPresetArmour = 10001;  // in neither container
constexpr char kCompleteSound[] = "/sound/exchange_complete.ogg";
constexpr char kFailedSound[] = "/sound/exchange_failed.ogg";

// The 113 body: one stuff entry (10001 x 1), no abilities, the unit ids 7001..7003 and 39 zero outfit ids.
const std::string kArmourPurchaseHex =
    "01 00 11 27 01 00 00 00 "
    "59 1B 00 00 00 00 00 00 5A 1B 00 00 00 00 00 00 5B 1B 00 00 00 00 00 00 " +
    [] {
      std::string zeros;
      // 39 ids of two bytes each make 78 zero bytes. The first goes without a leading space
      // because the text before it already ends in one.
      for (int32_t i = 0; i < 78; ++i) zeros += i == 0 ? "00" : " 00";
      return zeros;
    }();

IntrusivePtr<ShopItem> PresetOffer(uint16_t id, int32_t price) {
  auto item = MakeIntrusive<ShopItem>();
  item->id = id;
  item->price = price;
  return item;
}

// The storage fixture with two presets bought, money for the armour the shop sells for 400, the game
// client's equipment state and preset 1 of unit 0: the rifle in weapon slot 1 and the armour.
class UnitStorageScreenPresetTest : public StorageRequestFixture {
 protected:
  void SetUp() override {
    // The base comes first: it connects the client and sets the team and the storage that
    // everything below builds on.
    StorageRequestFixture::SetUp();
    GameClient& client = GameClient::Instance();
    client.GetPlayer()->abilities.Add(0, 2);
    client.GetPlayer()->statistics[9] = 20000;  // money
    auto items = MakeIntrusive<ShopPart>();
    items->items = {PresetOffer(kPresetArmour, 400), PresetOffer(kPresetRifle, 250)};
    auto assortment = MakeIntrusive<ShopAssortment>();
    assortment->parts = {items, MakeIntrusive<ShopPart>(), MakeIntrusive<ShopPart>()};
    client.SetShopAssortment(assortment);
    EquipGameStateRegistry::Set(std::make_shared<GameClientEquipState>());
    // Presets count from 0 here while the buttons count from 1: GetPreset(0, 0) belongs to
    // presetloadbtn1 and GetPreset(0, 1) to presetloadbtn2.
    EquipPreset& preset = *UserConfig::Instance().GetEquipFavourites().GetPreset(0, 0);
    preset.entries.resize(2);
    preset.entries[0].prototypeId = kPresetRifle;
    preset.entries[1].prototypeId = kPresetArmour;
    // A preset's slots hold prototype ids, while the screen's working slots hold stuff ids. This
    // 50001 therefore shows up as 1 in GetWorkingSlots after a load.
    preset.slots = {0, kPresetRifle, 0};
    // The resume time is static state. A pause left by an earlier test would swallow this test's
    // pointer clicks.
    InputResumeTime::ResetForTest();
  }
  void TearDown() override {
    // The favourites and the registry outlive the test, so they are emptied here before the base
    // takes the rest down.
    UserConfig::Instance().GetEquipFavourites().Clear();
    EquipGameStateRegistry::Set(nullptr);
    InputResumeTime::ResetForTest();
    StorageRequestFixture::TearDown();
  }

  IntrusivePtr<UnitStorageScreen> Open() {
    auto screen = MakeIntrusive<UnitStorageScreen>(0);
    GUIManager::Instance().PushScreen(screen, 0, true);
    script->Idle();
    return screen;
  }
  static IntrusivePtr<GUIScreen> Top() {
    // The cast gives null when the top is missing or is no GUIScreen, and TopName checks for that.
    return IntrusivePtr<GUIScreen>(dynamic_cast<GUIScreen*>(GUIManager::Instance().GetTopScreen().get()));
  }
  static std::string TopName() {
    const IntrusivePtr<GUIScreen> top = Top();
    return top ? top->GetName() : std::string();
  }
  // A pointer click (left, or right) on the component's centre.
  void PointerClick(const IntrusivePtr<UnitStorageScreen>& screen, const std::string& name,
                    bool right = false, bool ctrl = false) {
    const IntrusivePtr<GUIComponent> component = screen->GetComponent(name);
    // A failed ASSERT leaves just this helper, not the test that called it.
    ASSERT_TRUE(component) << name;
    const Vector3f at = component->GetWorldPosition();
    const auto x = static_cast<int32_t>(at.x);
    const auto y = static_cast<int32_t>(at.y);
    std::vector<int32_t> held;
    if (ctrl) held.push_back(kKeyLeftControl);
    // Three frames make a click: the pointer arrives, a button goes down, and it comes up again.
    // The held keys are in all three, so Ctrl is down during both press and release.
    script->Run({Frame(x, y).Hold(held), Frame(x, y, !right, right).Hold(held), Frame(x, y).Hold(held)});
    script->Idle();
  }
  // Answers the question on top with yes.
  void Yes() {
    ASSERT_EQ("confirmscreen", TopName());
    Top()->GetComponent("yesbutton")->FireClick(true);
    // The question may take several rounds to leave the screen stack, so this idles until it is
    // gone, for at most 100 rounds.
    for (int32_t i = 0; i < 100 && GUIManager::Instance().FindScreen("confirmscreen"); ++i) script->Idle();
  }
  // The ids of the requests 209 and 113 in the order they went out, fenced by a marker request.
  std::vector<uint16_t> StorageAndPurchaseIds() {
    // Called for its waiting: once the marker has arrived, the requests sent before it are in the
    // journal.
    StorageBodies();
    std::vector<uint16_t> ids;
    for (const auto& entry : peer.Journal()) {
      // An entry's id can be empty. The comparison is then false, so the dereference is reached
      // with a value present.
      if (entry.id == 209 || entry.id == 113) ids.push_back(*entry.id);
    }
    return ids;
  }
  int32_t Played(const char* sound) const {
    // Counts from the start of the test, so later expectations are running totals, not the plays
    // since the last click.
    return static_cast<int32_t>(std::count(sounds.played.begin(), sounds.played.end(), sound));
  }
  static uint64_t SystemNow() { return Core::Instance().GetSystemTimer()->GetTime(); }
};

using UnitStorageScreenPreset = UnitStorageScreenPresetTest;

TEST_F(UnitStorageScreenPreset, YesSendsTheArrangementThenTheCartAndPausesClicks) {
  auto screen = Open();
  screen->GetComponent("presetloadbtn1")->FireClick(true);
  script->Idle();
  // The rifle came out of the storage into weapon slot 1; the armour is missing and on offer.
  EXPECT_EQ((std::array<int64_t, 3>{0, 1, 0}), screen->GetModel().GetWorkingSlots());
  // The load placed the rifle but could not complete the preset, so the failed sound plays even
  // though the question follows.
  EXPECT_EQ(1, Played(kFailedSound));
  ASSERT_TRUE(screen->GetPresetCart());
  // The shop sells the rifle too, but the cart holds one armour alone, because the storage
  // supplied the rifle.
  EXPECT_EQ((ShopCart::Counts{{kPresetArmour, 1}}), screen->GetPresetCart()->GetEntries(0, 0));
  Yes();
  // Now is read after Yes, so the real resume time is a little earlier than this bound. If Yes
  // took 30 ms, it lies 30 below, inside the window of 100.
  const uint64_t pausedUntil = SystemNow() + 4000;
  EXPECT_LE(InputResumeTime::Get(), pausedUntil);
  EXPECT_GT(InputResumeTime::Get(), pausedUntil - 100);

  // The arrangement must go out before the purchase. This call also fences the journal, so the
  // bodies can be read directly below.
  EXPECT_EQ((std::vector<uint16_t>{209, 113}), StorageAndPurchaseIds());
  EXPECT_EQ((std::vector<std::string>{std::string(kStorageAfterHex) + " " + kUnit0AfterHex + " " + kUnit1Hex +
                                      " " + kUnit2Hex}),
            Bodies(209));
  EXPECT_EQ((std::vector<std::string>{kArmourPurchaseHex}), Bodies(113));

  // Until the player data comes, a click on a preset button does nothing.
  PointerClick(screen, "presetloadbtn1");
  // Still one failed sound: the paused click never reached the button, or the load would have
  // failed a second time.
  EXPECT_EQ(1, Played(kFailedSound));
  EXPECT_EQ("UnitStorageScreen", TopName());
  // The player data (105) lets clicks through again.
  ScreenPortRegistry::Get().RebindStorageScreen();
  PointerClick(screen, "presetloadbtn1");
  // The armour is still missing, so this load fails as the first did and asks again.
  EXPECT_EQ(2, Played(kFailedSound));
  EXPECT_EQ("confirmscreen", TopName());
}

// The load's message starts wholly above the preset buttons' row and rises from there; saving a preset
// ends it at once.
TEST_F(UnitStorageScreenPreset, TheLoadMessageStartsAboveTheButtonsAndASaveEndsIt) {
  auto screen = Open();
  const IntrusivePtr<GUIComponent> button = screen->GetComponent("presetloadbtn1");
  button->FireClick(true);
  script->Idle();
  const IntrusivePtr<SceneNode> message = screen->GetPresetMessage();
  ASSERT_TRUE(message);
  EXPECT_TRUE(message->IsAlive());
  Vector2f min;
  Vector2f max;
  message->GetBounds(min, max, true, false);
  // The world position is the centre and y grows downwards, so the top edge is the centre minus
  // half the height.
  const float buttonTop = button->GetWorldPosition().y - static_cast<float>(button->GetHeight()) / 2.0f;
  // Makes sure the bounds are not empty, so that the next check measures a real message.
  EXPECT_GT(max.y, min.y);
  EXPECT_LT(max.y, buttonTop);
  ASSERT_EQ("confirmscreen", TopName());
  // No closes the question without buying, and therefore without the pause that would block the
  // pointer click below.
  Top()->GetComponent("nobutton")->FireClick(true);
  for (int32_t i = 0; i < 100 && GUIManager::Instance().FindScreen("confirmscreen"); ++i) script->Idle();

  PointerClick(screen, "presetloadbtn2", false, true);
  Yes();
  // The test's own pointer keeps the node reachable after the screen lets go of it, so both its
  // end and the screen's release can be checked.
  EXPECT_FALSE(message->IsAlive());
  EXPECT_FALSE(screen->GetPresetMessage());
}

TEST_F(UnitStorageScreenPreset, ClicksComeBackAfterFourSecondsWithoutAnAnswer) {
  auto screen = Open();
  screen->GetComponent("presetloadbtn1")->FireClick(true);
  script->Idle();
  Yes();
  // A Ctrl click would normally open the save question. That the storage screen stays on top shows
  // that the pause covers saving as well as loading.
  PointerClick(screen, "presetloadbtn2", false, true);
  EXPECT_EQ("UnitStorageScreen", TopName());
  // Only the test clock moves; no player data arrives, so the pause has to run out by itself.
  clock->Advance(4000);
  PointerClick(screen, "presetloadbtn2", false, true);
  EXPECT_EQ("confirmscreen", TopName());
}

TEST_F(UnitStorageScreenPreset, AllPresentPlaysTheCompleteSoundAndAsksNothing) {
  // Drops the armour and leaves the rifle, which the storage holds, so nothing is missing.
  UserConfig::Instance().GetEquipFavourites().GetPreset(0, 0)->entries.resize(1);
  auto screen = Open();
  screen->GetComponent("presetloadbtn1")->FireClick(true);
  script->Idle();
  EXPECT_EQ(1, Played(kCompleteSound));
  EXPECT_EQ("UnitStorageScreen", TopName());
  // The rifle has reached the client's own unit, not just the screen's working slots, without any
  // question being answered.
  EXPECT_EQ(1, GameClient::Instance().GetTeamUnit(0)->slotStuffIds[1]);
}

TEST_F(UnitStorageScreenPreset, TooLittleMoneyOrNoRoomAsksNothing) {
  GameClient& client = GameClient::Instance();
  // One less than the armour's price of 400, the nearest amount that must still be refused.
  client.GetPlayer()->statistics[9] = 399;
  auto screen = Open();
  screen->GetComponent("presetloadbtn1")->FireClick(true);
  script->Idle();
  EXPECT_EQ("UnitStorageScreen", TopName());

  client.GetPlayer()->statistics[9] = 20000;
  // With money restored, room is the sole obstacle. The count is read now, after the first load,
  // so the storage is exactly full whatever that load moved.
  client.GetStorage()->capacity = client.GetStorage()->GetCount();
  screen->GetComponent("presetloadbtn1")->FireClick(true);
  script->Idle();
  EXPECT_EQ("UnitStorageScreen", TopName());
  // Yes on a cart nobody filled sends nothing.
  UnitStorageScreen::PurchasePreset(screen);
  EXPECT_TRUE(Bodies(113).empty());
}

TEST_F(UnitStorageScreenPreset, CtrlClickAndRightClickBothAskToSaveAndSaveWritesThePreset) {
  const fs::path folder = fs::path(*platform::GetEnv("HOME")) / "presets";
  // Saving a preset writes the config to disk, so the folder has to exist and be set before Load
  // names the file in it.
  fs::create_directories(folder);
  Core::Instance().SetStorageFolder(Utf8ToWide(folder.string() + "/"));
  UserConfig::Instance().Load("Alpha1.cfg");
  auto screen = Open();
  screen->ClickCell(1, 0);
  screen->ClickCell(3, 0);  // the rifle into weapon slot 1
  ASSERT_EQ((std::array<int64_t, 3>{0, 1, 0}), screen->GetModel().GetWorkingSlots());

  PointerClick(screen, "presetloadbtn2", false, true);
  // Asking to save is not a load, so neither outcome sound may have played yet.
  EXPECT_EQ(0, Played(kFailedSound) + Played(kCompleteSound));
  Yes();
  const EquipPreset& second = *UserConfig::Instance().GetEquipFavourites().GetPreset(0, 1);
  ASSERT_EQ(1u, second.entries.size());
  EXPECT_EQ(kPresetRifle, second.entries[0].prototypeId);
  // The save turns the worn stuff ids 0, 1, 0 back into prototype ids, giving 0, 50001, 0.
  EXPECT_EQ((std::array<int32_t, 3>{0, kPresetRifle, 0}), second.slots);
  EXPECT_EQ(1, Played(kCompleteSound));
  const std::string saved = ReadFileText(folder / "Alpha1.cfg");
  // Finding the slot in the file shows that the save itself wrote to disk, with no separate call
  // from the test.
  EXPECT_NE(std::string::npos, saved.find("<slot>50001</slot>")) << saved;

  PointerClick(screen, "presetloadbtn1", true);
  Yes();
  EXPECT_EQ(kPresetRifle, UserConfig::Instance().GetEquipFavourites().GetPreset(0, 0)->slots[1]);
  // The save replaces the preset instead of adding to it: the rifle is the one entry, without the
  // armour that SetUp put there.
  EXPECT_EQ(1u, UserConfig::Instance().GetEquipFavourites().GetPreset(0, 0)->entries.size());
  EXPECT_EQ(2, Played(kCompleteSound));
}

}  // namespace
}  // namespace qlx::test::unit_storage_screen_preset_test
