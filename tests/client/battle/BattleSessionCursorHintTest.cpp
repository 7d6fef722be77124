#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/battle/BattleSession.h"
#include "engine/core/text/TextConversion.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/text/Font.h"
#include "engine/scene/text/HintNode.h"
#include "game/battle/GameTrap.h"
#include "game/battle/GameUnit.h"
#include "game/battle/Map.h"
#include "game/battle/MapItem.h"
#include "game/battle/MapObjectProto.h"
#include "game/battle/TrapManager.h"
#include "game/model/PlayerItem.h"
#include "tests/client/battle/ShotsFixture.h"
#include "tests/support/FakeInput.h"
#include "tests/support/XmlText.h"

namespace qlx::test {
namespace {

const std::map<std::u16string, std::u16string> kHintTexts = {
    {u"ClanFeatures.usemsg1", u"M1"},      {u"ClanFeatures.usemsg2", u"M2"},
    {u"ClanFeatures.usemsg3", u"M3"},      {u"ClanFeatures.usemsg4", u"M4"},
    {u"hint.aprequire", u" AP%d"},         {u"hint.usemedikit", u"Heal %d %s"},
    {u"hint.usemedikithint", u"PickKit"},  {u"hint.usemedikiterror", u"KitErr"},
    {u"Message.TargetFar", u"Far"},        {u"Message.Damage", u"D %s %d"},
    {u"Message.DamageRocket", u"R %s %d"}, {u"hint.unithintheader", u"#{!0x%X}%s#{!}%s %s %s"},
};

// The aiming battle of ShotsFixture with the hint texts, a fake keyboard and the own record's clan levels.
class BattleSessionCursorHintTest : public ShotsFixture {
 protected:
  void SetUp() override {
    ShotsFixture::SetUp();
    texts.reset();
    texts = std::make_unique<ScopedTokenLocalizer>(kHintTexts);
    input = InstallFakeInput();
  }

  // Cursor and hint text for the cell in the mode with the item.
  struct Shown {
    int32_t cursor;
    std::string hint;
    bool node;
  };
  static Shown Hover(CellPoint cell, int32_t mode = 0, uint16_t item = 0) {
    BattleSession& session = Session();
    session.actionMode = mode;
    session.actionItemProto = item;
    session.hoverCell = cell;
    session.UpdateCursorHint();
    const GameScreen& screen = *session.gameScreen;
    return {screen.GetAskedCursor(), screen.GetScreenHintNode() ? "" : WideToUtf8(screen.GetScreenHint()),
            screen.GetScreenHintNode() != nullptr};
  }

