/*
 * Checks what the test driver can learn about a running battle: single values by property name,
 * the screen-centred point of a map or mini-map cell, and the battle part of a dump. The fixture
 * fills the shared BattleSession with known values, and TestBattleProbe reads them back or refuses
 * with a reason text. Some tests go on through TestProbe, which covers how the driver holds back
 * while the view scrolls or another component lies over the point. Tests that put the open screen
 * into the session take it out again before they end.
 */
#include "client/app/TestBattleProbe.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "client/app/TestProbe.h"
#include "engine/gui/debug/JsonWriter.h"
#include "engine/scene/node/SceneNode.h"
#include "game/battle/GameUnit.h"
#include "game/battle/GameUnitManager.h"
#include "game/model/Unit.h"
#include "tests/client/battle/GameScreenFixture.h"
#include "tests/engine/gui/TestScreen.h"
#include "tests/support/JsonValue.h"

namespace qlx::test::test_battle_probe_test {
namespace {

// The battle screen's fixture (40 × 20 map, 800 × 600, mini map at (−300, −200)) with two units.
class TestBattleProbeFixture : public GameScreenFixture {
 protected:
  // The base fixture goes first, because commands and the session filled below come from it.
  void SetUp() override {
    GameScreenFixture::SetUp();
    commands->mapSize = CellPoint(40, 20);
    BattleSession& session = Session();
    // The two units differ in each number, so a read from the wrong unit shows: hit points 100 and
    // 40, move points 3 and 0, common points 5 and 2.
    session.unitManager = MakeIntrusive<GameUnitManager>(GameUnitManager::UnitList{
        MakeUnit(7701, kOwnPlayer, 100, 3, 5), MakeUnit(8801, kEnemyPlayer, 40, 0, 2)});
    session.selectedUnitId = 7701;
    session.actionMode = 2;
    session.actionItemProto = 310;
    session.hoverCell = CellPoint(4, 9);
    session.routePreviewValid = true;
    // The top bit is set, so a signed 32-bit reading would come out negative. The tests expect
    // 3735928559.
    session.mapCrc = 0xDEADBEEF;
  }

  // The unit is given no cell, which is why the tests read its cell as -1,-1.
  static IntrusivePtr<GameUnit> MakeUnit(int64_t id, int64_t owner, int16_t hp, int8_t move, int8_t common) {
    auto unit = MakeIntrusive<GameUnit>();
    unit->SetUnit(MakeIntrusive<Unit>(id, owner));
    unit->GetState().hitPoints = hp;
    unit->GetState().moveActionPoints = move;
    unit->GetState().commonActionPoints = common;
    return unit;
  }

  // Reads a property that must exist. A refusal fails the test with its reason but does not end
  // it, since ASSERT cannot be used in a function that returns a value; the caller then gets a
  // default TestValue.
  static TestValue Value(const std::string& property, std::optional<int64_t> id = std::nullopt) {
    std::string reason;
    const std::optional<TestValue> value = TestBattleProbe::Read(property, id, reason);
    EXPECT_TRUE(value) << property << ": " << reason;
    return value.value_or(TestValue());
  }

