/*
 * Drives the tutorial battle by hand and checks what the player would see, hear and send. A test
 * sets the session's tutorial step, feeds it a trigger name, a selection, an equipped weapon or an
 * update, and reads the outcome from shared state: the step, the map's speech bubble, the screen
 * stack, the played sounds and the sent messages. SetUp wires units, script, battle screen and
 * recording view into the session, and TearDown takes the session's references out again. Where a
 * hint is closed by a button, the effects are checked only after script->Idle has run.
 */
#include "client/battle/BattleTutorial.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/battle/BattleHintFlags.h"
#include "client/battle/BattleMapView.h"
#include "client/battle/BattleSession.h"
#include "client/battle/GameScreen.h"
#include "client/items/HintScreen.h"
#include "client/net/DataGram.h"
#include "client/net/GameClient.h"
#include "client/net/OutgoingObserver.h"
#include "engine/core/files/MemoryFile.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/scene/ReferenceSize.h"
#include "game/battle/GameScript.h"
#include "game/battle/GameUnit.h"
#include "game/battle/GameUnitManager.h"
#include "game/battle/MapSetting.h"
#include "game/model/GameContainer.h"
#include "game/model/Player.h"
#include "game/model/Stuff.h"
#include "game/model/Unit.h"
#include "game/model/WeaponProto.h"
#include "tests/client/battle/GameScreenFixture.h"
#include "tests/support/ReadFileText.h"
#include "tests/support/XmlText.h"
#include "tests/support/battle/RecordingBattleView.h"

namespace qlx::test::battle_tutorial_test {
namespace {

// Expected once from the step triggers and from the first real weapon equipped; the start trigger
// plays nothing.
constexpr char kSound[] = "/sound/exchange_complete.ogg";

// "<id>: <body hex>" of every 509 handed to the game client.
class FinishRequests : public OutgoingObserver {
 public:
  // Keeps only message 509 to the game server, so other traffic of the battle cannot disturb the
  // comparison in the finish test.
  void OnSend(Server server, const DataGram& message) override {
    if (server != Server::kGame || message.id != 509) return;
    std::string text = "509:";
    for (int32_t i = 0; i < message.BodySize(); ++i) {
      // Room for a space, two hex digits and the terminating zero.
      char byte[4];
      std::snprintf(byte, sizeof byte, " %02X", message.body->GetData()[i]);
      text += byte;
    }
    sent.push_back(text);
  }
  std::vector<std::string> sent;
};

// The tutorial battle: the sample tutorial setting's script over three own units on their start cells
// and the two dummies, the battle screen on top, the map view recording into a call log.
class BattleTutorialTest : public GameScreenFixture {
 protected:
  void SetUp() override {
    GameScreenFixture::SetUp();
    // Released first because a plain assignment would build the new localizer before destroying
    // the old one, and the two scopes would overlap.
    texts.reset();
    texts = std::make_unique<ScopedTokenLocalizer>(std::map<std::u16string, std::u16string>{
        {u"tutorial1.about_playerlist", u"<LIST>"},
        {u"tutorial1.about_ap", u"<AP>"},
        {u"tutorial1.container", u"<CONTAINER>"},
        {u"tutorial1.about_equip", u"<EQUIP>"},
        {u"tutorial1.finish", u"<FINISH>"},
        {u"tutorial1.no_ap", u"<NO AP>"},
        {u"tutorial1.low_ap", u"<LOW AP>"},
        {u"tutorial1.select", u"<SELECT>"},
        {u"tutorial1.go_zone1", u"<ZONE1>"},
    });
    // Shared with the observer slot: the session's messages land in the same object whose list the
    // tests read.
    requests = std::make_shared<FinishRequests>();
    OutgoingObserver::Set(requests);
    // The same ids as the first three units below, in the same order, so units[0] is the script's
    // unit1, units[1] its unit2 and units[2] its unit3.
    GameClient::Instance().GetPlayer()->unitIds = {7001, 7002, 7003};
    units = {Unit(7001, kOwnPlayer, {2, 2}), Unit(7002, kOwnPlayer, {3, 2}), Unit(7003, kOwnPlayer, {2, 3}),
             Unit(8801, kEnemyPlayer, {17, 3}), Unit(8802, kEnemyPlayer, {17, 17})};
    BattleSession& session = Session();
    session.unitManager = MakeIntrusive<GameUnitManager>(units);
    session.gameParams.gameType = 0;
    const IntrusivePtr<XMLElement> document =
        DocumentOfText(ReadFileText("data/prototype/-mapsetting/test-tutorial.xml"));
    const auto setting = MakeIntrusive<MapSetting>(document.get());
    // The script is built only after the unit manager is in the session, because Init takes that
    // manager together with the map.
    session.script = MakeIntrusive<GameScript>(*setting->GetScript());
    session.script->Init(session.unitManager, session.visualMap->GetMap());
    session.gameScreen = IntrusivePtr<GameScreen>(&Open());
    // The script's actions report to a recording view.
    view = RecordingBattleView::Install(40, 20);
    // Visuals are made after the recording view is installed. The two clears below then drop
    // whatever the setup itself played or recorded, so each test starts with empty logs.
    for (const IntrusivePtr<GameUnit>& unit : units) unit->CreateVisual();
    sounds->played.clear();
    view->ClearCalls();
  }
  // The observer, the session's references and the registered view go before the base teardown, so
  // none of these globals still points at this test's battle while the fixture is taken down.
  void TearDown() override {
    OutgoingObserver::Set(nullptr);
    Session().script = nullptr;
    Session().unitManager = nullptr;
    Session().gameScreen = nullptr;
    BattleViewRegistry::Set(nullptr);
    GameScreenFixture::TearDown();
  }

