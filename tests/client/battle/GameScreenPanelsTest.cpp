/*
 * Checks the battle screen's side panels: action points, weapon slots, the player list and the
 * clan bonus panel. Tests built on the fixture change the session, a unit or the own player's clan
 * features first, then call a screen method, then read captions, visibility, scene nodes or
 * recorded commands. Table tests call the rule functions directly with plain values, so exact
 * strings, geometry and click decisions are pinned without going through the screen. Where both
 * kinds cover a rule they must agree: a click on the real panel, for example, has to do what the
 * click table decides for the same facts.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "client/battle/BattlePanelRules.h"
#include "client/battle/BattleSession.h"
#include "client/battle/GameScreen.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/widget/GUIList.h"
#include "engine/scene/node/Keyframe.h"
#include "engine/scene/node/KeyframeNode.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/text/Font.h"
#include "game/battle/GameTurnManager.h"
#include "game/model/ClanFeatures.h"
#include "game/model/Player.h"
#include "game/model/PlayerItem.h"
#include "tests/client/battle/PanelsFixture.h"

namespace qlx::test {
namespace {

// Draws the field before each test, so that UnitOf(7701) finds a unit. CaptionTable further down
// shares this fixture but does not use the field.
class GameScreenActionPoints : public PanelsFixture {
 protected:
  void SetUp() override {
    PanelsFixture::SetUp();
    DrawField();
  }
};

// Mode 1 is a move of cost 4 with 3 common and 2 move points. The move points go first, so both
// are lit and the remaining 2 come from the common ones, which leaves one common icon unlit. The
// counter is the sum before spending, 3 + 2 = 5. The rfind at position 0 tests only the start of
// the caption, so icons after these five are not pinned.
TEST_F(GameScreenActionPoints, RowAndCounterOnTheOwnTurn) {
  UnitOf(7701)->GetState().commonActionPoints = 3;
  UnitOf(7701)->GetState().moveActionPoints = 2;
  Screen().ShowActionPoints(UnitOf(7701), 1, 4);
  EXPECT_TRUE(Hud().apCounter->IsVisible());
  EXPECT_EQ(Hud().apCounter->GetCaption(), u"5");
  EXPECT_EQ(Hud().apIcons->GetCaption().rfind(
                u"#{ap_common}#{ap_common_h}#{ap_common_h}#{ap_move_h}#{ap_move_h}", 0),
            0u);
}

// The null call comes after the turn has passed to the enemy, and the counter is still visible
// afterwards. That shows a null unit leaves the panel untouched, even where a real unit would hide
// the counter. The icons keep their caption on the enemy turn; only the counter goes.
TEST_F(GameScreenActionPoints, CounterHiddenOffTheOwnTurnAndNullUnitChangesNothing) {
  Screen().ShowActionPoints(UnitOf(7701), 0, 0);
  const std::u16string shown = Hud().apIcons->GetCaption();
  Session().turnPlayerId = kEnemyPlayer;
  Screen().ShowActionPoints(nullptr, 0, 0);
  EXPECT_TRUE(Hud().apCounter->IsVisible());
  Screen().ShowActionPoints(UnitOf(7701), 0, 0);
  EXPECT_FALSE(Hud().apCounter->IsVisible());
  EXPECT_EQ(Hud().apIcons->GetCaption(), shown);
}

class GameScreenUnitPanel : public PanelsFixture {
 protected:
  void SetUp() override {
    PanelsFixture::SetUp();
    DrawField();
  }
  // The slot node's children at the depth the panels put their pictures (-0.1) or hints (-1).
  static std::vector<SceneNode*> SlotPictures(const IntrusivePtr<GUIComponent>& slot, float z = -0.1f) {
    // The returned pointers do not own the nodes. Fetch them again after each Show, because Show
    // replaces the picture in the slot.
    std::vector<SceneNode*> out;
    // A slot with no child list counts as having no pictures.
    if (!slot->GetNode()->GetChildren()) return out;
    for (const auto& child : slot->GetNode()->GetChildren()->nodes) {
      auto* node = dynamic_cast<SceneNode*>(child.get());
      // The depth is compared exactly, so a node is found only if its z is the very float passed
      // in. This is what separates pictures at -0.1 from hints at -1 under the same slot.
      if (node != nullptr && node->GetPosition()->z == z) out.push_back(node);
    }
    return out;
  }
};

// The price stands in the hint only while the switch is still unpaid. Show has to run again after
// weaponSwitchPaid changes, since that call writes the hint.
TEST_F(GameScreenUnitPanel, SwapHintNamesTheCostUntilPaid) {
  Show(7701);
  EXPECT_EQ(Hud().swapWeaponButton->GetHint(), u"$hierarchy.Screen.Game.changeHint (1 AP #{ap})");
  Session().weaponSwitchPaid = true;
  Show(7701);
  EXPECT_EQ(Hud().swapWeaponButton->GetHint(), u"$hierarchy.Screen.Game.changeHint");
}

// The same unit is shown both times, so the player whose turn it is must be what decides the
// button's visibility.
TEST_F(GameScreenUnitPanel, EndButtonOnlyOnTheOwnTurn) {
  Show(7701);
  EXPECT_TRUE(Hud().endTurnButton->IsVisible());
  Session().turnPlayerId = kEnemyPlayer;
  Show(7701);
  EXPECT_FALSE(Hud().endTurnButton->IsVisible());
}

TEST_F(GameScreenUnitPanel, WeaponInHandHasItsHintAndPicture) {
  Show(7701);
  EXPECT_FALSE(Hud().weaponSlot1->GetHint().empty());
  EXPECT_FALSE(Hud().weaponOverloaded);
  ASSERT_EQ(SlotPictures(Hud().weaponSlot1).size(), 1u);
  EXPECT_FLOAT_EQ(SlotPictures(Hud().weaponSlot1)[0]->GetPosition()->z, -0.1f);
  // Showing the same unit again must replace the picture rather than stack a second one on it, so
  // the count stays 1.
  Show(7701);
  EXPECT_EQ(SlotPictures(Hud().weaponSlot1).size(), 1u) << "the old picture goes";
}

// The overload warning depends on the pending clan bonus: 7, 12 and 16 raise it, while 8 and -1
// (none pending) do not. These three are also the features that the click table turns into a
// pending bonus.
TEST_F(GameScreenUnitPanel, OverloadedWeaponBlinksRedUnderTheConcentrationBonuses) {
  // Clears the stuff id in slot 1 before Hold gives the unit the weapon under test there.
  UnitOf(7701)->GetUnit()->slotStuffIds[1] = 0;
  Hold(7701, 1, kOverloadWeapon, 611);
  struct Case {
    int32_t bonus;
    bool overloaded;
  };
  for (const Case& k : std::vector<Case>{{7, true}, {12, true}, {16, true}, {8, false}, {-1, false}}) {
    Session().pendingClanBonus = k.bonus;
    // Even half-second first, then odd.
    while ((SystemNow() / 500) % 2 != 0) Step(100);
    Show(7701);
    EXPECT_EQ(Hud().weaponOverloaded, k.overloaded) << k.bonus;
    // The hint must carry the warning in both blink phases' terms: it follows the overload itself,
    // so it is already present here while the picture is still white.
    const bool hinted =
        Hud().weaponSlot1->GetHint().find(u"$hierarchy.hint.weapon_overloaded") != std::u16string::npos;
    EXPECT_EQ(hinted, k.overloaded) << k.bonus;
    ASSERT_EQ(SlotPictures(Hud().weaponSlot1).size(), 1u);
    EXPECT_EQ(SlotPictures(Hud().weaponSlot1)[0]->GetVisualProperties()->color[0], 0xFFFFFFFFu) << k.bonus;
    Step(500);
    // The clock alone is not enough for this check: Show runs again so that the picture takes the
    // colour of the odd half-second. Without an overload it stays white.
    Show(7701);
    EXPECT_EQ(SlotPictures(Hud().weaponSlot1)[0]->GetVisualProperties()->color[0],
              k.overloaded ? 0xFFFF0000u : 0xFFFFFFFFu)
        << k.bonus;
  }
}

TEST_F(GameScreenUnitPanel, SecondWeaponPictureHintAndIcon) {
  // The hint's text needs a font to have a height.
  Font::Load(0, "/sample/font/block8x16.xml");
  Hold(7701, 2, kRifle, 612);
  Show(7701);
  ASSERT_EQ(SlotPictures(Hud().weaponSlot2).size(), 1u);
  // The hint text hangs under its own component at depth -1, so the default depth of SlotPictures
  // would not find it.
  const std::vector<SceneNode*> hints = SlotPictures(Hud().weaponSlot2Hint, -1.0f);
  ASSERT_EQ(hints.size(), 1u);
  EXPECT_LT(hints[0]->GetPosition()->y, 0.0f);
  EXPECT_FLOAT_EQ(hints[0]->GetPosition()->z, -1.0f);
  EXPECT_EQ(hints[0]->GetLayer(), 8);
}

// Covers showing, hiding and the refusal for a foreign unit. The clock is not stepped in between,
// so all keyframe times are measured from the same t.
TEST_F(GameScreenUnitPanel, SwapHintSlidesTheFrameAndFadesTheDescription) {
  const IntrusivePtr<GUIComponent> frame = Screen().GetComponent("weaponslot2frame");
  ASSERT_TRUE(frame && frame->GetNode());
  const IntrusivePtr<KeyframeNode>& node = frame->GetNode();
  // Read before the hint starts, because the keyframes are looked up at exact offsets from this
  // moment.
  const int64_t t = node->Now();
  const float x = node->GetPosition()->x;
  Screen().ShowSwapWeaponHint(true);
  EXPECT_EQ(sounds->played, std::vector<std::string>{"/sound/window_moves_in.ogg"});
  const IntrusivePtr<Keyframe> up = node->FindKeyframe(t + 150);
  ASSERT_TRUE(up);
  // Only y and z are given new values by the slide; x must stay where the frame stood before.
  EXPECT_FLOAT_EQ(up->GetPosition().x, x);
  EXPECT_FLOAT_EQ(up->GetPosition().y, -82.0f);
  EXPECT_FLOAT_EQ(up->GetPosition().z, 5.0f);
  const IntrusivePtr<KeyframeNode>& hint = Hud().weaponSlot2Hint->GetNode();
  EXPECT_TRUE(hint->FindKeyframe(t + 500));
  EXPECT_TRUE(hint->FindKeyframe(t + 700));
  // The swap costs 1 point, so one common icon is lit, after four unlit ones. Lighting starts from
  // the right end of the common row.
  EXPECT_EQ(
      Hud().apIcons->GetCaption().rfind(u"#{ap_common}#{ap_common}#{ap_common}#{ap_common}#{ap_common_h}", 0),
      0u);

  // Hiding at the same moment must replace the frame's keyframe at t + 150, whose y goes from -82
  // to -2, and take away the description's pending keyframe at t + 500. Otherwise the description
  // would still fade in after the frame had gone down. No sound is played on the way down.
  Screen().ShowSwapWeaponHint(false);
  const IntrusivePtr<Keyframe> down = node->FindKeyframe(t + 150);
  ASSERT_TRUE(down);
  EXPECT_FLOAT_EQ(down->GetPosition().y, -2.0f);
  EXPECT_FALSE(hint->FindKeyframe(t + 500));
  EXPECT_EQ(sounds->played.size(), 1u);

  // Unit 8801 is not the player's own, so the request to show the hint is ignored and the sound
  // count stays at 1.
  Session().selectedUnitId = 8801;
  Screen().ShowSwapWeaponHint(true);
  EXPECT_EQ(sounds->played.size(), 1u) << "only for an own unit";
}

// Has no common set-up, because the tests need different battles or, for the line builders, none
// at all.
class GameScreenPlayerList : public PanelsFixture {};

TEST_F(GameScreenPlayerList, LinesAndTheTurnLine) {
  DrawField();
  Session().turnPlayerId = kEnemyPlayer;
  Screen().UpdatePlayerList();
  ASSERT_EQ(Screen().playerLines.size(), 2u);
  EXPECT_EQ(Screen().playerLines[0], u"#{friendunit}#{!0xFF00FF00} Alpha1 [1] #{!0xFF2C95FE}#{teamcolor}");
  EXPECT_EQ(Screen().playerLines[1], u"#{!0xFF2C95FE} Enemy9 [1] #{!0xFFFFCC00}#{teamcolor}");
  EXPECT_EQ(Screen().turnLineIndex, 1);
  EXPECT_EQ(Hud().playerList->GetLineCount(), 2);
  Session().turnPlayerId = kOwnPlayer;
  Screen().UpdatePlayerList();
  EXPECT_EQ(Screen().turnLineIndex, 0);
  EXPECT_EQ(Screen().playerLines[0].rfind(u"#[!0x77FFFFFF]", 0), 0u);
}

// Adds 62 players to the two the battle already has. The team and colour formulas deliberately
// leave the range of valid values: teams run from -3 to 16, and colours wrap in the signed byte,
// so i = 24 gives 128, stored as -128. Every player must still get a line.
TEST_F(GameScreenPlayerList, SixtyFourPlayersAreListed) {
  std::vector<PlayerSpec> others;
  for (int32_t i = 0; i < 62; ++i)
    others.push_back({.id = 1000 + i,
                      .nick = "P" + std::to_string(i),
                      .team = int8_t(i % 20 - 3),
                      .colour = int8_t(i * 7 - 40)});
  DrawBattle({"....", "...."}, {}, {}, others);
  Screen().UpdatePlayerList();
  EXPECT_EQ(Screen().playerLines.size(), 64u);
  EXPECT_EQ(Hud().playerList->GetLineCount(), 64);
}

class GameScreenClanBonusPanel : public PanelsFixture {
 protected:
  void SetUp() override {
    PanelsFixture::SetUp();
    DrawField();
    // Each pair starts with the feature's level. Features 5 and 13 are the base set, and tests add
    // others before they call the update.
    own->clanFeatures.pairs[5] = {2, 10};
    own->clanFeatures.pairs[13] = {1, 1};
    Screen().clanBonusPanel->SetVisible(true);
  }
  // Gives null for a feature that is not listed, which the tests use to prove absence. It searches
  // on each call, so no pointer is kept across a panel update or a change of screen.
  static IntrusivePtr<GUIComponent> Button(int32_t f) {
    return Screen().clanBonusPanel->FindComponent("cb" + std::to_string(f), true);
  }
};

// Buttons come in ascending order of feature index, here 0, 5, 6, 13. Feature 5 is second, hence x
// = 66, one column step. The width is 66 per column plus 10, so four columns give 4 * 66 + 10 =
// 274.
TEST_F(GameScreenClanBonusPanel, ListsTheActiveFeaturesWithTheirStates) {
  own->clanFeatures.pairs[0] = {1, 10};
  own->clanFeatures.pairs[6] = {1, 10};
  own->clanFeatures.pairs[1] = {3, 10};
  Screen().UpdateClanBonusPanel();
  EXPECT_FALSE(Button(1)) << "passive features are not listed";
  ASSERT_TRUE(Button(0) && Button(5) && Button(6) && Button(13));
  EXPECT_FALSE(Button(0)->IsEnabled()) << "kind 1 is never usable here";
  EXPECT_EQ(Button(0)->GetCaptionStyle().color, 0xFF777777u);
  EXPECT_TRUE(Button(5)->IsEnabled());
  EXPECT_EQ(Button(5)->GetCaptionStyle().color, 0xFFFFFFFFu);
  // The tag carries the feature index, and the click handler reads the feature from it.
  EXPECT_EQ(Button(13)->GetTag(), 13);
  EXPECT_EQ(Button(13)->GetWidth(), 62);
  EXPECT_FLOAT_EQ(Button(5)->GetPosition().x, 66.0f);
  EXPECT_EQ(own->clanFeatures.pairs[6].level, 1) << "two live units cover the teleport";
  EXPECT_EQ(Screen().clanBonusPanel->GetWidth(), 274) << "four listed: four columns";
}

// With unit 7702 at 0 hit points too few live units remain for features 6 and 11. The update
// writes the discard mark into the player's own clanFeatures, not just into the buttons, so later
// readers of those levels see it. Feature 13 has no such condition and keeps its level.
TEST_F(GameScreenClanBonusPanel, TooFewLiveUnitsMarkTeleportAndVampirism) {
  own->clanFeatures.pairs[6] = {1, 10};
  own->clanFeatures.pairs[11] = {2, 10};
  UnitOf(7702)->GetState().hitPoints = 0;
  Screen().UpdateClanBonusPanel();
  EXPECT_EQ(own->clanFeatures.pairs[6].level, ClanFeatures::kMarkDiscard);
  EXPECT_EQ(own->clanFeatures.pairs[11].level, ClanFeatures::kMarkDiscard);
  EXPECT_EQ(own->clanFeatures.pairs[13].level, 1);
  EXPECT_FALSE(Button(6)->IsEnabled());
}

// Two separate effects of one update: the enemy turn hides the panel, and a bonus already used
// this turn resets the pending one to -1, although the two indices differ (13 and 7).
TEST_F(GameScreenClanBonusPanel, HiddenOffTheOwnTurnAndUsedBonusDropsThePending) {
  Session().usedClanBonus = 13;
  Session().pendingClanBonus = 7;
  Session().turnPlayerId = kEnemyPlayer;
  Screen().UpdateClanBonusPanel();
  EXPECT_FALSE(Screen().clanBonusPanel->IsVisible());
  EXPECT_EQ(Session().pendingClanBonus, -1);
}

// A level that is not positive still gets its button, but a disabled one, so a discarded feature
// stays visible. The largest signed byte, 127, counts like any other positive level.
TEST_F(GameScreenClanBonusPanel, BadLevelsStaySafe) {
  own->clanFeatures.pairs[7] = {-1, 10};
  own->clanFeatures.pairs[8] = {127, 10};
  own->clanFeatures.pairs[9] = {-2, 10};
  Screen().UpdateClanBonusPanel();
  ASSERT_TRUE(Button(7) && Button(8) && Button(9));
  EXPECT_FALSE(Button(7)->IsEnabled());
  EXPECT_TRUE(Button(8)->IsEnabled());
  EXPECT_FALSE(Button(9)->IsEnabled());
}

// Runs the click handler on the real panel, one outcome after another: request sent, refusal,
// action mode, pending bonus, unknown tag. The steps build on each other, so the recorders are
// emptied between them.
TEST_F(GameScreenClanBonusPanel, ClicksSendCloseOrKeepThePanel) {
  UseRecordingScreen();
  // UseRecordingScreen comes after the fixture's set-up, so the panel is shown again on the screen
  // now in use.
  Screen().clanBonusPanel->SetVisible(true);
  Screen().UpdateClanBonusPanel();
  // Drops the commands recorded while the screen was being prepared.
  commands->Take();
  // 0.01 is the smallest shock in these tests that counts as stunned; 0.009 in the next step is
  // refused.
  UnitOf(7701)->GetState().shock = 0.01f;
  own->clanFeatures.pairs[8] = {1, 10};
  Screen().UpdateClanBonusPanel();
  GameScreen::OnClanFeatureButton(Button(8), 0, 0);
  EXPECT_EQ(Requests(),
            std::vector<std::string>{"527: 08 15 1E 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"});
  EXPECT_FALSE(Screen().clanBonusPanel->IsVisible());
  EXPECT_TRUE(Session().IsInputLocked());

  Requests().clear();
  Screen().clanBonusPanel->SetVisible(true);
  Screen().UpdateClanBonusPanel();
  // The shock drops after the panel was updated, so the click has to judge the unit's present
  // state and not the one the button was built from.
  UnitOf(7701)->GetState().shock = 0.009f;
  GameScreen::OnClanFeatureButton(Button(8), 0, 0);
  EXPECT_TRUE(Requests().empty());
  EXPECT_TRUE(Screen().clanBonusPanel->IsVisible()) << "a refusal keeps it open";

  // Even a refused recovery resets the action mode, so the earlier clicks have left commands
  // behind. They are taken here to keep the next comparison to the click on feature 5 alone.
  commands->Take();
  GameScreen::OnClanFeatureButton(Button(5), 0, 0);
  // The reset to mode 0 must come before mode 8; in the other order it would cancel the mode just
  // chosen.
  EXPECT_EQ(commands->Take(), (std::vector<std::string>{"SetActionMode(0,0)", "SetActionMode(8,0)"}));
  EXPECT_FALSE(Screen().clanBonusPanel->IsVisible());

  Screen().clanBonusPanel->SetVisible(true);
  Screen().UpdateClanBonusPanel();
  own->clanFeatures.pairs[7] = {1, 10};
  // Feature 7 was added after the last update, and its button exists only once the panel has been
  // updated again.
  Screen().UpdateClanBonusPanel();
  GameScreen::OnClanFeatureButton(Button(7), 0, 0);
  EXPECT_EQ(Session().pendingClanBonus, 7);
  EXPECT_EQ(commands->Take(), (std::vector<std::string>{"SetActionMode(0,0)", "SelectUnit(7701,1)"}));

  // A component outside the panel can carry any tag. Those beyond the feature range must produce
  // no command at all, not even the mode reset that a passive feature such as 0 gets.
  auto stray = MakeIntrusive<GUIComponent>(Screen().GetRoot().get(), nullptr, 0);
  for (int64_t tag : {-1, 20, 99}) {
    stray->SetTag(tag);
    GameScreen::OnClanFeatureButton(stray, 0, 0);
  }
  EXPECT_TRUE(commands->Take().empty());
}

// Gives an empty string when n is zero or negative.
std::u16string RepeatIcon(std::u16string_view icon, int32_t n) {
  std::u16string out;
  for (int32_t i = 0; i < n; ++i) out += icon;
  return out;
}

// Columns a and b are the common and the move points. Moves and actions treat a cost they can't
// meet differently: a move of 6 against 5 points lights nothing, while an action of 5 against 3
// common points lights all three. Actions never light move points. Lost points add void icons but
// don't count in the counter.
TEST_F(GameScreenActionPoints, CaptionTable) {
  const std::u16string c = u"#{ap_common}";
  const std::u16string ch = u"#{ap_common_h}";
  const std::u16string m = u"#{ap_move}";
  const std::u16string mh = u"#{ap_move_h}";
  const std::u16string v = u"#{ap_void}";
  struct Case {
    const char* name;
    int8_t a, b, lost;
    int32_t mode, cost;
    std::u16string icons;
    std::u16string counter;
  };
  const std::vector<Case> cases = {
      {"move 4 takes both move points, then 2 common", 3, 2, 2, 1, 4, c + ch + ch + mh + mh + v + v, u"5"},
      {"move dearer than 5 lights nothing", 3, 2, 0, 1, 6, c + c + c + m + m, u"5"},
      {"move of 5 lights all", 3, 2, 0, 1, 5, ch + ch + ch + mh + mh, u"5"},
      {"move 1 from the move points", 3, 2, 0, 1, 1, c + c + c + m + mh, u"5"},
      {"action 5 lights the three common", 3, 2, 0, 0, 5, ch + ch + ch + m + m, u"5"},
      {"action 2", 3, 2, 1, 0, 2, c + ch + ch + m + m + v, u"5"},
      {"negative cost as 0", 3, 2, 0, 1, -2, c + c + c + m + m, u"5"},
      {"other mode spends nothing", 3, 2, 0, 2, 2, c + c + c + m + m, u"5"},
      {"negative bytes give no icons, the counter as computed", -3, 2, -1, 0, 1, m + m, u"-1"},
      {"no points", 0, 0, 4, 1, 3, RepeatIcon(v, 4), u"0"},
  };
  for (const Case& k : cases) {
    // The counter is the plain sum even when a byte is negative: -3 + 2 shows -1, while the icons
    // treat the -3 as none.
    const ActionPointCaption caption = BuildActionPointCaption(k.a, k.b, k.lost, k.mode, k.cost);
    EXPECT_EQ(caption.icons, k.icons) << k.name;
    EXPECT_EQ(caption.counter, k.counter) << k.name;
  }
}

// Builds a list entry with just the fields every line needs. Tests set status, flags and captured
// counts on the result afterwards.
IntrusivePtr<PlayerItem> ListedPlayer(int64_t id, const std::string& nick, int16_t level, int8_t team,
                                      int8_t colour) {
  auto record = MakeIntrusive<Player>(0, nick);
  record->id = id;
  record->level = level;
  auto item = MakeIntrusive<PlayerItem>(record);
  item->team = team;
  item->colour = colour;
  return item;
}

// The defaults describe a live enemy, player 88 of team 2, as seen by player 77 of team 1. Each
// case names only what differs from that.
TEST_F(GameScreenPlayerList, LineTable) {
  struct Case {
    const char* name;
    int64_t id = 88;
    std::string nick = "Enemy9";
    int8_t team = 2;
    int8_t colour = 1;
    // 2 puts the disconnected prefix before everything else in the line. 3 is a spectator, who
    // gets no line for an ordinary viewer and never the look of a fallen player, even with no live
    // units.
    int32_t status = 0;
    // Bit 4 adds the abort mark at the end of the line.
    uint8_t flags = 0;
    // -1 leaves the flag part out. In a flag game the count is white at 1 of 3, yellow when one
    // flag is missing and red when complete; outside a flag game even 3 of 3 stays white.
    int16_t captured = -1;
    int32_t needed = 12;
    // At 0 the name turns black and is wrapped in the codes that drop its outline.
    int32_t live = 1;
    std::u16string clan{};
    // Rights of the viewer, not of the listed player. 0x08 reveals spectators; 0x80 shows the
    // abort mark of a dead player, which 0x40 does not.
    uint16_t viewerFlags = 0;
    int64_t turn = 0;
    bool freeForAll = false;
    bool flagGame = false;
    // No value means the player is left out of the list, which is different from an empty line.
    std::optional<std::u16string> line{};
  };
  // The team mark uses the same colour table as the names: team 2 and colour 2 both give
  // 0xFFFFCC00. An index outside the table falls back to white, and 14 is the first one outside.
  const std::u16string enemyTail = u" #{!0xFFFFCC00}#{teamcolor}";
  const std::vector<Case> cases = {
      {.name = "alive enemy", .line = u"#{!0xFF2C95FE} Enemy9 [1]" + enemyTail},
      {.name = "dead enemy", .live = 0, .line = u"#{~-1}#{!0xBB000000} Enemy9 [1]#{~}" + enemyTail},
      {.name = "disconnected and dead",
       .status = 2,
       .live = 0,
       .line = u"(disconnected) #{~-1}#{!0xBB000000} Enemy9 [1]#{~}" + enemyTail},
      {.name = "own player",
       .id = 77,
       .nick = "Alpha1",
       .team = 1,
       .colour = 0,
       .line = u"#{friendunit}#{!0xFF00FF00} Alpha1 [1] #{!0xFF2C95FE}#{teamcolor}"},
      {.name = "team mate",
       .id = 99,
       .nick = "Mate",
       .team = 1,
       .colour = 2,
       .line = u"#{friendunit}#{!0xFFFFCC00} Mate [1] #{!0xFF2C95FE}#{teamcolor}"},
      {.name = "free for all has no team mark", .freeForAll = true, .line = u"#{!0xFF2C95FE} Enemy9 [1]"},
      {.name = "flags 1 of 3 white",
       .captured = 1,
       .needed = 3,
       .freeForAll = true,
       .flagGame = true,
       .line = u"#{!0xFF2C95FE} Enemy9 [1] #{flag}#{!0xFFFFFFFF} 1/3"},
      {.name = "flags 2 of 3 yellow",
       .captured = 2,
       .needed = 3,
       .freeForAll = true,
       .flagGame = true,
       .line = u"#{!0xFF2C95FE} Enemy9 [1] #{flag}#{!0xFFFFFF00} 2/3"},
      {.name = "flags 3 of 3 red",
       .captured = 3,
       .needed = 3,
       .freeForAll = true,
       .flagGame = true,
       .line = u"#{!0xFF2C95FE} Enemy9 [1] #{flag}#{!0xFFFF2222} 3/3"},
      {.name = "flags outside a flag game stay white",
       .captured = 3,
       .needed = 3,
       .freeForAll = true,
       .line = u"#{!0xFF2C95FE} Enemy9 [1] #{flag}#{!0xFFFFFFFF} 3/3"},
      {.name = "spectator hidden from players", .status = 3, .line = std::nullopt},
      {.name = "spectator listed alive for staff",
       .status = 3,
       .live = 0,
       .viewerFlags = 0x08,
       .freeForAll = true,
       .line = u"#{!0xFF2C95FE} Enemy9 [1]"},
      {.name = "abort mark of a live player",
       .flags = 4,
       .freeForAll = true,
       .line = u"#{!0xFF2C95FE} Enemy9 [1]#{btn_abort}"},
      {.name = "no abort mark of a dead player for staff",
       .flags = 4,
       .live = 0,
       .viewerFlags = 0x40,
       .freeForAll = true,
       .line = u"#{~-1}#{!0xBB000000} Enemy9 [1]#{~}"},
      {.name = "abort mark of a dead player for a moderator",
       .flags = 4,
       .live = 0,
       .viewerFlags = 0x80,
       .freeForAll = true,
       .line = u"#{~-1}#{!0xBB000000} Enemy9 [1]#{~}#{btn_abort}"},
      {.name = "own line on the own turn",
       .id = 77,
       .nick = "Alpha1",
       .team = 1,
       .colour = 0,
       .turn = 77,
       .freeForAll = true,
       .line = u"#[!0x77FFFFFF]#{friendunit}#{!0xFF00FF00} Alpha1 [1]"},
      {.name = "the other's turn has no bar",
       .turn = 88,
       .freeForAll = true,
       .line = u"#{!0xFF2C95FE} Enemy9 [1]"},
      {.name = "clan icon",
       .clan = u"#{clan7}",
       .freeForAll = true,
       .line = u"#{!0xFF2C95FE}#{clan7} Enemy9 [1]"},
      {.name = "colour and team bytes outside the table",
       .team = 14,
       .colour = 99,
       .line = u"#{!0xFFFFFFFF} Enemy9 [1] #{!0xFFFFFFFF}#{teamcolor}"},
      {.name = "negative bytes",
       .team = -1,
       .colour = -1,
       .line = u"#{!0xFFFFFFFF} Enemy9 [1] #{!0xFFFFFFFF}#{teamcolor}"},
      {.name = "byte 127",
       .team = 127,
       .colour = 127,
       .line = u"#{!0xFFFFFFFF} Enemy9 [1] #{!0xFFFFFFFF}#{teamcolor}"},
  };
  for (const Case& k : cases) {
    const IntrusivePtr<PlayerItem> item = ListedPlayer(k.id, k.nick, 1, k.team, k.colour);
    item->status = k.status;
    item->battleFlags = k.flags;
    item->capturedFlags = k.captured;
    item->flagsNeeded = k.needed;
    PlayerListViewer viewer{.playerId = 77,
                            .playerFlags = k.viewerFlags,
                            .ownTeam = 1,
                            .turnPlayerId = k.turn,
                            .freeForAll = k.freeForAll,
                            .flagGame = k.flagGame};
    EXPECT_EQ(BuildPlayerLine(*item, k.live, k.clan, viewer), k.line) << k.name;
  }
}

// A nick is outside text, so a markup code inside it must not reach the list as a working link.
// The whole code from its opening to its closing brace is removed, while the lone brace before it
// stays as ordinary text.
TEST_F(GameScreenPlayerList, OutsideNickShowsNoLinkMarkup) {
  const IntrusivePtr<PlayerItem> item = ListedPlayer(88, "a}#{:www|x}", 1, 2, 1);
  const std::optional<std::u16string> line =
      BuildPlayerLine(*item, 1, u"", PlayerListViewer{.playerId = 77, .ownTeam = 1, .freeForAll = true});
  ASSERT_TRUE(line.has_value());
  EXPECT_EQ(*line, u"#{!0xFF2C95FE} a} [1]");
}

// The limit of 1000 UTF-16 units applies to the finished line, colour code included, and not to
// the nick by itself.
TEST_F(GameScreenPlayerList, LongNickIsCutAtTheLimit) {
  const IntrusivePtr<PlayerItem> item = ListedPlayer(88, std::string(3000, 'n'), 1, 2, 1);
  const std::optional<std::u16string> line =
      BuildPlayerLine(*item, 1, u"", PlayerListViewer{.playerId = 77, .ownTeam = 1, .freeForAll = true});
  ASSERT_TRUE(line.has_value());
  EXPECT_EQ(line->size(), 1000u);
}

TEST_F(GameScreenPlayerList, DarkColoursLoseTheBlackOutline) {
  // Each team colour and the fallen black: the ones too dark to read inside a black outline.
  const std::vector<std::pair<uint32_t, bool>> cases = {
      {0xFF00FF00u, false}, {0xFF2C95FEu, false}, {0xFFFFCC00u, false}, {0xFFFE7474u, false},
      {0xFF66FFFFu, false}, {0xFFCCCCCCu, false}, {0xFFFF66FFu, false}, {0xFFB4B401u, false},
      {0xFF0CFEB5u, false}, {0xFF9933FFu, false}, {0xFFFF0099u, false}, {0xFF709A96u, false},
      {0xFF2525FEu, true},  {0xFFE3FF1Eu, false}, {0xBB000000u, true},
  };
  for (const auto& [colour, dark] : cases) EXPECT_EQ(IsTooDarkForOutline(colour), dark) << std::hex << colour;
  // Colour 12 is the one dark entry of the table. A live player with it gets the same outline
  // codes as a fallen one, but keeps the blue.
  const IntrusivePtr<PlayerItem> blue = ListedPlayer(88, "Enemy9", 1, 2, 12);
  EXPECT_EQ(
      BuildPlayerLine(*blue, 1, u"", PlayerListViewer{.playerId = 77, .ownTeam = 1, .freeForAll = true}),
      u"#{~-1}#{!0xFF2525FE} Enemy9 [1]#{~}");
}

TEST_F(GameScreenPlayerList, AFittedLineCutsTheNickWithDots) {
  struct Case {
    const char* name;
    std::string nick;
    int32_t status;
    float room;
    std::u16string line;
  };
  // Every character measures 10 pixels, a "#{…}" code nothing.
  const auto measure = [](std::u16string_view text) {
    float width = 0.0f;
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == u'#' && i + 1 < text.size() && text[i + 1] == u'{') {
        i = text.find(u'}', i);
        if (i == std::u16string_view::npos) break;
        continue;
      }
      width += 10.0f;
    }
    return width;
  };
  const std::u16string tail = u" #{!0xFFFFCC00}#{teamcolor}";
  // The whole line has 12 visible characters, 120 pixels, the space before the team mark included.
  // At 119 the nick becomes "En...", 110 pixels in all, since "Ene..." would need 120 again. The
  // disconnected prefix adds 150, so 260 holds the same cut exactly. At 10 even the bare dots take
  // 90, yet the level and the team mark are kept and the line overflows.
  const std::vector<Case> cases = {
      {"fits whole", "Enemy9", 0, 120.0f, u"#{!0xFF2C95FE} Enemy9 [1]" + tail},
      {"a pixel short: cut with dots", "Enemy9", 0, 119.0f, u"#{!0xFF2C95FE} En... [1]" + tail},
      {"disconnected: the prefix stays, the nick gives way", "Enemy9", 2, 260.0f,
       u"(disconnected) #{!0xFF2C95FE} En... [1]" + tail},
      {"nothing fits: the shortest cut", "Enemy9", 0, 10.0f, u"#{!0xFF2C95FE} ... [1]" + tail},
  };
  for (const Case& k : cases) {
    const IntrusivePtr<PlayerItem> item = ListedPlayer(88, k.nick, 1, 2, 1);
    item->status = k.status;
    EXPECT_EQ(
        BuildFittedPlayerLine(*item, 1, u"", PlayerListViewer{.playerId = 77, .ownTeam = 1}, k.room, measure),
        k.line)
        << k.name;
  }
}

// The expected numbers follow from a 66 pixel grid. Width is 66 * columns + 10 and height 66 *
// rows + 42, so 7 columns in one row give 472 by 108. The first button sits at -33 * (columns -
// 1), which centres the row: -198 for 7. There are at least 3 columns, hence the equal widths for
// 2 features and 3.
TEST_F(GameScreenClanBonusPanel, GeometryTable) {
  struct Case {
    int32_t n;
    float w, h;
    int32_t columns, rows;
    Vector3f root;
    Vector2f frameMin, frameMax;
    Vector3f close;
    // The panel's left edge, panel.x minus half the width, is -312 at 1024 and at both wider
    // windows, and -200 at 800. Vertically it follows the window's height, and a second row moves
    // it down by 66: 600 / 2 - 193 - 66 = 41.
    Vector3f panel;
    int32_t width, height;
  };
  const std::vector<Case> cases = {
      {7,
       1024,
       768,
       7,
       1,
       {-198, 0, -2},
       {-236, -70},
       {236, 38},
       {216, -51, -10.2f},
       {-76, 191, -144},
       472,
       108},
      {2,
       1024,
       768,
       3,
       1,
       {-66, 0, -2},
       {-104, -70},
       {104, 38},
       {84, -51, -10.2f},
       {-208, 191, -144},
       208,
       108},
      // Wider windows keep the panel where the 1024 one has it, beside the HUD's cluster in the middle.
      {7,
       2560,
       1600,
       7,
       1,
       {-198, 0, -2},
       {-236, -70},
       {236, 38},
       {216, -51, -10.2f},
       {-76, 607, -144},
       472,
       108},
      {2,
       1920,
       1080,
       3,
       1,
       {-66, 0, -2},
       {-104, -70},
       {104, 38},
       {84, -51, -10.2f},
       {-208, 347, -144},
       208,
       108},
      {13,
       800,
       600,
       8,
       2,
       {-231, 0, -2},
       {-269, -70},
       {269, 104},
       {249, -51, -10.2f},
       {69, 41, -144},
       538,
       174},
  };
  for (const Case& k : cases) {
    const ClanPanelGeometry g = ComputeClanPanelGeometry(k.n, k.w, k.h);
    SCOPED_TRACE(k.n);
    EXPECT_EQ(g.columns, k.columns);
    EXPECT_EQ(g.rows, k.rows);
    EXPECT_FLOAT_EQ(g.buttonRoot.x, k.root.x);
    EXPECT_FLOAT_EQ(g.buttonRoot.z, k.root.z);
    EXPECT_FLOAT_EQ(g.frameMin.x, k.frameMin.x);
    EXPECT_FLOAT_EQ(g.frameMin.y, k.frameMin.y);
    EXPECT_FLOAT_EQ(g.frameMax.x, k.frameMax.x);
    EXPECT_FLOAT_EQ(g.frameMax.y, k.frameMax.y);
    EXPECT_FLOAT_EQ(g.closeButton.x, k.close.x);
    EXPECT_FLOAT_EQ(g.closeButton.y, k.close.y);
    EXPECT_FLOAT_EQ(g.closeButton.z, k.close.z);
    EXPECT_FLOAT_EQ(g.panel.x, k.panel.x);
    EXPECT_FLOAT_EQ(g.panel.y, k.panel.y);
    EXPECT_FLOAT_EQ(g.panel.z, k.panel.z);
    EXPECT_EQ(g.width, k.width);
    EXPECT_EQ(g.height, k.height);
  }
  // The index is counted from zero and wraps by columns: 9 in 8 columns is column 1, row 1, so
  // both x and y are 66. Index 2 in 7 columns stays in the first row at 2 * 66 = 132.
  const Vector3f ninth = ClanButtonPosition(9, 8);
  EXPECT_FLOAT_EQ(ninth.x, 66.0f);
  EXPECT_FLOAT_EQ(ninth.y, 66.0f);
  EXPECT_FLOAT_EQ(ninth.z, -1.0f);
  const Vector3f third = ClanButtonPosition(2, 7);
  EXPECT_FLOAT_EQ(third.x, 132.0f);
  EXPECT_FLOAT_EQ(third.y, 0.0f);
}

// The minimum of 3 columns holds even for no features and for a window too narrow to hold them.
// Five features then need two rows. A negative count gives zero rows, just like none.
TEST_F(GameScreenClanBonusPanel, NoFeaturesAndNarrowWindowsStaySafe) {
  const ClanPanelGeometry none = ComputeClanPanelGeometry(0, 1024, 768);
  EXPECT_EQ(none.columns, 3);
  EXPECT_EQ(none.rows, 0);
  const ClanPanelGeometry narrow = ComputeClanPanelGeometry(5, 100, 100);
  EXPECT_EQ(narrow.columns, 3);
  EXPECT_EQ(narrow.rows, 2);
  const ClanPanelGeometry negative = ComputeClanPanelGeometry(-4, 1024, 768);
  EXPECT_EQ(negative.rows, 0);
}

// Refusals fall into two groups. Those about use, turn, level and cost give a message and change
// nothing else; those about the unit's state give message 5 and also reset the action mode. In
// both the panel stays open. The teleport case with cost 6 and no unit expects message 3, which
// fixes the cost check before the unit check.
TEST_F(GameScreenClanBonusPanel, ClickTable) {
  using A = ClanClickAction;
  // Passes every general check, so each case below fails only through the fact it changes. Five
  // common points make a cost of 6 the first one too dear.
  const ClanClickFacts ready{.ownTurnEntry = true, .level = 1, .hasUnit = true, .unitCommonPoints = 5};
  struct Case {
    const char* name;
    int32_t feature;
    ClanClickFacts facts;
    ClanClickOutcome outcome;
  };
  // Changes a copy, so ready itself stays the same for the following cases.
  const auto with = [&ready](auto change) {
    ClanClickFacts facts = ready;
    change(facts);
    return facts;
  };
  // The default outcome: no action, no message, no mode reset and the panel left as it is. It is
  // expected while a unit walks and for an index outside the features.
  const ClanClickOutcome nothing{};
  const std::vector<Case> cases = {
      {"walking: only the lock", 13, with([](ClanClickFacts& f) { f.walking = true; }), nothing},
      {"used this turn", 13, with([](ClanClickFacts& f) { f.usedThisTurn = true; }), {.message = 0}},
      {"not the own turn", 13, with([](ClanClickFacts& f) { f.ownTurnEntry = false; }), {.message = 2}},
      {"level 0", 13, with([](ClanClickFacts& f) { f.level = 0; }), {.message = 1}},
      {"discarded level -2", 13, with([](ClanClickFacts& f) { f.level = -2; }), {.message = 1}},
      {"teleport without a unit: the cost first",
       6,
       with([](ClanClickFacts& f) {
         f.cost = 6;
         f.hasUnit = false;
       }),
       {.message = 3}},
      {"dearer than the common points", 13, with([](ClanClickFacts& f) { f.cost = 6; }), {.message = 3}},
      {"stun recovery without a unit",
       8,
       with([](ClanClickFacts& f) { f.hasUnit = false; }),
       {.message = 5, .resetMode = true}},
      {"stun recovery with shock 0.01",
       8,
       with([](ClanClickFacts& f) { f.unitShock = 0.01f; }),
       {.action = A::kSendRequest, .resetMode = true, .closePanel = true}},
      {"stun recovery with shock 0.009",
       8,
       with([](ClanClickFacts& f) { f.unitShock = 0.009f; }),
       {.message = 5, .resetMode = true}},
      {"blindness recovery",
       9,
       with([](ClanClickFacts& f) { f.unitBlindness = 0.5f; }),
       {.action = A::kSendRequest, .resetMode = true, .closePanel = true}},
      {"poison recovery",
       10,
       with([](ClanClickFacts& f) { f.unitPoison = 1; }),
       {.action = A::kSendRequest, .resetMode = true, .closePanel = true}},
      {"poison recovery without poison", 10, ready, {.message = 5, .resetMode = true}},
      {"satellite",
       5,
       with([](ClanClickFacts& f) { f.hasUnit = false; }),
       {.action = A::kActionMode, .mode = 8, .resetMode = true, .closePanel = true}},
      {"teleport", 6, ready, {.action = A::kActionMode, .mode = 6, .resetMode = true, .closePanel = true}},
      {"teleport without a unit at no cost",
       6,
       with([](ClanClickFacts& f) { f.hasUnit = false; }),
       {.message = 5, .resetMode = true}},
      {"vampirism", 11, ready, {.action = A::kActionMode, .mode = 7, .resetMode = true, .closePanel = true}},
      {"concentration", 7, ready, {.action = A::kPendingBonus, .resetMode = true, .closePanel = true}},
      {"retaliation", 12, ready, {.action = A::kPendingBonus, .resetMode = true, .closePanel = true}},
      {"marauder", 16, ready, {.action = A::kPendingBonus, .resetMode = true, .closePanel = true}},
      {"concentration without a unit",
       7,
       with([](ClanClickFacts& f) { f.hasUnit = false; }),
       {.message = 5, .resetMode = true}},
      {"gain action", 13, ready, {.action = A::kSendRequest, .resetMode = true, .closePanel = true}},
      {"gain movement", 14, ready, {.action = A::kSendRequest, .resetMode = true, .closePanel = true}},
      {"armadillo: no action", 15, ready, {.resetMode = true, .closePanel = true}},
      {"a passive index: no action", 0, ready, {.resetMode = true, .closePanel = true}},
      {"index -1", -1, ready, nothing},
      {"index 20", 20, ready, nothing},
      {"index 99", 99, ready, nothing},
  };
  // Whole outcomes are compared, so any field a case leaves out must have its default value. An
  // unexpected reset or close therefore fails the case as well.
  for (const Case& k : cases) EXPECT_EQ(DecideClanFeatureClick(k.feature, k.facts), k.outcome) << k.name;
}

}  // namespace
}  // namespace qlx::test
