/*
 * Tests the unit toolbar from the rules to the clicks: the candidates collected for a unit, the
 * entries and buttons the HUD holds after Show, and the commands that hovering, leaving or
 * clicking a button sends. Tests that go through Show prepare the unit's items, perk effects and
 * state first, because the toolbar is expected to reflect the unit as it is at that call. Where
 * commands are checked, a recording screen collects them as text, and Take hands them over and
 * empties the list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/battle/BattleHud.h"
#include "client/battle/ToolbarEntry.h"
#include "client/battle/ToolbarRules.h"
#include "engine/core/window/KeyCodes.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/component/GUIEventNames.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/screen/GUIScreen.h"
#include "engine/gui/screen/PopupScreen.h"
#include "game/battle/GameTrap.h"
#include "game/battle/TrapManager.h"
#include "game/model/ClanFeatures.h"
#include "game/model/Player.h"
#include "game/model/PlayerItem.h"
#include "tests/client/battle/PanelsFixture.h"

namespace qlx::test {
namespace {

// Writes a candidate as kind:prototype:count:state, so that a whole list is compared at once,
// order included. "-1:59001:2:on" is an enabled item entry of prototype 59001 with count 2.
std::vector<std::string> CandidateList(const std::vector<ToolbarCandidate>& list) {
  std::vector<std::string> out;
  for (const ToolbarCandidate& c : list) {
    out.push_back(std::to_string(c.entry.kind) + ":" + std::to_string(c.entry.protoId) + ":" +
                  std::to_string(c.count) + ":" + (c.enabled ? "on" : "off"));
  }
  return out;
}

TEST(ToolbarEntry, HotkeysRunFromF1) {
  EXPECT_EQ(ToolbarHotkey(0), KeyCodeFromName("KEY_F1"));
  EXPECT_EQ(ToolbarHotkey(2), KeyCodeFromName("KEY_F3"));
  EXPECT_EQ(ToolbarHotkey(9), KeyCodeFromName("KEY_F10"));
  EXPECT_EQ(ToolbarHotkey(10), 71);
}

TEST(ToolbarEntry, NoUnitOffersNothing) {
  EXPECT_TRUE(CollectToolbarCandidates(nullptr, ToolbarInput{}).empty());
}

class BattleHudToolbar : public PanelsFixture {};

TEST_F(BattleHudToolbar, NoWeaponInHandNoButtonsNotEvenTheClanButton) {
  DrawField();
  Give(7702, kMedikit, 501);
  // The medikit, the own turn and the clan flag all speak for buttons, so an empty list shows that
  // none of them outweighs the missing weapon.
  ToolbarInput input{.ownTurn = true, .clanButton = true};
  EXPECT_TRUE(CollectToolbarCandidates(UnitOf(7702).get(), input).empty());
  Session().selectedUnitId = 7702;
  Show(7702);
  EXPECT_EQ(Hud().entryCount, 0);
}

TEST_F(BattleHudToolbar, TheFullOrder) {
  DrawField();
  const IntrusivePtr<GameUnit> unit = UnitOf(7701);
  UnitStats& stats = unit->GetStats();
  // Bonuses 6 and 11 belong to the action entries of kind 0 and 1; without bonus 7 the grenades
  // would not be listed.
  for (size_t bonus : {6u, 7u, 11u}) stats.perkEffects[bonus] = 1;
  const IntrusivePtr<Stuff> rifle = InHand(7701);
  rifle->upgrades[1] = 30011;
  rifle->upgrades[2] = 57501;
  rifle->upgrades[3] = 58901;
  // Counted together with grenade 505 below: both end up in the single entry 59001 with count 2.
  Hold(7701, 2, kGrenade, 502);
  Give(7701, kMedikit, 503);
  Give(7701, kTrap, 504);
  Give(7701, kGrenade, 505);
  Give(7701, 30001, 506);
  const ToolbarInput input{.ownTurn = true, .ownTrapProto = kTrap, .clanButton = true};
  // The order does not follow the order of giving: actions come first, then the modules from
  // upgrade index 3 down to 1, then the items, and the clan button of kind 2 closes the list. The
  // launcher 57501 stays off at count 0 although two grenades of prototype 59001 are there, as
  // those do not load it.
  EXPECT_EQ(CandidateList(CollectToolbarCandidates(unit.get(), input)),
            (std::vector<std::string>{"0:0:-1:on", "1:0:-1:on", "-1:58901:-1:on", "-1:57501:0:off",
                                      "-1:30011:-1:on", "-1:30001:-1:on", "-1:59001:2:on", "-1:60201:1:on",
                                      "-1:20001:1:on", "2:0:-1:on"}));
}

TEST_F(BattleHudToolbar, ModuleIconsAndTheLauncherWithoutGrenades) {
  DrawField();
  const IntrusivePtr<Stuff> rifle = InHand(7701);
  rifle->upgrades[1] = 30011;
  rifle->upgrades[2] = 57501;
  rifle->upgrades[3] = 58901;
  const std::vector<ToolbarCandidate> list =
      CollectToolbarCandidates(UnitOf(7701).get(), ToolbarInput{.ownTurn = true});
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].statusNode, "/-object/status/upgrade_gui_icon_subsword.xml");
  EXPECT_EQ(list[1].statusNode, "/-object/status/upgrade_gui_icon_subgrenade.xml");
  EXPECT_FALSE(list[1].enabled);
  EXPECT_EQ(list[2].statusNode, "/-object/status/upgrade_gui_icon_optic.xml");
  // Prototype 59002 is what the launcher needs: three of them switch it on, and it keeps its index
  // 1.
  Give(7701, 59002, 601, 3);
  EXPECT_TRUE(CollectToolbarCandidates(UnitOf(7701).get(), ToolbarInput{.ownTurn = true})[1].enabled);
}

TEST_F(BattleHudToolbar, TwoMedikitsAndATrapOnF1ToF3) {
  DrawField();
  Give(7701, kMedikit2, 501);
  Give(7701, kMedikit, 502);
  Give(7701, kTrap, 503);
  Show(7701);
  // Given as 20002, 20001, 60201, the items come out with the trap first and the medikits swapped.
  EXPECT_EQ(Entries(), (std::vector<std::string>{"-1:60201:0", "-1:20001:0", "-1:20002:0"}));
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_TRUE(Hud().buttons[static_cast<size_t>(i)]->IsVisible());
    EXPECT_EQ(Hud().buttons[static_cast<size_t>(i)]->GetHotkey(),
              KeyCodeFromName("KEY_F" + std::to_string(i + 1)));
  }
  // A button past the last entry still exists; it is hidden, not removed.
  EXPECT_FALSE(Hud().buttons[3]->IsVisible());
  EXPECT_EQ(Hud().buttons[0]->GetName(), "toolbarbutton0");
}

TEST_F(BattleHudToolbar, GrenadesOnlyWithTheThrowBonusCountedByItems) {
  DrawField();
  // Five separate items, ids 700 to 704, which must merge into one entry with count 5.
  for (int64_t id = 0; id < 5; ++id) Give(7701, kGrenade, 700 + id);
  const ToolbarInput input{.ownTurn = true};
  EXPECT_TRUE(CollectToolbarCandidates(UnitOf(7701).get(), input).empty());
  UnitOf(7701)->GetStats().perkEffects[7] = 1;
  EXPECT_EQ(CandidateList(CollectToolbarCandidates(UnitOf(7701).get(), input)),
            std::vector<std::string>{"-1:59001:5:on"});
}

TEST_F(BattleHudToolbar, NearAllyWithTheNeighbourBonus) {
  struct Case {
    CellPoint ally;
    bool bonus;
    const char* entry;
  };
  // Cells (5, 4) and (5, 5) count as near, (6, 4) does not. The last case repeats the first cell
  // without bonus 13, so being near is not enough by itself.
  const std::vector<Case> cases = {{CellPoint(5, 4), true, "-1:20001:1"},
                                   {CellPoint(5, 5), true, "-1:20001:1"},
                                   {CellPoint(6, 4), true, "-1:20001:0"},
                                   {CellPoint(5, 4), false, "-1:20001:0"}};
  for (const Case& k : cases) {
    DrawField();
    UnitOf(7702)->MoveTo(k.ally, -1);
    UnitOf(7701)->GetStats().perkEffects[13] = k.bonus ? 1 : 0;
    Give(7701, kMedikit, 501);
    Show(7701);
    EXPECT_EQ(Entries(), std::vector<std::string>{k.entry}) << k.ally.x << "," << k.ally.y;
  }
}

TEST_F(BattleHudToolbar, TooDearMedikitIsDisabledAndItsHoverStillShowsTheCost) {
  DrawField();
  UseRecordingScreen();
  // One point is left while the medikit costs 2, the fourth value in the expected ShowApCost.
  UnitOf(7701)->GetState().commonActionPoints = 1;
  Give(7701, kMedikit, 501);
  Show(7701);
  ASSERT_EQ(Hud().entryCount, 1);
  EXPECT_FALSE(Hud().buttons[0]->IsEnabled());
  Screen().pointerPosition = Vector2f(100.0f, 50.0f);
  // Drops what Show recorded, so that only the hover's command is compared.
  commands->Take();
  GameScreen::OnToolbarButtonHover(Hud().buttons[0], 0, 0);
  // The label is placed at an offset from the pointer: 100 - 30 = 70 and 50 - 2 = 48.
  EXPECT_EQ(commands->Take(), std::vector<std::string>{"ShowApCost(70,48,0,2,0)"});
}

TEST_F(BattleHudToolbar, LeavingAButtonTakesItsCostLabelAway) {
  DrawField();
  UseRecordingScreen();
  Give(7701, kMedikit, 501);
  Show(7701);
  ASSERT_EQ(Hud().entryCount, 1);
  Screen().pointerPosition = Vector2f(100.0f, 50.0f);
  GameScreen::OnToolbarButtonHover(Hud().buttons[0], 0, 0);
  commands->Take();
  // Taken from the button instead of called by name, which also proves that a mouse-out handler is
  // registered.
  const GUIComponent::Handler leave = Hud().buttons[0]->GetHandler(kEventMouseOut);
  ASSERT_NE(leave, nullptr);
  leave(Hud().buttons[0], 0, 0);
  // A cost of 0 removes the label and lights no points.
  EXPECT_EQ(commands->Take(), std::vector<std::string>{"ShowApCost(70,48,0,0,0)"});
}

TEST_F(BattleHudToolbar, ActionButtonsTakeTheDefaultCost) {
  DrawField();
  UnitOf(7701)->GetStats().perkEffects[6] = 1;
  Hold(7701, 2, kGrenade, 502);
  Show(7701);
  // The held grenade gets no entry of its own, because bonus 7 is not set.
  ASSERT_EQ(Entries(), std::vector<std::string>{"0:0:0"});
  EXPECT_EQ(Hud().buttons[0]->GetHint(), u"$hierarchy.hint.kamikaze_suicide [1 AP]");
}

TEST_F(BattleHudToolbar, TwentyButtonsLeaveNoRoomForTheClanButton) {
  DrawField();
  const IntrusivePtr<Stuff> medikit = Give(7701, kMedikit, 501);
  // One call more than there are places: the 21st must be dropped without writing past the end.
  for (int32_t i = 0; i < 21; ++i) Hud().AddItemButton(UnitOf(7701), medikit, 1, false);
  EXPECT_EQ(Hud().entryCount, 20);
  // Clan membership, the session's permission and the clan feature are all set up, which leaves
  // the full toolbar as the reason for the missing button.
  GameClient::Instance().GetPlayer()->clanId = 7;
  Session().clanFeaturesAllowed = true;
  own->clanFeatures.pairs[13] = {1, 1};
  Hud().AddClanBonusButton();
  EXPECT_EQ(Hud().entryCount, 20);
  // Indexes just outside 0 to 19 give an entry with prototype 0, while 19 still holds the last
  // medikit.
  EXPECT_EQ(Hud().GetToolbarEntry(-1), (ToolbarEntry{0, 0, -1}));
  EXPECT_EQ(Hud().GetToolbarEntry(20), (ToolbarEntry{0, 0, -1}));
  EXPECT_EQ(Hud().GetToolbarEntry(19), (ToolbarEntry{kMedikit, 0, -1}));
}

TEST_F(BattleHudToolbar, DeadOwnAndEnemyUnitsHideTheToolbar) {
  DrawField();
  Show(7701);
  EXPECT_TRUE(Hud().toolbar->IsVisible());
  Show(8801);
  EXPECT_FALSE(Hud().toolbar->IsVisible());
  // Back to the living own unit first; otherwise the toolbar would already be hidden from showing
  // the enemy, and the last check would prove nothing.
  Show(7701);
  UnitOf(7701)->GetState().hitPoints = 0;
  Show(7701);
  EXPECT_FALSE(Hud().toolbar->IsVisible());
}

TEST_F(BattleHudToolbar, ClicksByKind) {
  DrawField();
  UseRecordingScreen();
  UnitOf(7701)->GetStats().perkEffects[6] = 1;
  UnitOf(7701)->GetStats().perkEffects[11] = 1;
  Hold(7701, 2, kGrenade, 502);
  Give(7701, kMedikit, 501);
  auto trap = MakeIntrusive<GameTrap>(kTrap, 9001, CellPoint(4, 4), int16_t{1});
  // The constructor takes only the team, so the owning player is set separately.
  trap->SetOwner(kOwnPlayer);
  Session().trapManager->AddTrap(trap);
  GameClient::Instance().GetPlayer()->clanId = 7;
  Session().clanFeaturesAllowed = true;
  own->clanFeatures.pairs[13] = {1, 1};
  Show(7701);
  // Fixes the button indexes used below: 0 and 1 are the actions, 2 the medikit, 3 the clan
  // button.
  ASSERT_EQ(Entries(), (std::vector<std::string>{"0:0:0", "1:0:0", "-1:20001:0", "2:0:0"}));
  commands->Take();

  GameScreen::OnToolbarButton(Hud().buttons[2], 0, 0);
  EXPECT_EQ(commands->Take(), std::vector<std::string>{"UseToolbarItem(20001,0)"});
  GameScreen::OnToolbarButton(Hud().buttons[1], 0, 0);
  EXPECT_EQ(commands->Take(), std::vector<std::string>{"UseBonus(1)"});

  // Kind 0 asks first: the click only opens a popup, and UseBonus(0) is sent once the confirmation
  // handler runs.
  GameScreen::OnToolbarButton(Hud().buttons[0], 0, 0);
  EXPECT_TRUE(commands->Take().empty());
  EXPECT_TRUE(dynamic_cast<PopupScreen*>(GUIManager::Instance().GetTopScreen().get()) != nullptr);
  GameScreen::OnKamikazeConfirmed(Session().gameScreen);
  EXPECT_EQ(commands->Take(), std::vector<std::string>{"UseBonus(0)"});

  // Any value other than -1 will do here, so that the click can be seen to clear it.
  Session().pendingClanBonus = 7;
  // The click toggles the panel, so the check compares with the state before and does not depend
  // on how it started.
  const bool shown = Screen().clanBonusPanel->IsVisible();
  GameScreen::OnToolbarButton(Hud().buttons[3], 0, 0);
  EXPECT_NE(Screen().clanBonusPanel->IsVisible(), shown);
  EXPECT_EQ(Session().pendingClanBonus, -1);
  EXPECT_EQ(commands->Take(), (std::vector<std::string>{"SelectUnit(7701,1)", "SetActionMode(0,0)"}));
  EXPECT_EQ(Hud().buttons[3]->GetCaption(), u"#{shield}#{^7}#{clan7}");
}

TEST_F(BattleHudToolbar, AThousandItemsWithNegativeCountsStaySafe) {
  DrawField();
  // Raised so that all 1000 items fit.
  UnitOf(7701)->GetContainer()->capacity = 2000;
  UnitOf(7701)->GetStats().perkEffects[7] = 1;
  for (int64_t id = 0; id < 1000; ++id) {
    const uint16_t protos[] = {kMedikit, kTrap, kGrenade, kAmmo};
    // As 3 and 4 share no factor, each prototype gets both counts: medikit ids 0, 4 and 8 get -5,
    // 2 and 2.
    Give(7701, protos[id % 4], 10000 + id, static_cast<int16_t>(id % 3 == 0 ? -5 : 2));
  }
  Show(7701);
  // Each prototype merges into one entry whatever its counts, and the ammunition gets none.
  EXPECT_EQ(Entries(), (std::vector<std::string>{"-1:59001:0", "-1:60201:0", "-1:20001:0"}));
}

}  // namespace
}  // namespace qlx::test