  // The counterpart of Value: the read must fail, and the reason it left behind is the answer.
  static std::string Refusal(const std::string& property, std::optional<int64_t> id = std::nullopt) {
    std::string reason;
    EXPECT_FALSE(TestBattleProbe::Read(property, id, reason)) << property;
    return reason;
  }
};

using TestBattleProbeRead = TestBattleProbeFixture;

TEST_F(TestBattleProbeRead, ReadsTheBattlesValues) {
  GameScreen& screen = Open();
  // Values of the screen, such as rest_ms, are read through the session's gameScreen.
  Session().gameScreen = IntrusivePtr<GameScreen>(&screen);
  screen.restTimeMs = 1199000;
  screen.playerLines = {u"#{!0xFFFFFFFF}Alpha1", u"Enemy9"};
  // Counts from zero, so 1 picks Enemy9 and not Alpha1 as the turn line.
  screen.turnLineIndex = 1;
  screen.messageCount = 3;
  // The screen's ask, which the next input pass applies and clears from the request.
  screen.SetCursor(10);
  // The probe answers whole numbers, rounded to the nearest: -12.4 gives -12 and 30.6 gives 31,
  // where cutting off would give 30.
  BattleMapView::Instance().SetViewOffset(Vector2f(-12.4f, 30.6f));

  struct Row {
    std::string property;
    // The unit's id for the unit properties, an index from zero for player_line and line_markup,
    // empty for the rest.
    std::optional<int64_t> id;
    std::string shown;  // as the driver shows it
  };
  // The player_line row loses the colour markup before the name, while line_markup keeps it. Texts
  // and cells are shown in quotes, numbers and booleans without.
  const std::vector<Row> rows = {
      {"running", {}, "true"},
      {"units", {}, "2"},
      {"unit.cell", 7701, "\"-1,-1\""},
      {"unit.hp", 8801, "40"},
      {"unit.move", 7701, "3"},
      {"unit.common", 8801, "2"},
      {"check_value", {}, "0"},
      {"map_crc", {}, "3735928559"},
      {"selected", {}, "7701"},
      {"mode", {}, "2"},
      {"proto", {}, "310"},
      {"hover", {}, "\"4,9\""},
      {"turn", {}, "77"},
      {"route_valid", {}, "true"},
      {"cursor", {}, "10"},
      {"view_offset", {}, "\"-12,31\""},
      {"queue", {}, "0"},
      {"rest_ms", {}, "1199000"},
      {"turn_line", {}, "\"Enemy9\""},
      {"player_line", 0, "\"Alpha1\""},
      {"line_markup", 0, "\"#{!0xFFFFFFFF}Alpha1\""},
      {"messages", {}, "3"},
  };
  for (const Row& row : rows)
    EXPECT_EQ(TestProbe::Show(Value(row.property, row.id)), row.shown) << row.property;
  Session().gameScreen = nullptr;
}

TEST_F(TestBattleProbeRead, RefusesWhatIsNotThere) {
  EXPECT_EQ(Refusal("unit.cell", 5), "no unit 5");
  EXPECT_EQ(Refusal("trap.cell", 12), "no trap 12");
  EXPECT_EQ(Refusal("item.state", 3), "no map item 3");
  // No battle screen is open yet, so a value that belongs to the screen is refused even though the
  // battle runs.
  EXPECT_EQ(Refusal("rest_ms"), "no battle screen");
  GameScreen& screen = Open();
  Session().gameScreen = IntrusivePtr<GameScreen>(&screen);
  // The screen is there but has no lines, so index 0 is already out of range.
  EXPECT_EQ(Refusal("player_line", 0), "no player line 0");
  EXPECT_EQ(Refusal("line_markup", 0), "no player line 0");
  // No turn line yet: empty.
  EXPECT_EQ(TestProbe::Show(Value("turn_line")), "\"\"");
  Session().gameScreen = nullptr;

  // Once the battle is over, running still answers, with false, while units is refused.
  Session().battleRunning = false;
  EXPECT_EQ(TestProbe::Show(Value("running")), "false");
  EXPECT_EQ(Refusal("units"), "no battle runs");
}

TEST_F(TestBattleProbeRead, AHintLaidOutAsANodeReadsAsItsText) {
  GameScreen& screen = Open();
  Session().gameScreen = IntrusivePtr<GameScreen>(&screen);
  screen.SetScreenHint(u"#{!0xFFFF0000}Take cover", 0);
  EXPECT_EQ(TestProbe::Show(Value("hint")), "\"Take cover\"");

  // The node built below carries no text, so the probe takes the text kept in the session. The
  // markup goes, and the line break is shown as an escape in the quoted answer.
  Session().cursorHintNodeText = u"#{!0xFFFFFFFF}Fox\nDamage: 10-14";
  screen.SetScreenHintNode(MakeIntrusive<SceneNode>());
  EXPECT_EQ(TestProbe::Show(Value("hint")), "\"Fox\\nDamage: 10-14\"");

  // A plain hint replaces the node; the node's old text is not read any more.
  screen.SetScreenHint(u"Door", 0);
  EXPECT_EQ(TestProbe::Show(Value("hint")), "\"Door\"");
  Session().gameScreen = nullptr;
}

using TestBattleProbePoint = TestBattleProbeFixture;

TEST_F(TestBattleProbePoint, MapAndMiniMapCellsLandInTheirCells) {
  GameScreen& screen = Open();
  using P = TestBattlePoint;
  struct Row {
    // Added to map cells only: mini-map cell 10,10 lands on (-319, -179) both with the offset (0,
    // 0) and with (100, 50).
    Vector2f viewOffset;
    TestBattlePoint cell;
    Vector2i point;  // screen-centred
  };
  // Map cells: ((x − 20 + y − 10 + 1) · 30, (y − 10 − x + 20) · 15) plus the view offset. Mini-map cells:
  // the nearest pixel whose read-back is the cell, by MinimapPointToCell's own table around (−300, −200).
  const std::vector<Row> rows = {
      {{0, 0}, {P::Kind::Cell, 20, 10}, {30, 0}},
      {{870, -150}, {P::Kind::Cell, 0, 0}, {0, 0}},
      {{-870, 150}, {P::Kind::Cell, 39, 19}, {0, 0}},
      {{100, 50}, {P::Kind::Cell, 20, 10}, {130, 50}},
      {{0, 0}, {P::Kind::Minimap, 20, 10}, {-298, -200}},
      {{0, 0}, {P::Kind::Minimap, 10, 10}, {-319, -179}},
      {{100, 50}, {P::Kind::Minimap, 10, 10}, {-319, -179}},
  };
  for (const Row& row : rows) {
    // Moves the view at once, without a scroll. Cell 0,0 works out to (-870, 150) before the
    // offset, so (870, -150) brings it to the middle; cell 39,19 needs the opposite.
    ASSERT_TRUE(BattleMapView::Instance().CenterOnCell(row.viewOffset, false));
    std::string reason;
    const std::optional<Vector2i> point = TestBattleProbe::PointOf(screen, row.cell, reason);
    ASSERT_TRUE(point) << row.cell.x << "," << row.cell.y << ": " << reason;
    EXPECT_EQ(point->x, row.point.x) << row.cell.x << "," << row.cell.y;
    EXPECT_EQ(point->y, row.point.y) << row.cell.x << "," << row.cell.y;
  }
}

TEST_F(TestBattleProbePoint, AMapCellWaitsUntilTheViewStopsScrolling) {
  GameScreen& screen = Open();
  BattleMapView& view = BattleMapView::Instance();
  const TestBattlePoint cell{TestBattlePoint::Kind::Cell, 20, 10};
  const TestBattlePoint minimap{TestBattlePoint::Kind::Minimap, 10, 10};
  // The view moves from (0, 0) towards (100, 50): the point of cell (20, 10) would land on another cell
  // once the pointer arrives.
  ASSERT_TRUE(view.CenterOnCell(Vector2f(0.0f, 0.0f), false));
  // With true the view scrolls to its target instead of jumping, so right after this call it has
  // not arrived.
  ASSERT_TRUE(view.CenterOnCell(Vector2f(100.0f, 50.0f), true));
  std::string reason;
  EXPECT_FALSE(TestBattleProbe::PointOf(screen, cell, reason));
  EXPECT_EQ(reason, "the map view is scrolling");
  // The mini map does not move with the view.
  std::optional<Vector2i> point = TestBattleProbe::PointOf(screen, minimap, reason);
  ASSERT_TRUE(point) << reason;
  EXPECT_EQ(*point, Vector2i(-319, -179));
  // The same refusal must come through the driver's own search, so that a script step cannot press
  // a cell that is still moving.
  TestTarget target;
  target.screen = "GameScreen";
  target.battlePoint = cell;
  EXPECT_FALSE(TestProbe::Find(target, reason));
  EXPECT_EQ(reason, "the map view is scrolling");

  // Within 3 units of the target the view stands still.
  view.SetViewOffset(Vector2f(98.0f, 48.0f));
  // The point follows from where the view stands, not from its target: 30 + 98 = 128 and 0 + 48 =
  // 48.
  point = TestBattleProbe::PointOf(screen, cell, reason);
  ASSERT_TRUE(point) << reason;
  EXPECT_EQ(*point, Vector2i(128, 48));
  // Now 4 units short in x. The 2 units left in y do not make up for it, so the view counts as
  // scrolling.
  view.SetViewOffset(Vector2f(96.0f, 48.0f));
  EXPECT_FALSE(TestBattleProbe::PointOf(screen, cell, reason));
}

TEST_F(TestBattleProbePoint, OffTheMapOrOffTheBattleScreenIsRefused) {
  GameScreen& screen = Open();
  ASSERT_TRUE(BattleMapView::Instance().CenterOnCell(Vector2f(0.0f, 0.0f), false));
  using P = TestBattlePoint;
  std::string reason;
  // Cells count from zero, so x 40 is the first past a map 40 wide, and y 20 in the next check the
  // first past its 20 rows.
  EXPECT_FALSE(TestBattleProbe::PointOf(screen, {P::Kind::Cell, 40, 0}, reason));
  EXPECT_EQ(reason, "@cell:40,0 is off the 40,20 map");
  EXPECT_FALSE(TestBattleProbe::PointOf(screen, {P::Kind::Minimap, 3, 20}, reason));
  EXPECT_EQ(reason, "@minimap:3,20 is off the 40,20 map");
  // On the map but past the scroll box (±376, ±282 on 800 × 600): at (-870, 150), (870, -150) and (-270,
  // 300).
  for (const TestBattlePoint cell :
       {TestBattlePoint{P::Kind::Cell, 0, 0}, TestBattlePoint{P::Kind::Cell, 39, 19},
        TestBattlePoint{P::Kind::Cell, 5, 15}}) {
    // Cell 5,15 fails by its height alone: -270 lies within 376, but 300 is more than 282.
    EXPECT_FALSE(TestBattleProbe::PointOf(screen, cell, reason)) << cell.x << "," << cell.y;
    EXPECT_EQ(reason, "@cell:" + std::to_string(cell.x) + "," + std::to_string(cell.y) +
                          " lies outside the view's scroll box");
  }

  auto other = MakeIntrusive<TestScreen>();
  other->SetName("LobbyScreen");
  EXPECT_FALSE(TestBattleProbe::PointOf(*other, {P::Kind::Cell, 1, 1}, reason));
  EXPECT_EQ(reason, "LobbyScreen is not the battle screen");
  Session().battleRunning = false;
  // With the view at (0, 0), cell 1,1 lies at (-810, 150), outside the scroll box. The reason
  // names the missing battle instead, so that check comes first.
  EXPECT_FALSE(TestBattleProbe::PointOf(screen, {P::Kind::Cell, 1, 1}, reason));
  EXPECT_EQ(reason, "no battle runs");
}

TEST_F(TestBattleProbePoint, TheDriverFindsTheCellAndWaitsUntilNothingElseTakesThePoint) {
  GameScreen& screen = Open();
  // The screen's first input pass may start an edge scroll; the view stands still at (0, 0) here.
  ASSERT_TRUE(BattleMapView::Instance().CenterOnCell(Vector2f(0.0f, 0.0f), false));
  TestTarget target;
  target.screen = "GameScreen";
  target.battlePoint = TestBattlePoint{TestBattlePoint::Kind::Cell, 20, 10};
  std::string reason;
  std::optional<TestProbe::Found> found = TestProbe::Find(target, reason);
  ASSERT_TRUE(found) << reason;
  EXPECT_EQ(found->point.x, 30);
  EXPECT_EQ(found->point.y, 0);
  EXPECT_TRUE(found->battlePoint);
  EXPECT_TRUE(found->onMap);
  EXPECT_TRUE(TestProbe::CanPress(*found, reason)) << reason;

  // The offset is added to the cell's own point, 0 - 10 = -10 in y, and shifted records that the
  // point was moved.
  target.offset = TestOffset{0, -10};
  found = TestProbe::Find(target, reason);
  ASSERT_TRUE(found) << reason;
  EXPECT_EQ(found->point.y, -10);
  EXPECT_TRUE(found->shifted);

  // A screen above with a component that takes the pointer there.
  auto cover = MakeIntrusive<TestScreen>();
  // The blocker is large enough to take in the point (30, -10) found above.
  ASSERT_TRUE(cover->LoadText(
      "<screen><name>cover</name><rootcomponent><name>root</name><event><name>create</name><node/></event>"
      "<component><name>blocker</name><width>200</width><height>200</height><cursor>1</cursor>"
      "<event><name>create</name><node><mesh width=\"200\" height=\"200\"/></node></event></component>"
      "</rootcomponent></screen>"));
  GUIManager::Instance().PushScreen(cover, 0, true);
  script->Idle();
  // The point was found before the cover came. CanPress judges the screens as they are now, so an
  // earlier find can be refused later.
  EXPECT_FALSE(TestProbe::CanPress(*found, reason));
  EXPECT_EQ(reason, "GameScreen takes no input");
  // Taking input below the top, the battle screen still waits for the component above.
  screen.SetInputMode(qlx::Screen::kInputBelowTop);
  EXPECT_FALSE(TestProbe::CanPress(*found, reason));
  EXPECT_EQ(reason, "covered by cover/blocker");
}

using TestBattleProbeDump = TestBattleProbeFixture;

TEST_F(TestBattleProbeDump, TheBattleObjectComesOnlyDuringABattle) {
  JsonWriter out;
  // WriteDump adds a member to an object that is already open, so the caller has to begin and end
  // that object.
  out.BeginObject();
  TestBattleProbe::WriteDump(out);
  out.EndObject();
  const std::optional<JsonValue> dump = JsonValue::Parse(out.Text());
  ASSERT_TRUE(dump) << out.Text();
  const JsonValue& battle = (*dump)["battle"];
  EXPECT_TRUE(battle["running"].AsBool());
  // Stops the test on a wrong count, since the lines below index into the list, which keeps the
  // order given in the fixture.
  ASSERT_EQ(battle["units"].Items().size(), 2u);
  EXPECT_EQ(battle["units"].Items()[0]["id"].AsInt(), 7701);
  EXPECT_EQ(battle["units"].Items()[0]["cell"].AsString(), "-1,-1");
  EXPECT_EQ(battle["units"].Items()[1]["hp"].AsInt(), 40);
  EXPECT_EQ(battle["selected"].AsInt(), 7701);
  EXPECT_EQ(battle["hover"].AsString(), "4,9");
  EXPECT_EQ(battle["map_crc"].AsInt(), 3735928559);

  Session().battleRunning = false;
  JsonWriter none;
  none.BeginObject();
  TestBattleProbe::WriteDump(none);
  none.EndObject();
  // Without a battle nothing is added, not even an empty battle member.
  EXPECT_EQ(none.Text(), "{}");
}

}  // namespace
}  // namespace qlx::test::test_battle_probe_test
