/*
 * Drives battle scripts from XML text to their effects on a small map. A script is parsed, copied
 * as a battle would copy it, bound by Init to the fixture's units and map, and then evaluated by
 * Update as the test clock moves on. Three records show what happened: the trigger names passed to
 * the callback, the calls on the recording view and the problems in the log. Init has to come
 * before Update, and an evaluation is due only after 1700 ms and then every 200 ms, so the clock
 * steps in the tests are exact.
 */
#include "game/battle/GameScript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/xml/XMLLoader.h"
#include "game/battle/ChangeStateObj.h"
#include "game/battle/GameUnit.h"
#include "game/battle/GameUnitManager.h"
#include "game/battle/Map.h"
#include "game/battle/MapItem.h"
#include "game/battle/MapSetting.h"
#include "game/battle/ScriptAction.h"
#include "game/battle/ScriptBind.h"
#include "game/battle/ScriptCondition.h"
#include "game/battle/ScriptTrigger.h"
#include "game/model/Unit.h"
#include "tests/game/battle/BattleMapFixture.h"
#include "tests/support/ReadFileText.h"
#include "tests/support/XmlText.h"
#include "tests/support/battle/RecordingBattleView.h"

namespace qlx::test {
namespace {

using Strings = std::vector<std::string>;
using Cells = std::vector<CellPoint>;

// Scripts over a hand-drawn 20 × 20 map: a door at (5, 5), chests at (7, 7) and (11, 2), a barrel at
// (9, 9), a wall at (3, 3); unit 1 at (2, 2) and unit 2 at (7, 7), on the chest.
class GameScriptFixture : public BattleMapFixture {
 protected:
  // The base fixture goes first because the prototypes and the log come from it. The units must
  // exist before the manager that is built over them, and both the manager and the map must be
  // ready before a test calls Running.
  void SetUp() override {
    BattleMapFixture::SetUp();
    view = RecordingBattleView::Install(20, 20);
    // The drawing is indexed by row and then column, so the chest at cell (11, 2) is written as
    // rows[2][11].
    std::vector<std::string> rows(20, std::string(20, '.'));
    rows[5][5] = 'D';
    rows[7][7] = 'C';
    rows[2][11] = 'C';
    rows[9][9] = 'B';
    rows[3][3] = '#';
    map = MakeIntrusive<Map>(20, 20);
    map->GetGround().Fill(0);
    for (int16_t y = 0; y < 20; ++y) {
      for (int16_t x = 0; x < 20; ++x) {
        const std::string name = NameOf(rows[y][x]);
        if (!name.empty()) map->AddItem(MakeIntrusive<MapItem>(CellPoint(x, y), Proto(name)), 0);
      }
    }
    units = {Member(1, CellPoint(2, 2)), Member(2, CellPoint(7, 7))};
    unitManager = MakeIntrusive<GameUnitManager>(units);
  }
  // The registry is shared by the whole process, so the view is taken out before the base fixture
  // is torn down and no later test draws into it.
  void TearDown() override {
    BattleViewRegistry::Set(nullptr);
    BattleMapFixture::TearDown();
  }

  // A unit of team 1 with 50 hit points, standing on the cell. Tests that need it to leave play
  // call PlayLeaveEffects, and those that need it elsewhere call MoveTo.
  static IntrusivePtr<GameUnit> Member(int64_t unitId, CellPoint cell) {
    auto unit = MakeIntrusive<GameUnit>();
    unit->SetUnit(MakeIntrusive<Unit>(unitId, 100));
    unit->SetTeam(1);
    unit->GetStats().parameters[2] = 100.0f;
    unit->GetState().hitPoints = 50;
    unit->MoveTo(cell, 0);
    return unit;
  }

  // Gives the document node, whose child is the root element; the MapSetting tests build from this
  // node, not from the root.
  static IntrusivePtr<XMLElement> ParseDocument(std::string_view xml) { return DocumentOfText(xml); }

  // The local handle keeps the element alive while the constructor reads it. The element may go
  // when this returns, so the script must have taken what it needs by then.
  static IntrusivePtr<GameScript> ScriptOf(std::string_view xml) {
    const IntrusivePtr<XMLElement> element = Parse(xml);
    return MakeIntrusive<GameScript>(element.get());
  }

  // The battle's copy of the parsed script, initialised over the fixture's units and map.
  IntrusivePtr<GameScript> Running(std::string_view xml) {
    // The parsed script is a temporary that is gone after this statement, so the copy has to own
    // or share everything it uses later.
    auto script = MakeIntrusive<GameScript>(*ScriptOf(xml));
    script->Init(unitManager, map);
    // One name is added per firing, in firing order, so repeated names in the list count repeated
    // firings. A test that needs another reaction replaces the callback.
    script->SetCallback([this](GameScript&, const std::string& name) { fired.push_back(name); });
    return script;
  }

  // Moves the clock on and runs one update.
  void Step(IntrusivePtr<GameScript>& script, int64_t ms) {
    AdvanceTime(ms);
    script->Update();
  }