  // Builds a unit with 2 + 3 = 5 points, so it counts as able to act until a test zeroes both
  // values. Within this class the name Unit means this function, which is why the model type is
  // written qlx::Unit.
  static IntrusivePtr<GameUnit> Unit(int64_t id, int64_t owner, CellPoint cell) {
    auto unit = MakeIntrusive<GameUnit>();
    unit->SetUnit(MakeIntrusive<qlx::Unit>(id, owner));
    unit->GetState().hitPoints = 40;
    unit->GetState().moveActionPoints = 2;
    unit->GetState().commonActionPoints = 3;
    unit->MoveTo(cell, 0);
    return unit;
  }

  // Hands the trigger name straight to the session, so no unit has to walk into a zone or be
  // eliminated for a step to happen.
  void Fire(const std::string& name) { Session().RegisterTutorialTriggers(*Session().script, name); }

  // Null when the top screen is of another kind, which lets a test use it to check that a hint has
  // closed.
  static IntrusivePtr<HintScreen> TopHint() {
    return DynamicPointerCast<HintScreen>(GUIManager::Instance().GetTopScreen());
  }
  // Accepts a null hint or one without the text component and returns an empty text, so a failed
  // expectation is reported instead of crashing the test.
  static std::u16string HintText(const IntrusivePtr<HintScreen>& hint) {
    const IntrusivePtr<GUIComponent> text = hint ? hint->GetComponent("messagetext") : nullptr;
    return text ? text->GetCaption() : u"";
  }
  static CellPoint BubbleCell() { return BattleMapView::Instance().GetBubbleCell(); }
  // Looks through the whole stack and not just its top, so a second hint hidden under another
  // screen would be counted as well.
  static int32_t HintCount() {
    int32_t count = 0;
    for (const IntrusivePtr<qlx::Screen>& screen : GUIManager::Instance().GetScreenList())
      if (screen && screen->GetName() == "HintScreen") ++count;
    return count;
  }