  std::shared_ptr<FakeInput> input;
};

using BattleSessionCursorHint = BattleSessionCursorHintTest;

TEST_F(BattleSessionCursorHint, MarkModeAndCellsOffTheMap) {
  EXPECT_EQ(Hover(CellPoint(8, 8), 5).cursor, 23);
  const Shown off = Hover(CellPoint(-1, 3), 5);
  EXPECT_EQ(off.cursor, 0);
  EXPECT_EQ(off.hint, "");
}

TEST_F(BattleSessionCursorHint, UnitsAndWeaponAim) {
  const struct {
    const char* name;
    CellPoint cell;
    int32_t mode;
    uint16_t item;
    int32_t cursor;
    bool node;
  } cases[] = {
      {"the selected unit", {5, 5}, 0, 0, 12, true},
      {"another own unit", {3, 3}, 0, 0, 1, true},
      {"an enemy, no mode item", {9, 5}, 0, 0, 0, true},
      {"rifle aimed at an enemy", {9, 5}, 0, 50001, 15, true},
      {"rifle, enemy out of range", {16, 5}, 0, 50001, 19, true},
      {"grenade thrown at empty ground", {8, 5}, 3, 59001, 16, false},
      {"rifle over empty ground", {8, 5}, 0, 50001, 0, false},
  };
  for (const auto& c : cases) {
    const Shown shown = Hover(c.cell, c.mode, c.item);
    EXPECT_EQ(shown.cursor, c.cursor) << c.name;
    EXPECT_EQ(shown.node, c.node) << c.name;
  }
  // The throw shows its zones but no text: there is nothing to attach it to.
  const Shown thrown = Hover(CellPoint(8, 5), 3, 59001);
  EXPECT_EQ(thrown.hint, "");
  EXPECT_TRUE(Session().areaNode);
}

TEST_F(BattleSessionCursorHint, AUnitsHintNodeKeepsTheTextItWasLaidOutFrom) {
  ASSERT_TRUE(Hover(CellPoint(9, 5), 0, 50001).node);
  const std::string aimed = WideToUtf8(Session().cursorHintNodeText);
  EXPECT_NE(aimed.find("\nD "), std::string::npos) << aimed;
  ASSERT_TRUE(Hover(CellPoint(16, 5), 0, 50001).node);
  const std::string far = WideToUtf8(Session().cursorHintNodeText);
  EXPECT_NE(far.find("\nFar"), std::string::npos) << far;
  EXPECT_EQ(far.find("\nD "), std::string::npos) << far;
  // Empty ground: no node and no text left from the unit.
  EXPECT_FALSE(Hover(CellPoint(8, 5), 0, 50001).node);
  EXPECT_EQ(Session().cursorHintNodeText, u"");
}

TEST_F(BattleSessionCursorHint, TeleportRows) {
  own->clanFeatures.pairs[6].level = 2;
  // 7702 at (3, 3) is 2.83 cells away: in reach (3.5), cost 6 of 9 points.
  const Shown reachable = Hover(CellPoint(3, 3), 6);
  EXPECT_EQ(reachable.cursor, 1);
  EXPECT_NE(reachable.hint.find("M4 AP6"), std::string::npos) << reachable.hint;
  const Shown foreign = Hover(CellPoint(9, 5), 6);
  EXPECT_EQ(foreign.cursor, 21);
  EXPECT_NE(foreign.hint.find("M3"), std::string::npos) << foreign.hint;
  const Shown empty = Hover(CellPoint(8, 8), 6);
  EXPECT_EQ(empty.cursor, 0);
  EXPECT_NE(empty.hint.find("M2"), std::string::npos) << empty.hint;
  EXPECT_TRUE(Session().areaNode) << "the view zone of the reach";
}

TEST_F(BattleSessionCursorHint, VampirismAndSatellite) {
  own->clanFeatures.pairs[11].level = 1;
  UnitOf(7702)->MoveTo(CellPoint(6, 6), -1);
  UnitOf(7702)->GetStats().parameters[2] = 100.0f;  // "hp"
  UnitOf(7702)->GetState().hitPoints = 10;
  EXPECT_EQ(Hover(CellPoint(6, 6), 7).cursor, 1) << "1.41 cells, hurt";
  UnitOf(7702)->MoveTo(CellPoint(7, 6), -1);
  EXPECT_EQ(Hover(CellPoint(7, 6), 7).cursor, 21) << "2.24 cells";

  own->clanFeatures.pairs[5].level = 3;
  const Shown satellite = Hover(CellPoint(10, 10), 8);
  EXPECT_EQ(satellite.cursor, 1);
  EXPECT_NE(satellite.hint.find("M1"), std::string::npos) << satellite.hint;
  EXPECT_TRUE(Session().areaNode) << "the revealed area";
}

TEST_F(BattleSessionCursorHint, MedikitRows) {
  GiveStack(7701, 800, 20001, 1);
  EXPECT_EQ(Hover(CellPoint(8, 8), 4, 20001).hint, "PickKit");
  EXPECT_EQ(Hover(CellPoint(8, 8), 4, 20001).cursor, 0);
  const Shown far = Hover(CellPoint(3, 3), 4, 20001);
  EXPECT_EQ(far.cursor, 21);
  EXPECT_EQ(far.hint, "KitErr");
  UnitOf(7702)->MoveTo(CellPoint(6, 6), -1);
  const Shown near = Hover(CellPoint(6, 6), 4, 20001);
  EXPECT_EQ(near.cursor, 18);
  EXPECT_EQ(near.hint.rfind("Heal ", 0), 0u) << near.hint;
  EXPECT_NE(near.hint.find(" U7702"), std::string::npos) << near.hint;
}

// A one-cell map object of the type, named as given, in state `state`.
IntrusivePtr<MapItem> PlaceObject(CellPoint cell, const char* name, int32_t type, int32_t state, int64_t id) {
  const IntrusivePtr<XMLElement> element = RootOfText(
      std::string("<mapobject><name>") + name + "</name><type>" + std::to_string(type) +
      "</type><mapelement><x>0</x><y>0</y><state><obstacletype>0</obstacletype><node/></state>"
      "<state><obstacletype>0</obstacletype><node/></state><state><obstacletype>0</obstacletype><node/>"
      "</state></mapelement></mapobject>");
  auto item = MakeIntrusive<MapItem>(cell, MakeIntrusive<MapObjectProto>(*element));
  item->SetId(id);
  item->SetState(state, 0);
  BattleSession::Instance().visualMap->GetMap()->AddItem(item, 0);
  return item;
}

TEST_F(BattleSessionCursorHint, WhatLiesOnTheCell) {
  PlaceObject(CellPoint(6, 8), "crate", 2, 1, 9101);
  EXPECT_EQ(Hover(CellPoint(6, 8)).cursor, 11) << "a container";
  EXPECT_TRUE(Hover(CellPoint(6, 8)).node);

  const IntrusivePtr<MapItem> door = PlaceObject(CellPoint(6, 4), "door", 1, 0, 9102);
  door->SetActionFlag(true);
  EXPECT_EQ(Hover(CellPoint(6, 4)).cursor, 13) << "a door that opens";
  door->SetActionFlag(false);
  EXPECT_EQ(Hover(CellPoint(6, 4)).cursor, 4) << "a door that cannot be operated now";

  // An enemy trap: its hint; aimed at with the rifle, the attack line is the hint.
  Session().trapManager->AddTrap(MakeIntrusive<GameTrap>(kMineProto, 6101, CellPoint(8, 5), kEnemyTeam));
  const Shown trap = Hover(CellPoint(8, 5));
  EXPECT_EQ(trap.cursor, 0);
  EXPECT_FALSE(trap.hint.empty());
  const Shown aimed = Hover(CellPoint(8, 5), 0, 50001);
  EXPECT_EQ(aimed.cursor, 15);
  EXPECT_EQ(aimed.hint.rfind("D ", 0), 0u) << aimed.hint;
}

// Whether a node under the node is the pointer hints' dark plate: untextured, in the plate's colour.
bool HoldsHintPlate(const SceneNode& node) {
  for (const auto& child : node.ChildSnapshot()) {
    const auto* scene = static_cast<const SceneNode*>(child.get());
    if (!scene->GetTexture() && scene->GetVisualProperties()->color[0] == kHintBackgroundColor) return true;
    if (HoldsHintPlate(*scene)) return true;
  }
  return false;
}

// A map item's hint node (its state, a barrel's hit points) stands on the plate of the pointer's text
// hints, as the unit hints beside it do: the map's light ground never lies right under its letters.
TEST_F(BattleSessionCursorHint, HintNodesStandOnThePointerHintsPlate) {
  // Hint nodes lay their text out in slot 0: with glyphs there, the text has a size to lay the plate under.
  Font::Load(0, "/sample/font/block8x16.xml");
  ASSERT_TRUE(Font::GetByIndex(0) && Font::GetByIndex(0)->GetGlyph(u'A'));
  PlaceObject(CellPoint(6, 8), "crate", 2, 1, 9101);
  ASSERT_TRUE(Hover(CellPoint(6, 8)).node);
  EXPECT_TRUE(HoldsHintPlate(*Session().gameScreen->GetScreenHintNode()));
  ASSERT_TRUE(Hover(CellPoint(9, 5), 0, 50001).node) << "the aimed enemy's hint";
  EXPECT_TRUE(HoldsHintPlate(*Session().gameScreen->GetScreenHintNode()));
}

TEST_F(BattleSessionCursorHint, WithoutTheBattleScreenNothingHappens) {
  IntrusivePtr<GameScreen> screen = Session().gameScreen;
  // What the last hover left: the enemy's hint node text, the cursor and hint on the screen.
  screen->SetCursor(15);
  screen->SetScreenHint(u"Aimed", 0);
  Session().cursorHintNodeText = u"Enemy9";
  Session().gameScreen = nullptr;
  Session().hoverCell = CellPoint(9, 5);
  Session().UpdateCursorHint();
  Session().gameScreen = screen;
  EXPECT_EQ(Session().cursorHintNodeText, u"Enemy9");
  EXPECT_EQ(screen->GetAskedCursor(), 15);
  EXPECT_EQ(screen->GetScreenHint(), u"Aimed");
}

}  // namespace
}  // namespace qlx::test