  // Keeps the installed view within reach of the tests, which clear its calls before the step they
  // check.
  std::shared_ptr<RecordingBattleView> view;
  IntrusivePtr<Map> map;
  // The tests move these same units after Init, which is how they see whether a bind follows its
  // unit or remembers a cell.
  GameUnitManager::UnitList units;
  IntrusivePtr<GameUnitManager> unitManager;
  Strings fired;
};

using GameScriptParseTest = GameScriptFixture;
using GameScriptInitTest = GameScriptFixture;
using GameScriptUpdateTest = GameScriptFixture;
using GameScriptRunActionTest = GameScriptFixture;

// A missing second corner is filled from the first, one coordinate at a time: bind b gives only
// x2, so its second corner is (9, 7). Bind c names x2 before x and must end the same, so reading x
// may not overwrite an x2 that was already given.
TEST_F(GameScriptParseTest, BindCorners) {
  auto script = ScriptOf(
      "<script><name>s</name>"
      "<bind><name>a</name><x>5</x><y>7</y></bind>"
      "<bind><name>b</name><x>5</x><y>7</y><x2>9</x2></bind>"
      "<bind><name>c</name><x2>9</x2><x>5</x><y>7</y></bind>"
      "</script>");
  EXPECT_EQ(script->GetName(), "s");
  ASSERT_EQ(script->GetBinds().size(), 3u);
  const auto& binds = script->GetBinds();
  EXPECT_EQ((Cells{binds.at("a")->cell, binds.at("a")->cell2}), (Cells{CellPoint(5, 7), CellPoint(5, 7)}));
  EXPECT_EQ((Cells{binds.at("b")->cell, binds.at("b")->cell2}), (Cells{CellPoint(5, 7), CellPoint(9, 7)}));
  EXPECT_EQ((Cells{binds.at("c")->cell, binds.at("c")->cell2}), (Cells{CellPoint(5, 7), CellPoint(9, 7)}));
  // Parsing alone leaves the kind at -1; Init sets it once units and map are known.
  EXPECT_EQ(binds.at("a")->kind, -1);
  EXPECT_TRUE(Problems().empty());
}

TEST_F(GameScriptParseTest, RepeatedBindNameReplacesTheEarlierOne) {
  auto script = ScriptOf(
      "<script><bind><name>a</name><x>1</x><y>1</y></bind><bind><name>a</name><x>2</x><y>3</y></bind></"
      "script>");
  ASSERT_EQ(script->GetBinds().size(), 1u);
  EXPECT_EQ(script->GetBinds().at("a")->cell, CellPoint(2, 3));
}

// Words are matched without regard to case, and a number other than 1 is not taken as true: "2"
// leaves the trigger disabled. Without the element a trigger starts enabled.
TEST_F(GameScriptParseTest, EnabledValues) {
  struct Case {
    const char* text;
    bool enabled;
  };
  for (const Case c : {Case{"YES", true}, Case{"on", true}, Case{"0", false}, Case{"2", false}}) {
    auto script = ScriptOf(std::string("<script><trigger><name>t</name><enabled>") + c.text +
                           "</enabled></trigger></script>");
    ASSERT_EQ(script->GetTriggers().size(), 1u) << c.text;
    EXPECT_EQ(script->GetTriggers()[0]->enabled, c.enabled) << c.text;
  }
  auto plain = ScriptOf("<script><trigger><name>t</name></trigger></script>");
  EXPECT_TRUE(plain->GetTriggers()[0]->enabled);
}

// The last action element wins, even after an unknown tag. A condition takes its kind from
// in_place or is_alive, while has_state only sets the value: is_alive 1 followed by has_state 3
// gives kind 1 with value 3. The condition that has only an unknown tag is dropped, so three of
// the four remain, and nothing is logged for it or for the extra tag.
TEST_F(GameScriptParseTest, TriggerActionAndConditionKinds) {
  auto script = ScriptOf(
      "<script><trigger><name>t</name><action>first</action>"
      "<condition><object>u</object><is_alive>1</is_alive><has_state>3</has_state></condition>"
      "<condition><object>u</object><in_place>zone</in_place></condition>"
      "<condition><object>u</object><has_state>2</has_state><in_place>zone</in_place></condition>"
      "<condition><object>u</object><colour>red</colour></condition>"
      "<extra>skipped</extra>"
      "<action>last</action></trigger></script>");
  ASSERT_EQ(script->GetTriggers().size(), 1u);
  const ScriptTrigger& trigger = *script->GetTriggers()[0];
  EXPECT_EQ(trigger.action, "last");
  ASSERT_EQ(trigger.conditions.size(), 3u);
  struct Expected {
    int32_t kind;
    int32_t value;
    std::string place;
  };
  // A value of -1 means that the condition named no state; the third row keeps its state 2 beside
  // the place.
  const Expected expected[] = {{1, 3, ""}, {2, -1, "zone"}, {2, 2, "zone"}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(trigger.conditions[i]->object, "u");
    EXPECT_EQ(trigger.conditions[i]->kind, expected[i].kind) << i;
    EXPECT_EQ(trigger.conditions[i]->value, expected[i].value) << i;
    EXPECT_EQ(trigger.conditions[i]->place, expected[i].place) << i;
  }
  EXPECT_TRUE(Problems().empty());
}

// Each file brings out one problem, at parsing, at Init or at the first evaluation. The whole path
// runs for each of them, so the test also fails when a later stage repeats a warning of an earlier
// one.
TEST_F(GameScriptParseTest, EachWarningOnce) {
  struct Case {
    const char* file;
    const char* warning;
  };
  const Case cases[] = {
      {"bad-script-tag.xml", "Invalid Script Tag: variable"},
      {"bad-bind-tag.xml", "Invalid ScriptBind Tag: z"},
      {"bad-action-tag.xml", "Invalid ScriptAction Tag: run"},
      {"empty-script.xml", "Invalid or empty GameScript found"},
      {"empty-bind.xml", "Invalid or empty ScriptBind found"},
      {"empty-trigger.xml", "Invalid or empty ScriptTrigger found"},
      {"empty-condition.xml", "Invalid or empty ScriptCondition found"},
      {"empty-action.xml", "Invalid or empty ScriptAction found"},
      {"empty-changestate.xml", "Invalid or empty ChangeStateObject found"},
      {"unresolved-bind.xml", "Bind initialization failed for object: nothing"},
      {"missing-bind.xml", "Script Bind object not found: ghost"},
      {"missing-trigger.xml", "Script Trigger object not found: nope"},
      {"missing-action.xml", "Script Action object not found: nope"},
      {"missing-changestate-bind.xml", "Invalid ScriptBinded name: x"},
  };
  for (const Case& c : cases) {
    // The log lasts for the whole test, so it is emptied for each file; otherwise the exact
    // comparison below would see the warnings of the files before.
    log->lines.clear();
    const std::string text = ReadFileText(std::string("tests/game/battle/fixtures/scripts/") + c.file);
    ASSERT_FALSE(text.empty()) << c.file;
    auto parsed = ScriptOf(text);
    // Initialised and evaluated once.
    auto script = MakeIntrusive<GameScript>(*parsed);
    script->Init(unitManager, map);
    // Makes the first evaluation due, without which the warnings for missing binds and actions
    // would not appear.
    AdvanceTime(1700);
    script->Update();
    EXPECT_EQ(Problems(), (Strings{c.warning})) << c.file;
  }
}

// Binds, triggers, conditions and actions are new objects in the copy, since a battle changes
// them. The state changes inside an action are the same objects in both scripts, so a write to one
// of them through the copy would show in the parsed script too.
TEST_F(GameScriptParseTest, CopyIsIndependentButSharesStateChanges) {
  auto parsed = ScriptOf(
      "<script><name>s</name><bind><name>b</name><x>1</x><y>1</y></bind>"
      "<trigger><name>t</name><condition><object>b</object><is_alive>1</is_alive></condition></trigger>"
      "<action><name>a</name><trigger_disable>t</trigger_disable>"
      "<changestate><object>b</object><enable>0</enable></changestate></action></script>");
  auto copy = MakeIntrusive<GameScript>(*parsed);
  EXPECT_EQ(copy->GetName(), "s");
  ASSERT_EQ(copy->GetTriggers().size(), 1u);
  ASSERT_EQ(copy->GetActions().size(), 1u);
  EXPECT_NE(copy->GetBinds().at("b"), parsed->GetBinds().at("b"));
  EXPECT_NE(copy->GetTriggers()[0], parsed->GetTriggers()[0]);
  EXPECT_NE(copy->GetTriggers()[0]->conditions[0], parsed->GetTriggers()[0]->conditions[0]);
  EXPECT_NE(copy->GetActions()[0], parsed->GetActions()[0]);
  EXPECT_EQ(copy->GetActions()[0]->changes[0], parsed->GetActions()[0]->changes[0]);
  // The action must find trigger t in the copy, not in the script it was copied from: the copy's
  // trigger ends disabled and the parsed one stays enabled.
  copy->RunAction("a");
  copy->GetBinds().at("b")->cell = CellPoint(4, 4);
  copy->GetTriggers()[0]->conditions[0]->value = 0;
  copy->GetActions()[0]->enable.push_back("t");
  EXPECT_FALSE(copy->GetTriggers()[0]->enabled);
  EXPECT_TRUE(parsed->GetTriggers()[0]->enabled);
  EXPECT_EQ(parsed->GetBinds().at("b")->cell, CellPoint(1, 1));
  EXPECT_EQ(parsed->GetTriggers()[0]->conditions[0]->value, 1);
  EXPECT_TRUE(parsed->GetActions()[0]->enable.empty());
}

// A setting has no script both when the element is absent and when it is empty, but only the empty
// one is logged.
TEST_F(GameScriptParseTest, SettingsAnswerTheirScript) {
  const IntrusivePtr<XMLElement> without = ParseDocument("<mapsetting><id>9</id></mapsetting>");
  EXPECT_EQ(MakeIntrusive<MapSetting>(without.get())->GetScript(), nullptr);
  const IntrusivePtr<XMLElement> empty = ParseDocument("<mapsetting><id>9</id><script/></mapsetting>");
  EXPECT_EQ(MakeIntrusive<MapSetting>(empty.get())->GetScript(), nullptr);
  EXPECT_EQ(Problems(), (Strings{"Invalid or empty GameScript found"}));
  const IntrusivePtr<XMLElement> with = ParseDocument(
      "<mapsetting><id>9</id><script><name>n</name><bind><name>g</name><x>1</x><y>2</y></bind></script>"
      "</mapsetting>");
  const auto setting = MakeIntrusive<MapSetting>(with.get());
  ASSERT_NE(setting->GetScript(), nullptr);
  EXPECT_EQ(setting->GetScript()->GetName(), "n");
  EXPECT_EQ(setting->GetScript()->GetBinds().size(), 1u);
}

// A single cell is matched to what stands on it, and a unit goes before an item: "onchest" at (7,
// 7) becomes kind 4 with unit 2, though a chest is there too. Two different corners make a zone,
// kind 6. A wall is no valid target, and a cell off the map is refused in the same way.
TEST_F(GameScriptInitTest, KindsOfBinds) {
  auto script = Running(
      "<script>"
      "<bind><name>unit</name><x>2</x><y>2</y></bind>"
      "<bind><name>door</name><x>5</x><y>5</y></bind>"
      "<bind><name>chest</name><x>11</x><y>2</y></bind>"
      "<bind><name>barrel</name><x>9</x><y>9</y></bind>"
      "<bind><name>zone</name><x>8</x><y>8</y><x2>12</x2><y2>12</y2></bind>"
      "<bind><name>onchest</name><x>7</x><y>7</y></bind>"
      "<bind><name>wall</name><x>3</x><y>3</y></bind>"
      "<bind><name>far</name><x>-5</x><y>70000</y></bind>"
      "</script>");
  const auto& binds = script->GetBinds();
  struct Case {
    const char* name;
    int32_t kind;
    int64_t unitId;
  };
  const Case cases[] = {{"unit", 4, 1}, {"door", 1, 0},    {"chest", 2, 0}, {"barrel", 5, 0},
                        {"zone", 6, 0}, {"onchest", 4, 2}, {"wall", -1, 0}, {"far", -1, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(binds.at(c.name)->kind, c.kind) << c.name;
    EXPECT_EQ(binds.at(c.name)->unitId, c.unitId) << c.name;
  }
  // Name order: "far" before "wall".
  EXPECT_EQ(Problems(), (Strings{"Bind initialization failed for object: far",
                                 "Bind initialization failed for object: wall"}));
  // Binds that fail do not stop Init; the script runs with the others.
  EXPECT_TRUE(script->IsInitialized());
}

// The cell of a zone is its middle, with halves rounded down: corners (8, 8) and (11, 9) give 19 /
// 2 = 9 and 17 / 2 = 8. Units and items are looked up at the time of the call, so the answer
// follows a move and becomes (-1, -1) when the target is gone.
TEST_F(GameScriptInitTest, BindCells) {
  auto script = Running(
      "<script>"
      "<bind><name>unit</name><x>2</x><y>2</y></bind>"
      "<bind><name>door</name><x>5</x><y>5</y></bind>"
      "<bind><name>zone</name><x>8</x><y>8</y><x2>12</x2><y2>12</y2></bind>"
      "<bind><name>odd</name><x>8</x><y>8</y><x2>11</x2><y2>9</y2></bind>"
      "<bind><name>wall</name><x>3</x><y>3</y></bind>"
      "</script>");
  // Drops the warning that Init logged for the wall, so that the checks below see only what
  // GetBindCell logs.
  log->lines.clear();
  EXPECT_EQ(script->GetBindCell("unit"), CellPoint(2, 2));
  EXPECT_EQ(script->GetBindCell("door"), CellPoint(5, 5));
  EXPECT_EQ(script->GetBindCell("zone"), CellPoint(10, 10));
  EXPECT_EQ(script->GetBindCell("odd"), CellPoint(9, 8));
  // A bind that exists but failed at Init answers (-1, -1) silently; only an unknown name is
  // logged.
  EXPECT_EQ(script->GetBindCell("wall"), CellPoint(-1, -1));
  EXPECT_TRUE(Problems().empty());
  EXPECT_EQ(script->GetBindCell("none"), CellPoint(-1, -1));
  EXPECT_EQ(Problems(), (Strings{"Script Bind object not found: none"}));
  // The unit moves after Init, so a cell remembered from then would still say (2, 2).
  units[0]->MoveTo(CellPoint(4, 6), 0);
  EXPECT_EQ(script->GetBindCell("unit"), CellPoint(4, 6));
  map->RemoveItem(map->GetItemAt(CellPoint(5, 5), 1, false));
  EXPECT_EQ(script->GetBindCell("door"), CellPoint(-1, -1));
  AdvanceTime(10);
  units[0]->PlayLeaveEffects();
  EXPECT_EQ(script->GetBindCell("unit"), CellPoint(-1, -1));
}

// A trigger without conditions holds at every evaluation, so the number of firings equals the
// number of evaluations.
constexpr std::string_view kAlways = "<script><trigger><name>t</name></trigger></script>";

// Pins both limits to the millisecond: nothing at 1699, the first firing at 1700, nothing at 1899
// and the second at 1900. The five steps of 200 then bring the count from 2 to 7.
TEST_F(GameScriptUpdateTest, FirstEvaluationAfterSeventeenHundredThenEveryTwoHundred) {
  auto script = Running(kAlways);
  Step(script, 1699);
  EXPECT_TRUE(fired.empty());
  Step(script, 1);
  EXPECT_EQ(fired, (Strings{"t"}));
  Step(script, 199);
  EXPECT_EQ(fired.size(), 1u);
  Step(script, 1);
  EXPECT_EQ(fired.size(), 2u);
  // A second update at the same instant must not evaluate again.
  Step(script, 0);
  EXPECT_EQ(fired.size(), 2u);
  for (int i = 0; i < 5; ++i) Step(script, 200);
  EXPECT_EQ(fired.size(), 7u);
  EXPECT_TRUE(script->GetTriggers()[0]->fired);
}

// Waiting 5000 ms is well past the first evaluation, so the silence comes from the missing Init in
// the first half and from the disabled trigger in the second.
TEST_F(GameScriptUpdateTest, NothingBeforeInitOrWhenDisabled) {
  auto script = MakeIntrusive<GameScript>(*ScriptOf(kAlways));
  script->SetCallback([this](GameScript&, const std::string& name) { fired.push_back(name); });
  Step(script, 5000);
  EXPECT_TRUE(fired.empty());
  auto disabled = Running("<script><trigger><name>t</name><enabled>false</enabled></trigger></script>");
  Step(disabled, 5000);
  EXPECT_TRUE(fired.empty());
}

// A condition whose object is not among the binds counts as met, so the trigger fires. The warning
// is not held back here: two evaluations log it twice, unlike missing trigger and action names,
// which are logged once per script.
TEST_F(GameScriptUpdateTest, MissingBindFiresWithItsWarningEachTime) {
  auto script = Running(
      "<script><trigger><name>t</name><condition><object>ghost</object><is_alive>1</is_alive></condition>"
      "</trigger></script>");
  Step(script, 1700);
  Step(script, 200);
  EXPECT_EQ(fired, (Strings{"t", "t"}));
  EXPECT_EQ(Problems(),
            (Strings{"Script Bind object not found: ghost", "Script Bind object not found: ghost"}));
}

// The two triggers ask opposite things of one unit, so each evaluation fires exactly one of them:
// "here" while it is in play, "gone" after it has left.
TEST_F(GameScriptUpdateTest, IsAliveZeroHoldsOnceTheUnitLeftPlay) {
  auto script = Running(
      "<script><bind><name>u</name><x>2</x><y>2</y></bind>"
      "<trigger><name>gone</name><condition><object>u</object><is_alive>0</is_alive></condition></trigger>"
      "<trigger><name>here</name><condition><object>u</object><is_alive>1</is_alive></condition></trigger>"
      "</script>");
  Step(script, 1700);
  EXPECT_EQ(fired, (Strings{"here"}));
  units[0]->PlayLeaveEffects();
  Step(script, 200);
  EXPECT_EQ(fired, (Strings{"here", "gone"}));
}

TEST_F(GameScriptUpdateTest, InPlaceBordersIncluded) {
  auto script = Running(
      "<script><bind><name>u</name><x>2</x><y>2</y></bind>"
      "<bind><name>zone</name><x>8</x><y>8</y><x2>12</x2><y2>12</y2></bind>"
      "<trigger><name>in</name><condition><object>u</object><in_place>zone</in_place></condition></trigger>"
      "</script>");
  struct Case {
    CellPoint cell;
    bool inside;
  };
  const Case cases[] = {{CellPoint(7, 8), false},   {CellPoint(8, 8), true},   {CellPoint(12, 12), true},
                        {CellPoint(13, 12), false}, {CellPoint(10, 7), false}, {CellPoint(10, 13), false},
                        {CellPoint(8, 12), true},   {CellPoint(12, 8), true},  {CellPoint(10, 10), true},
                        {CellPoint(7, 7), false}};
  // With the first step of 200 in the loop this makes 1700, the first evaluation. Each later step
  // then brings exactly one more, so every case is judged once.
  AdvanceTime(1500);
  for (const Case& c : cases) {
    // Emptied for each case, so the size below is 1 or 0 for this cell alone.
    fired.clear();
    units[0]->MoveTo(c.cell, 0);
    Step(script, 200);
    EXPECT_EQ(fired.size(), c.inside ? 1u : 0u) << c.cell.x << "," << c.cell.y;
  }
}

// The opposite of a missing object: when the place is unknown the condition fails, so the trigger
// stays silent and the name is logged.
TEST_F(GameScriptUpdateTest, ConditionWithMissingPlace) {
  auto script = Running(
      "<script><bind><name>u</name><x>2</x><y>2</y></bind>"
      "<trigger><name>in</name><condition><object>u</object><in_place>nowhere</in_place></condition></"
      "trigger>"
      "</script>");
  Step(script, 1700);
  EXPECT_TRUE(fired.empty());
  EXPECT_EQ(Problems(), (Strings{"Script Bind object not found: nowhere"}));
}

// The action switches its own trigger off before the callback is called, yet this firing is still
// reported. The three later steps are long enough for an evaluation and add nothing.
TEST_F(GameScriptUpdateTest, SelfDisablingTriggerFiresOnce) {
  auto script = Running(
      "<script><trigger><name>t</name><action>off</action></trigger>"
      "<action><name>off</name><trigger_disable>t</trigger_disable></action></script>");
  for (int i = 0; i < 4; ++i) Step(script, 1700);
  EXPECT_EQ(fired, (Strings{"t"}));
  EXPECT_FALSE(script->GetTriggers()[0]->enabled);
}

// The action of a trigger runs before its callback, and both are done before the next trigger
// starts. Running all the actions first would put the two highlights next to each other in the
// list.
TEST_F(GameScriptUpdateTest, ActionThenCallbackTriggerByTrigger) {
  auto script = Running(
      "<script><bind><name>zone</name><x>8</x><y>8</y><x2>12</x2><y2>12</y2></bind>"
      "<trigger><name>t1</name><action>a1</action></trigger>"
      "<trigger><name>t2</name><action>a2</action></trigger>"
      "<action><name>a1</name><changestate><object>zone</object><highlight>1</highlight></changestate></"
      "action>"
      "<action><name>a2</name><changestate><object>zone</object><highlight>0</highlight></changestate></"
      "action>"
      "</script>");
  // The callback writes into the same view as the actions, so one list shows the order of both.
  script->SetCallback(
      [](GameScript&, const std::string& name) { BattleViewRegistry::Get().PlaySound("heard " + name); });
  view->ClearCalls();
  Step(script, 1700);
  EXPECT_EQ(view->Calls(), (Strings{"HighlightArea (8,8) (12,12)", "PlaySound heard t1",
                                    "HighlightArea (-1,-1) (12,12)", "PlaySound heard t2"}));
}

// The callback lets go of the test's handle to the script in the middle of an update. The pass
// must still finish and fire t2, so Update has to keep the script alive until it ends.
TEST_F(GameScriptUpdateTest, CallbackMayDropTheBattlesScript) {
  IntrusivePtr<GameScript> script = Running(
      "<script><trigger><name>t1</name><action>a</action></trigger><trigger><name>t2</name></trigger>"
      "<action><name>a</name><trigger_enable>t2</trigger_enable></action></script>");
  IntrusivePtr<GameScript>* holder = &script;
  script->SetCallback([this, holder](GameScript& s, const std::string& name) {
    fired.push_back(name);
    s.RunAction("a");
    *holder = nullptr;
  });
  AdvanceTime(1700);
  // The call goes through a plain pointer because the handle is null by the time Update returns.
  GameScript* raw = script.get();
  raw->Update();
  EXPECT_EQ(fired, (Strings{"t1", "t2"}));
  EXPECT_EQ(script, nullptr);
}

// One update handles the whole list in file order, with no limit per pass: 10000 triggers give
// 10000 firings, the last being t9999.
TEST_F(GameScriptUpdateTest, TenThousandTriggers) {
  std::string xml = "<script>";
  for (int i = 0; i < 10000; ++i) xml += "<trigger><name>t" + std::to_string(i) + "</name></trigger>";
  xml += "</script>";
  auto script = Running(xml);
  Step(script, 1700);
  EXPECT_EQ(fired.size(), 10000u);
  EXPECT_EQ(fired.back(), "t9999");
}

// An action applies its disable list before its enable list, whatever their order in the file.
// Trigger t1 is in both and so ends enabled; the other way round it would end disabled. The
// unknown name is logged and does not stop the rest.
TEST_F(GameScriptRunActionTest, DisableThenEnable) {
  auto script = Running(
      "<script><trigger><name>t1</name></trigger><trigger><name>t2</name><enabled>0</enabled></trigger>"
      "<action><name>a</name><trigger_enable>t1</trigger_enable><trigger_enable>t2</trigger_enable>"
      "<trigger_disable>t1</trigger_disable><trigger_disable>nope</trigger_disable></action></script>");
  script->RunAction("a");
  EXPECT_TRUE(script->GetTriggers()[0]->enabled);
  EXPECT_TRUE(script->GetTriggers()[1]->enabled);
  EXPECT_EQ(Problems(), (Strings{"Script Trigger object not found: nope"}));
}

// Highlighting draws an area for a door or a zone, but not for a unit or for the wall whose bind
// failed. Values other than 0 count as on here: highlight 7 draws the door's cell and enable 2
// sets its flag, unlike the enabled element of a trigger, where 2 is false.
TEST_F(GameScriptRunActionTest, ActionFlagsAndHighlights) {
  auto script = Running(
      "<script>"
      "<bind><name>door</name><x>5</x><y>5</y></bind>"
      "<bind><name>zone</name><x>8</x><y>8</y><x2>12</x2><y2>12</y2></bind>"
      "<bind><name>unit</name><x>2</x><y>2</y></bind>"
      "<bind><name>wall</name><x>3</x><y>3</y></bind>"
      "<action><name>off</name><changestate><object>door</object><enable>0</enable><highlight>1</highlight>"
      "</changestate><changestate><object>zone</object><enable>0</enable><highlight>1</highlight></"
      "changestate>"
      "<changestate><object>unit</object><enable>0</enable><highlight>1</highlight></changestate>"
      "<changestate><object>wall</object><enable>0</enable><highlight>1</highlight></changestate>"
      "<changestate><object>x</object><highlight>1</highlight></changestate>"
      "<changestate><object>door</object><highlight>7</highlight></changestate></action>"
      "<action><name>on</name><changestate><object>door</object><enable>2</enable><highlight>0</highlight>"
      "</changestate><changestate><object>zone</object><highlight>0</highlight></changestate></action>"
      "<action><name>keep</name><changestate><object>door</object></changestate></action>"
      "</script>");
  const IntrusivePtr<MapItem> door = map->GetItemAt(CellPoint(5, 5), 1, false);
  // Init logged a warning for the wall; without this the comparison after "off" would find it
  // beside the one for x.
  log->lines.clear();
  view->ClearCalls();
  script->RunAction("off");
  EXPECT_FALSE(door->GetActionFlag());
  EXPECT_EQ(view->Calls(), (Strings{"HighlightArea (5,5) (5,5)", "HighlightArea (8,8) (12,12)",
                                    "HighlightArea (5,5) (5,5)"}));
  EXPECT_EQ(Problems(), (Strings{"Invalid ScriptBinded name: x"}));
  view->ClearCalls();
  script->RunAction("on");
  EXPECT_TRUE(door->GetActionFlag());
  // Switching off passes (-1, -1) as the first corner. The zone still passes its own second corner
  // (12, 12), while the door passes (-1, -1) for both.
  EXPECT_EQ(view->Calls(), (Strings{"HighlightArea (-1,-1) (-1,-1)", "HighlightArea (-1,-1) (12,12)"}));
  view->ClearCalls();
  // A change that names neither enable nor highlight leaves the flag as it was and draws nothing.
  script->RunAction("keep");
  EXPECT_TRUE(door->GetActionFlag());
  EXPECT_TRUE(view->Calls().empty());
  script->RunAction("missing");
  EXPECT_EQ(Problems().back(), "Script Action object not found: missing");
}

// Triggers and actions have separate names, so one of each may be called a. The trigger is
// disabled and enabled again within the action and therefore fires at the next evaluation too.
TEST_F(GameScriptRunActionTest, ActionNamingItself) {
  auto script = Running(
      "<script><trigger><name>a</name><action>a</action></trigger>"
      "<action><name>a</name><trigger_disable>a</trigger_disable><trigger_enable>a</trigger_enable></action>"
      "</script>");
  Step(script, 1700);
  Step(script, 200);
  EXPECT_EQ(fired, (Strings{"a", "a"}));
  EXPECT_TRUE(Problems().empty());
}

// Four hundred triggers fire one action that names four hundred absent triggers: each name is reported
// once, not at every run.
TEST_F(GameScriptUpdateTest, AbsentTriggerNamesAreReportedOncePerScript) {
  std::string xml = "<script>";
  for (int i = 0; i < 400; ++i) {
    xml += "<trigger><name>t" + std::to_string(i) + "</name><action>a</action></trigger>";
  }
  xml += "<action><name>a</name>";
  for (int i = 0; i < 400; ++i) xml += "<trigger_enable>gone" + std::to_string(i) + "</trigger_enable>";
  xml += "</action></script>";
  auto script = Running(xml);
  // This evaluation runs the action 400 times over 400 absent names, which is 160000 lookups, and
  // the next step does the same again.
  Step(script, 1700);
  Step(script, 200);
  EXPECT_EQ(fired.size(), 800u);
  const Strings problems = Problems();
  // The warnings appear once per name, in the order of the action's list.
  ASSERT_EQ(problems.size(), 400u);
  EXPECT_EQ(problems.front(), "Script Trigger object not found: gone0");
  EXPECT_EQ(problems.back(), "Script Trigger object not found: gone399");
  // The battle's next copy reports them again, once.
  log->lines.clear();
  // The record of names already reported is not carried into the copy, or this one would log
  // nothing.
  auto next = MakeIntrusive<GameScript>(*script);
  next->RunAction("a");
  next->RunAction("a");
  EXPECT_EQ(Problems().size(), 400u);
}

// The name is used five times, four by the triggers and once directly, and is logged once. Names
// are remembered separately, so "other" still gets its own warning.
TEST_F(GameScriptUpdateTest, AbsentActionOfATriggerIsReportedOnceAndTheTriggerStillFires) {
  auto script = Running(
      "<script><trigger><name>t</name><action>nope</action></trigger>"
      "<trigger><name>u</name><action>nope</action></trigger></script>");
  Step(script, 1700);
  Step(script, 200);
  script->RunAction("nope");
  script->RunAction("other");
  script->RunAction("other");
  EXPECT_EQ(fired, (Strings{"t", "u", "t", "u"}));
  EXPECT_EQ(Problems(),
            (Strings{"Script Action object not found: nope", "Script Action object not found: other"}));
}

// Names resolve to the first trigger and action of that name in file order, as the finders answer.
TEST_F(GameScriptRunActionTest, RepeatedNamesResolveToTheFirstInFileOrder) {
  auto script = Running(
      "<script><trigger><name>t</name><action>a</action></trigger>"
      "<trigger><name>t</name><action>a</action></trigger>"
      "<action><name>a</name><trigger_disable>t</trigger_disable></action>"
      "<action><name>a</name><trigger_disable>x</trigger_disable></action></script>");
  // Both triggers fire in this pass. Each runs the first action, which disables the first trigger
  // twice and leaves the second alone, so the next pass adds only one firing.
  Step(script, 1700);
  EXPECT_EQ(fired, (Strings{"t", "t"}));
  EXPECT_FALSE(script->GetTriggers()[0]->enabled);
  EXPECT_TRUE(script->GetTriggers()[1]->enabled);
  Step(script, 200);
  EXPECT_EQ(fired, (Strings{"t", "t", "t"}));
  EXPECT_EQ(script->FindTrigger("t"), script->GetTriggers()[0]);
  EXPECT_EQ(script->FindAction("a"), script->GetActions()[0]);
  // Running the second action would have logged the absent trigger x, so the empty log shows that
  // it was not run.
  EXPECT_TRUE(Problems().empty());
}

// A name list changed on the battle's copy before Init is resolved again there.
TEST_F(GameScriptRunActionTest, InitResolvesTheNamesAgain) {
  auto script = MakeIntrusive<GameScript>(
      *ScriptOf("<script><trigger><name>t1</name></trigger><trigger><name>t2</name></trigger>"
                "<action><name>a</name><trigger_disable>t1</trigger_disable></action></script>"));
  // If the result of an earlier name lookup were kept, the action would still disable t1.
  script->GetActions()[0]->disable = {"t2"};
  script->Init(unitManager, map);
  script->RunAction("a");
  EXPECT_TRUE(script->GetTriggers()[0]->enabled);
  EXPECT_FALSE(script->GetTriggers()[1]->enabled);
}

// Plays the sample tutorial from start to end on the fixture's map: the start trigger, a unit
// entering the zone, the door opening and then all three units in the zone. After the start, each
// part changes the units or the door and then steps the clock so that an evaluation falls due.
TEST_F(GameScriptUpdateTest, SampleTutorialScript) {
  const std::string text = ReadFileText("data/prototype/-mapsetting/test-tutorial.xml");
  const IntrusivePtr<XMLElement> document = ParseDocument(text);
  const auto setting = MakeIntrusive<MapSetting>(document.get());
  ASSERT_NE(setting->GetScript(), nullptr);
  EXPECT_EQ(setting->GetScript()->GetName(), "tutorial1");
  // Three own units on their start cells and the two dummies.
  units = {Member(1, CellPoint(2, 2)), Member(2, CellPoint(3, 2)), Member(3, CellPoint(2, 3)),
           Member(4, CellPoint(17, 3)), Member(5, CellPoint(17, 17))};
  // The manager from SetUp was built over the two old units, so the new list needs its own.
  unitManager = MakeIntrusive<GameUnitManager>(units);
  auto script = MakeIntrusive<GameScript>(*setting->GetScript());
  script->Init(unitManager, map);
  script->SetCallback([this](GameScript&, const std::string& name) { fired.push_back(name); });
  EXPECT_TRUE(Problems().empty());
  EXPECT_EQ(script->GetBindCell("manikin1"), CellPoint(17, 3));
  // The answer for a zone is its middle cell, not its first corner.
  EXPECT_EQ(script->GetBindCell("zone2"), CellPoint(14, 3));
  Step(script, 1500);
  EXPECT_TRUE(fired.empty());
  Step(script, 200);
  EXPECT_EQ(fired, (Strings{"trigger_onstart"}));
  Step(script, 200);
  EXPECT_EQ(fired, (Strings{"trigger_onstart"}));
  units[0]->MoveTo(CellPoint(9, 9), 0);
  view->ClearCalls();
  Step(script, 200);
  // The second evaluation has the unit still in the zone and must not fire t_zone again.
  Step(script, 200);
  EXPECT_EQ(fired, (Strings{"trigger_onstart", "t_zone"}));
  const IntrusivePtr<MapItem> door = map->GetItemAt(CellPoint(5, 5), 1, false);
  EXPECT_TRUE(door->GetActionFlag());
  EXPECT_EQ(view->Calls(), (Strings{"HighlightArea (-1,-1) (12,12)"}));
  // The door trigger waits for this state; the steps before it left the trigger silent.
  door->SetState(1, 0);
  Step(script, 200);
  EXPECT_EQ(fired, (Strings{"trigger_onstart", "t_zone", "t_door"}));
  // The open door keeps its trigger firing; the zone trigger fires once.
  fired.clear();
  units[1]->MoveTo(CellPoint(10, 9), 0);
  units[2]->MoveTo(CellPoint(9, 10), 0);
  Step(script, 200);
  Step(script, 200);
  Step(script, 200);
  // Counts a single name, because the door trigger adds its own entries in the same three steps.
  EXPECT_EQ(std::count(fired.begin(), fired.end(), "trigger_all_units_in_zone1"), 1);
  view->ClearCalls();
  // An action can also be run by name from outside, with no trigger involved.
  script->RunAction("action_unit_selected");
  EXPECT_EQ(view->Calls(), (Strings{"HighlightArea (8,8) (12,12)"}));
  EXPECT_TRUE(Problems().empty());
}

}  // namespace
}  // namespace qlx::test