  std::shared_ptr<RecordingBattleView> view;
  std::shared_ptr<FinishRequests> requests;
  // Indices 0 to 2 are the player's own units, 3 and 4 the two dummies at (17, 3) and (17, 17).
  GameUnitManager::UnitList units;
};

using BattleTutorial = BattleTutorialTest;

TEST_F(BattleTutorial, EachTriggerGivesItsStepBubbleSoundAndHint) {
  // The expected positions below belong to an 800 by 600 reference size; with any other size the
  // test stops here instead of reporting a row of misleading coordinates.
  ASSERT_EQ(ReferenceSize::Width(), 800.0f);
  ASSERT_EQ(ReferenceSize::Height(), 600.0f);
  struct Case {
    const char* trigger;
    int32_t stepBefore;
    int32_t stepAfter;
    CellPoint bubble;  // (-2, -2): unchanged
    int32_t sounds;
    std::u16string hint;
    Vector3f form;
    Vector3f arrow;
    float rotation;
  };
  // A marker no bubble can be at here, so it stays distinct from (-1, -1), which is what the map
  // reports when there is no bubble.
  const CellPoint same{-2, -2};
  const Vector3f none;
  // In the first row the arrow's x is 22 because 22 + 16 = 38, which is 2 short of 40, and its y
  // is the middle of the box, (-230 - 110) / 2 = -170. Rows without a hint leave form and arrow at
  // their defaults, and these are not compared.
  const Case cases[] = {
      // The player list's box spans x 40 to 300, y -230 to -110: the arrow's tip (16 right of its centre
      // once turned) stops 2 short of its left edge, at half its height.
      {"trigger_onstart", 0, 1, same, 0, u"<LIST>", none, {22.0f, -170.0f, -1.0f}, 3.1415927f},
      // The fixture's bare map has no door: the bind finds nothing and the bubble goes.
      {"trigger_all_units_in_zone1", 2, 3, {-1, -1}, 1, u"", none, none, 0.0f},
      {"trigger_door1_opened", 3, 3, {14, 3}, 1, u"", none, none, 0.0f},
      {"trigger_unit1_in_zone2", 3, 4, {17, 3}, 1, u"", none, none, 0.0f},
      {"trigger_unit2_in_zone2", 3, 4, {17, 3}, 1, u"", none, none, 0.0f},
      {"trigger_unit3_in_zone2", 3, 4, {17, 3}, 1, u"", none, none, 0.0f},
      {"trigger_manikin1_eliminated", 4, 5, {15, 15}, 1, u"", none, none, 0.0f},
      {"trigger_unit1_in_zone3",
       5,
       5,
       {-1, -1},
       1,
       u"<CONTAINER>",
       {0.0f, 120.0f, 0.0f},
       {0.0f, -120.0f, -1.0f},
       -1.5707964f},
      {"trigger_unit3_in_zone3",
       5,
       5,
       {-1, -1},
       1,
       u"<CONTAINER>",
       {0.0f, 120.0f, 0.0f},
       {0.0f, -120.0f, -1.0f},
       -1.5707964f},
      {"trigger_manikin2_eliminated", 6, 6, {-1, -1}, 1, u"", none, none, 0.0f},
  };
  for (const Case& c : cases) {
    Session().tutorialStep = c.stepBefore;
    // An old bubble at (1, 1) makes the three outcomes distinct: it stays at (1, 1), it is gone
    // and reads (-1, -1), or it has moved to the row's cell.
    BattleMapView::Instance().ShowSpeechBubble({1, 1}, u"old");
    sounds->played.clear();
    const IntrusivePtr<qlx::Screen> topBefore = GUIManager::Instance().GetTopScreen();
    Fire(c.trigger);
    EXPECT_EQ(Session().tutorialStep, c.stepAfter) << c.trigger;
    EXPECT_EQ(BubbleCell(), c.bubble == same ? CellPoint(1, 1) : c.bubble) << c.trigger;
    // Compares the whole list, so a row with 0 requires silence and a row with 1 fails on a
    // repeated sound too.
    EXPECT_EQ(sounds->played, std::vector<std::string>(static_cast<size_t>(c.sounds), kSound)) << c.trigger;
    const IntrusivePtr<HintScreen> hint = TopHint();
    if (c.hint.empty()) {
      // Without an expected hint the top screen must be the very same object as before, which
      // rules out any other screen pushed on top.
      EXPECT_EQ(GUIManager::Instance().GetTopScreen(), topBefore) << c.trigger;
    } else {
      ASSERT_TRUE(hint) << c.trigger;
      EXPECT_EQ(HintText(hint), c.hint) << c.trigger;
      // Only x and y of the form and the arrow are compared; the z values in the table are
      // informative.
      const Vector3f form = hint->GetComponent("form")->GetPosition();
      EXPECT_FLOAT_EQ(form.x, c.form.x) << c.trigger;
      EXPECT_FLOAT_EQ(form.y, c.form.y) << c.trigger;
      ASSERT_TRUE(hint->GetArrow()) << c.trigger;
      EXPECT_FLOAT_EQ(hint->GetArrow()->GetPosition()->x, c.arrow.x) << c.trigger;
      EXPECT_FLOAT_EQ(hint->GetArrow()->GetPosition()->y, c.arrow.y) << c.trigger;
      EXPECT_FLOAT_EQ(*hint->GetArrow()->GetRotation(), c.rotation) << c.trigger;
      // Removed directly, without a button click, so that the next row starts with the same screen
      // on top.
      GUIManager::Instance().PopScreen(hint);
    }
  }
}

TEST_F(BattleTutorial, TheContainerHintLendsTheMapTheSystemClockUntilItCloses) {
  Session().tutorialStep = 5;
  Fire("trigger_unit2_in_zone3");
  // While the hint is open the map runs on the system timer; the check after the close shows that
  // the game timer is put back.
  EXPECT_EQ(BattleMapView::Instance().GetClock(), Core::Instance().GetSystemTimer());
  TopHint()->GetComponent("okbutton")->FireClick(true);
  script->Idle(20);
  EXPECT_FALSE(TopHint());
  EXPECT_EQ(BattleMapView::Instance().GetClock(), Core::Instance().GetGameTimer());
}

TEST_F(BattleTutorial, OtherTriggersOtherScriptsAndSpectatorsChangeNothing) {
  struct Case {
    const char* what;
    const char* trigger;
    const char* scriptName;
    bool spectator;
  };
  // Trigger and script names must match exactly: a longer name, other capitals or a trailing space
  // each count as a different name. In the last row both names are right and only the spectator
  // flag stops the step.
  const Case cases[] = {
      {"another trigger", "trigger_onstart2", "tutorial1", false},
      {"a trigger named in another case", "Trigger_OnStart", "tutorial1", false},
      {"another script", "trigger_onstart", "tutorial2", false},
      {"a script name with a space", "trigger_onstart", "tutorial1 ", false},
      {"a spectator", "trigger_onstart", "tutorial1", true},
  };
  for (const Case& c : cases) {
    const IntrusivePtr<GameScript> script = MakeIntrusive<GameScript>(
        RootOfText("<script><name>" + std::string(c.scriptName) +
                   "</name><bind><name>zone1</name><x>1</x><y>1</y><x2>2</x2><y2>2</y2></bind></script>")
            .get());
    Session().isSpectator = c.spectator;
    Session().tutorialStep = 0;
    BattleMapView::Instance().ShowSpeechBubble({1, 1}, u"old");
    Session().RegisterTutorialTriggers(*script, c.trigger);
    // The second call goes through the session's own script. For the spectator it uses a trigger
    // that would otherwise play a sound and set the finish time, so the flag is tested there as
    // well.
    Fire(c.spectator ? "trigger_manikin2_eliminated" : "trigger_unknown");
    EXPECT_EQ(Session().tutorialStep, 0) << c.what;
    EXPECT_EQ(Session().tutorialFinishTime, 0) << c.what;
    EXPECT_EQ(HintCount(), 0) << c.what;
    EXPECT_EQ(BubbleCell(), CellPoint(1, 1)) << c.what;
    EXPECT_TRUE(sounds->played.empty()) << c.what;
  }
  // Put back by hand because this fixture's TearDown does not touch the flag.
  Session().isSpectator = false;
}

TEST_F(BattleTutorial, SelectingWaitsForTheFirstHintAndTheFirstSelectionExplainsThePointsOnce) {
  // At step 0 selection is refused, both by the query and by SelectUnit itself. The start trigger
  // moves to step 1 and opens it, even while the first hint is still on screen.
  EXPECT_FALSE(Session().TutorialAllowsSelection());
  EXPECT_FALSE(Session().SelectUnit(7002, false));
  Fire("trigger_onstart");
  EXPECT_TRUE(Session().TutorialAllowsSelection());
  TopHint()->GetComponent("cancelbutton")->FireClick(true);
  script->Idle(20);
  EXPECT_EQ(BubbleCell(), CellPoint(3, 2));  // "select" at unit2
  ASSERT_TRUE(units[1]->GetVisual());
  // The first selection advances step 1 to 2, removes the "select" bubble and opens the points
  // hint. The later call for units[0] finds step 2 and must add no second hint, so the count stays
  // 1.
  Session().OnTutorialUnitSelected(*units[1]);
  EXPECT_EQ(Session().tutorialStep, 2);
  EXPECT_EQ(BubbleCell(), CellPoint(-1, -1));
  IntrusivePtr<HintScreen> hint = TopHint();
  ASSERT_TRUE(hint);
  EXPECT_EQ(HintText(hint), u"<AP>");
  // Above the first action-point icons, pointing down at them.
  EXPECT_FLOAT_EQ(hint->GetArrow()->GetPosition()->x, -152.0f);
  EXPECT_FLOAT_EQ(hint->GetArrow()->GetPosition()->y, 151.0f);
  EXPECT_FLOAT_EQ(*hint->GetArrow()->GetRotation(), -1.5707964f);
  Session().OnTutorialUnitSelected(*units[0]);
  EXPECT_EQ(HintCount(), 1);
  // Cleared just before the click, so the highlight counted below can come only from closing this
  // hint.
  view->ClearCalls();
  hint->GetComponent("okbutton")->FireClick(true);
  hint = nullptr;  // the stack's release destroys it
  script->Idle(20);
  EXPECT_EQ(HintCount(), 0);
  int32_t highlights = 0;
  // The area (8,8) to (12,12) has its middle at (10, 10), the cell where the next test expects the
  // zone1 bubble.
  for (const std::string& call : view->Calls()) highlights += call == "HighlightArea (8,8) (12,12)" ? 1 : 0;
  EXPECT_EQ(highlights, 1);
}

TEST_F(BattleTutorial, TheSecondStepSendsTheUnitsToZoneOne) {
  Session().tutorialStep = 2;
  Session().selectedUnitId = 7001;
  // The selected unit1 goes inside the zone, so it does not end the search; unit2 and unit3 are
  // still at their start cells and the later of them, unit3, gets the bubble.
  units[0]->MoveTo({9, 9}, 0);
  Session().UpdateTutorialSteps(nullptr);
  EXPECT_EQ(BubbleCell(), CellPoint(2, 3));  // the last unit outside before the selected one: unit3
  units[2]->MoveTo({10, 10}, 0);
  Session().UpdateTutorialSteps(nullptr);
  EXPECT_EQ(BubbleCell(), CellPoint(3, 2));  // unit2
  units[1]->MoveTo({10, 9}, 0);
  Session().UpdateTutorialSteps(nullptr);
  EXPECT_EQ(BubbleCell(), CellPoint(10, 10));  // zone1's centre
  // Held so that the pointer can be compared: the next update must leave the same node in place,
  // and a new one at the same cell would fail.
  const IntrusivePtr<SceneNode> bubble = BattleMapView::Instance().GetBubble();
  Session().UpdateTutorialSteps(nullptr);
  EXPECT_EQ(BattleMapView::Instance().GetBubble(), bubble);  // no repeat at the same cell
}

TEST_F(BattleTutorial, TheActionPointHintComesAndGoesWithThePoints) {
  Session().tutorialStep = 3;
  // Both kinds of points have to be 0 for this unit, while units[1] and units[2] keep their 5. If
  // no own unit had points left, the hint would not appear at all.
  units[0]->GetState().moveActionPoints = 0;
  units[0]->GetState().commonActionPoints = 0;
  Session().UpdateTutorialSteps(units[0]);
  // Slot 3 belongs to the action-point hint; slots 0 to 2 are the inventory, weapon switch and
  // finish turn hints and stay empty here.
  const IntrusivePtr<SceneNode> apHint = Screen().beginnerHints[3];
  ASSERT_TRUE(apHint);
  // The battle screen's own layer, in front of its controls: a screen pushed above covers it.
  EXPECT_EQ(apHint->GetLayer(), Screen().GetLayer());
  EXPECT_FLOAT_EQ(apHint->GetPosition()->z, -100.0f);
  // It marks the middle of the button's top edge: the bubble above keeps off the button.
  const IntrusivePtr<GUIComponent> next = Screen().GetComponent("nextunitbutton");
  const Vector3f anchor = next->GetWorldPosition();
  EXPECT_FLOAT_EQ(apHint->GetPosition()->x, anchor.x + static_cast<float>(next->GetCenterX()));
  // Centre minus half the height gives the top edge, as y grows downwards.
  EXPECT_FLOAT_EQ(apHint->GetPosition()->y, anchor.y + static_cast<float>(next->GetCenterY()) -
                                                static_cast<float>(next->GetHeight()) / 2.0f);
  EXPECT_FALSE(Screen().beginnerHints[0]);
  EXPECT_FALSE(Screen().beginnerHints[1]);
  EXPECT_FALSE(Screen().beginnerHints[2]);
  Session().UpdateTutorialSteps(units[0]);
  EXPECT_EQ(Screen().beginnerHints[3], apHint);  // kept
  // units[1] still has points, so the slot is emptied. The local pointer keeps the node object
  // around, which allows the last check that it was really ended and not just dropped from the
  // slot.
  Session().UpdateTutorialSteps(units[1]);
  EXPECT_FALSE(Screen().beginnerHints[3]);
  EXPECT_FALSE(apHint->IsAlive());
}

TEST_F(BattleTutorial, AnExperiencedPlayerInAnOrdinaryBattleGetsNoHints) {
  // SetUp chose type 0, the tutorial. With type 1 the hints depend on the player's statistics.
  Session().gameParams.gameType = 1;
  GameClient::Instance().GetPlayer()->statistics[0] = 12;
  units[0]->GetState().moveActionPoints = 0;
  units[0]->GetState().commonActionPoints = 0;
  Session().UpdateTutorialSteps(units[0]);
  for (const IntrusivePtr<SceneNode>& slot : Screen().beginnerHints) EXPECT_FALSE(slot);
  // The unit's points are unchanged, so the value going from 12 to 0 is the only reason for the
  // hint to appear now.
  GameClient::Instance().GetPlayer()->statistics[0] = 0;
  Session().UpdateTutorialSteps(units[0]);
  EXPECT_TRUE(Screen().beginnerHints[3]);
}

TEST_F(BattleTutorial, TheFinishHintOpensTwoSecondsAfterTheLastDummyAndItsCloseSendsTheLastStep) {
  Session().tutorialStep = 6;
  Fire("trigger_manikin2_eliminated");
  const int64_t finished = Session().tutorialFinishTime;
  EXPECT_NE(finished, 0);
  // The delay has to be exceeded, not just reached: at exactly 2000 nothing opens, at 2001 the
  // hint does.
  AdvanceTime(2000);
  Session().Update();
  EXPECT_EQ(HintCount(), 0);
  AdvanceTime(1);
  Session().Update();
  IntrusivePtr<HintScreen> hint = TopHint();
  ASSERT_TRUE(hint);
  EXPECT_EQ(HintText(hint), u"<FINISH>");
  // The finish time is back at 0 once the hint is open, and the request waits for the close, as
  // the next check shows.
  EXPECT_EQ(Session().tutorialFinishTime, 0);
  EXPECT_TRUE(requests->sent.empty());
  hint->GetComponent("okbutton")->FireClick(true);
  hint = nullptr;
  script->Idle(20);
  EXPECT_EQ(HintCount(), 0);
  // The whole list is compared, so closing the hint must send exactly one such message.
  EXPECT_EQ(requests->sent, std::vector<std::string>{"509: 59 1B 00 00 00 00 00 00 FF 01 FF FF"});
}

// Puts a weapon of the prototype into the unit's first hand.
void HoldWeapon(const IntrusivePtr<GameUnit>& unit, int64_t itemId, uint16_t prototypeId) {
  // The prototype object and the prototype id are set separately, and both get the same number so
  // the item stays consistent.
  auto weapon = MakeIntrusive<Stuff>();
  weapon->prototype =
      MakeIntrusive<WeaponProto>(*RootOfText("<stuff><id>" + std::to_string(prototypeId) + "</id></stuff>"));
  weapon->prototypeId = prototypeId;
  weapon->id = itemId;
  // The hand slot holds only the item's id, so the weapon itself must lie in the unit's container
  // to be found. Each call gives the unit a fresh container with just this weapon.
  auto container = MakeIntrusive<GameContainer>();
  container->Add(weapon);
  unit->SetContainer(container);
  unit->GetUnit()->slotStuffIds[1] = itemId;
}

TEST_F(BattleTutorial, TheEquipmentHintComesOnceForARealWeapon) {
  Session().tutorialStep = 5;
  // The placeholder for an empty hand must not count as equipping, so neither hint nor step change
  // may follow. The qlx:: prefix is needed because BattleTutorial alone is the fixture alias here.
  HoldWeapon(units[0], 9001, qlx::BattleTutorial::kNoWeaponProto);
  Session().OnTutorialEquip(units[0]);
  EXPECT_EQ(HintCount(), 0);
  EXPECT_EQ(Session().tutorialStep, 5);
  HoldWeapon(units[1], 9002, 900);
  Session().OnTutorialEquip(units[1]);
  ASSERT_EQ(HintCount(), 1);
  const IntrusivePtr<HintScreen> hint = TopHint();
  EXPECT_EQ(HintText(hint), u"<EQUIP>");
  EXPECT_FLOAT_EQ(hint->GetArrow()->GetPosition()->x, -230.0f);
  EXPECT_FLOAT_EQ(hint->GetArrow()->GetPosition()->y, 205.0f);
  EXPECT_FLOAT_EQ(*hint->GetArrow()->GetRotation(), 2.3561945f);
  EXPECT_EQ(BubbleCell(), CellPoint(17, 17));
  EXPECT_EQ(sounds->played, std::vector<std::string>{kSound});
  // The move from step 5 to 6 is what makes the hint a one-time event: the next real weapon, 901,
  // arrives at step 6 and adds neither a hint nor a sound.
  EXPECT_EQ(Session().tutorialStep, 6);
  HoldWeapon(units[2], 9003, 901);
  Session().OnTutorialEquip(units[2]);
  EXPECT_EQ(HintCount(), 1);
  EXPECT_EQ(sounds->played.size(), 1u);
}

TEST_F(BattleTutorial, BindsOffTheMapOrMissingLeaveTheBattleRunning) {
  // This script binds only zone2, far off at 90 to 92, so door1, manikin1 and zone1 are all looked
  // up in vain. A replaced script needs its own Init before it is used.
  Session().script = MakeIntrusive<GameScript>(
      RootOfText("<script><name>tutorial1</name>"
                 "<bind><name>zone2</name><x>90</x><y>90</y><x2>92</x2><y2>92</y2></bind></script>")
          .get());
  Session().script->Init(Session().unitManager, Session().visualMap->GetMap());
  Fire("trigger_door1_opened");
  Fire("trigger_unit1_in_zone2");  // "manikin1" is not bound
  Fire("trigger_all_units_in_zone1");
  // Set again because the triggers above change the step themselves. With zone1 unbound, the
  // update must then leave it at 2.
  Session().tutorialStep = 2;
  Session().UpdateTutorialSteps(units[0]);
  EXPECT_EQ(Session().tutorialStep, 2);
  // A hint that failed halfway could leave the game standing still; the running timer and the
  // empty hint count rule that out.
  EXPECT_FALSE(Core::Instance().GetGameTimer()->IsPaused());
  EXPECT_EQ(HintCount(), 0);
}

}  // namespace
}  // namespace qlx::test::battle_tutorial_test
