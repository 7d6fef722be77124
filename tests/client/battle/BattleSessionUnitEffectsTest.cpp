/*
 * Checks what one unit-effects packet does to the battle, in two layers. Some tests build a
 * UnitEffectInput by hand and compare the plan that PlanUnitEffects returns, with no session
 * involved. The others send records through OnUnitEffects on a drawn field and read the results
 * back from the scene root, the packet queue's hold, the recorded sounds and the stored unit
 * state. The session and the map view are process-wide instances, so a test clears the hold or
 * counts root nodes before the packet and compares with that. The fixture has to draw the battle
 * before it adds the map item or sets the shot, because both belong to the drawn session.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/battle/BattleMapView.h"
#include "client/battle/BattleSession.h"
#include "client/battle/CellEffectManager.h"
#include "client/battle/UnitEffectRules.h"
#include "client/battle/VisualMap.h"
#include "client/battle/VisualUnit.h"
#include "engine/core/text/TextConversion.h"
#include "engine/scene/node/Keyframe.h"
#include "engine/scene/node/SceneNode.h"
#include "game/battle/GameUnit.h"
#include "game/battle/Map.h"
#include "game/battle/MapDataRepository.h"
#include "game/battle/MapItem.h"
#include "game/model/GameContainer.h"
#include "game/model/Stuff.h"
#include "game/model/Unit.h"
#include "game/model/UnitBattleState.h"
#include "tests/client/battle/BattleFixture.h"
#include "tests/support/TokenLocalizer.h"

namespace qlx::test {
namespace {

// Markups as the texts carry them.
const std::u16string kHeal = u"#{!0xFF2200FF!0xFF2200FF!0xFFFFFFFF!0xFFFFFFFF}";
// Not for hits alone: the expected recoveries, gains and broken armour carry this markup too, as
// the prefix of the text and as the message's own markup field.
const std::u16string kHit = u"#{!0xFFFF2200!0xFFFF2200!0xFFFFFF00!0xFFFFFF00}";
const std::u16string kCritical = u"#{!0xFFFF0000!0xFFFF0000!0xFF992222!0xFF992222}";
const std::u16string kPoison = u"#{!0xFF22FF55!0xFF22FF55!0xFFFFFFFF!0xFFFFFFFF}";
const std::u16string kShock = u"#{!0xFFFF22FF!0xFFFF22FF!0xFFFFFFFF!0xFFFFFFFF}";
const std::u16string kBlind = u"#{!0xFF8000FF!0xFF8000FF!0xFFFFFFFF!0xFFFFFFFF}";

// Each token maps to a short, distinct word, so an expected message spells out which token was
// looked up, and a mixed-up token fails the comparison.
const std::map<std::u16string, std::u16string> kEffectTexts = {
    {u"Message.blindrecovery", u"SightBack"},
    {u"Message.stunrecovery", u"ShockGone"},
    {u"Message.poisonrecovery", u"PoisonGone"},
    {u"Message.gainaction", u"AP"},
    {u"Message.gainmovement", u"MP"},
    {u"Message.vampirism", u"Vamp"},
    {u"Message.teleport", u"Tele"},
    {u"Message.Melee", u"Melee"},
    {u"Message.Trap", u"Trap"},
    {u"Message.Cure", u"Cure"},
    {u"Message.Bleeding", u"Bleed"},
    {u"Message.Critical", u"Crit"},
    {u"Message.Scratch", u"Scratch"},
    {u"Message.Poison", u"Poison"},
    {u"Message.Shock", u"Shock"},
    {u"Message.Blind", u"Blind"},
    {u"Message.BrokenArmor", u"Broken"},
};

// The action points are fixed at 2 and 4, so two records built here differ only in hit points,
// shock and blindness. Shock and blindness are fractions: a rise from 0 to 0.25 is shown as 25%. A
// test that cares about the points overwrites them afterwards.
UnitBattleState State(int16_t hp, float shock = 0.0f, float blind = 0.0f) {
  UnitBattleState state;
  state.hitPoints = hp;
  state.moveActionPoints = 2;
  state.commonActionPoints = 4;
  state.shock = shock;
  state.blind = blind;
  return state;
}

// The arguments keep the field order of UnitEffectMessage: delay, headline, two lines, status
// node, sound, markup. The strings are taken by value and moved on, so a concatenated text is not
// copied again.
UnitEffectMessage Message(int32_t delay, std::u16string headline, std::u16string line1, std::u16string line2,
                          const char* node, const char* sound, std::u16string markup) {
  return UnitEffectMessage{delay, std::move(headline), std::move(line1), std::move(line2), node,
                           sound, std::move(markup)};
}

// Recoveries and gains share one status node, an empty headline and the word on the second line,
// so the rows using this differ only in delay, word and sound.
UnitEffectMessage Restore(int32_t delay, const char16_t* word, const char* sound) {
  return Message(delay, u"", u"", kHit + word, "/-object/status/eff_restore.xml", sound, kHit);
}

// One line per message, for a readable difference when a schedule fails. The markup field is left
// out, so equal dumps do not prove equal messages and the vectors have to be compared as well.
std::string Dump(const std::vector<UnitEffectMessage>& messages) {
  std::string out;
  for (const UnitEffectMessage& m : messages) {
    out += std::to_string(m.delay) + " [" + WideToUtf8(m.headline) + "|" + WideToUtf8(m.line1) + "|" +
           WideToUtf8(m.line2) + "] " + m.statusNode + " " + m.sound + "\n";
  }
  return out;
}

// A 20 × 20 battle: own 7701 at (5, 5) selected, own 7702 at (3, 3), the enemy's 8801 at (9, 5) and 8802
// off the map; a destructible map item 9001 with 50 hit points at (12, 12). Texts from a table.
class BattleSessionUnitEffectsTest : public BattleFixture {
 protected:
  // The base fixture comes first and the drawing second, since the item needs the map that
  // DrawBattle puts behind visualMap.
  void SetUp() override {
    BattleFixture::SetUp();
    texts = std::make_unique<ScopedTokenLocalizer>(kEffectTexts);
    DrawBattle(std::vector<std::string>(20, std::string(20, '.')),
               {{.id = 7701, .cell = CellPoint(5, 5)},
                {.id = 7702, .cell = CellPoint(3, 3)},
                {.id = 8801, .owner = kEnemyPlayer, .cell = CellPoint(9, 5)},
                {.id = 8802, .owner = kEnemyPlayer, .cell = CellPoint(-1, -1)}});
    auto item =
        MakeIntrusive<MapItem>(CellPoint(12, 12), MapDataRepository::Instance().FindObjectProto("wall-1x1"));
    // Id and hit points are set before the item joins the map. The value 50 is what the map item
    // test later expects to find unchanged.
    item->SetId(9001);
    item->SetHitPoints(50);
    Session().visualMap->GetMap()->AddItem(item, 0);
    Session().selectedUnitId = 7701;
    // The shot starts on the cell of 8801. Damage arrows point towards this cell, and its
    // visibility decides whether a missed shot gets an arrow.
    Session().lastShot.from = CellPoint(9, 5);
    // The recorder is shared between the session and the fixture, so a test can read the calls the
    // session made on it.
    previews = std::make_shared<RecordingHoverPreviews>();
    Session().hoverPreviews = previews;
  }
  // The texts go last, so the table is still in place while the base fixture takes the battle
  // down.
  void TearDown() override {
    BattleFixture::TearDown();
    texts.reset();
  }

  // The popping messages shown on a cell.
  static size_t MessagesOn(CellPoint cell) {
    // The lookup may give no root for a cell without effects; that counts as zero messages, which
    // lets tests ask about a cell where nothing was shown.
    const IntrusivePtr<CellEffectRoot> root =
        qlx::BattleMapView::Instance().GetCellEffects().Find(cell, false);
    return root ? root->GetNode()->ChildSnapshot().size() : 0;
  }
  // The root's damage arrows.
  static std::vector<IntrusivePtr<SceneNode>> Arrows() {
    std::vector<IntrusivePtr<SceneNode>> arrows;
    for (const auto& child : qlx::BattleMapView::Instance().GetRoot()->ChildSnapshot()) {
      // The cast is unchecked, so it relies on each child of the root being a SceneNode. Arrows
      // are told from the other nodes by their texture alone.
      auto node = StaticPointerCast<SceneNode>(child);
      if (node->GetTextureName() == u"/texture/effect/damagedir.png") arrows.push_back(node);
    }
    return arrows;
  }
  // Root children on render layer 3 (the damage node) or 6 (the shields).
  static size_t RootNodesOnLayer(int32_t layer) {
    // Counts whatever sits on the layer, whether or not the packet put it there. Compare it with a
    // count taken before the packet, not with a fixed number.
    size_t count = 0;
    for (const auto& child : qlx::BattleMapView::Instance().GetRoot()->ChildSnapshot())
      count += StaticPointerCast<SceneNode>(child)->GetLayer() == layer ? 1 : 0;
    return count;
  }
  size_t Played(const std::string& sound) const {
    return static_cast<size_t>(std::count(sounds->played.begin(), sounds->played.end(), sound));
  }

  std::unique_ptr<ScopedTokenLocalizer> texts;
  std::shared_ptr<RecordingHoverPreviews> previews;
};

using BattleSessionUnitEffects = BattleSessionUnitEffectsTest;

// The difference is scaled to percent and rounded: 0.004 gives 0.4 and so 0, 0.006 gives 0.6 and
// so 1. A NaN or infinite end counts as 0, so NaN to 0.25 is 25 and infinity to 0.1 is 10. The
// result stays within 10000 either way, even when both ends are huge with opposite signs.
TEST_F(BattleSessionUnitEffects, PercentDeltaRoundsAndTamesBadFloats) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const struct {
    float before;
    float after;
    int32_t delta;
  } cases[] = {
      {0.0f, 0.25f, 25}, {0.1f, 0.3f, 20},    {0.5f, 0.2f, -30},     {0.0f, 0.004f, 0},
      {0.0f, 0.006f, 1}, {nan, 0.25f, 25},    {0.25f, nan, -25},     {inf, 0.1f, 10},
      {0.0f, -inf, 0},   {0.0f, 1e9f, 10000}, {0.0f, -1e9f, -10000}, {-1e9f, 1e9f, 10000},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PercentDelta(c.before, c.after), c.delta) << c.before << " " << c.after;
}

// Delays come from a running offset that starts at 0. A recovery or gain moves it on by 300, a
// hit, shock, blindness or poison message by 100, so what follows depends on everything shown
// before it.
TEST_F(BattleSessionUnitEffects, MessageSchedule) {
  struct Case {
    const char* name;
    uint32_t flags;
    UnitBattleState before;
    UnitBattleState after;
    // A value of -1 means no source. In the rows below 0 adds the Melee line, 10 the Trap line,
    // and 4 no line.
    int8_t source;
    std::vector<UnitEffectMessage> messages;
    // True for a loss of hit points and also for shock gained without any such loss; a heal, a
    // recovery or falling shock leaves it false.
    bool lossOnMap;
    bool arrow;
  };
  // In the fourth row two recoveries take the offset to 600. The critical hit shows 100 - 70 = 30
  // there, shock 25% follows at 700, blindness 0.3 - 0.1 = 20% at 800, poison at 900 and broken
  // armour at 1000. Without a source a loss of 2000 still gets its number, while 2500 gets no
  // message though the loss itself still counts.
  const std::vector<Case> cases = {
      {"normal hit",
       0x2,
       State(80),
       State(60),
       4,
       {Message(0, kHit + u"20", u"", u"", "/-object/status/eff_damage_normal.xml", "", kHit)},
       true,
       true},
      {"heal alone",
       0x0,
       State(50),
       State(70),
       -1,
       {Message(0, kHeal + u"20", u"", kHeal + u"Cure", "/-object/status/eff_healing.xml",
                "/sound/group_medikit.xml", kHeal)},
       false,
       false},
      {"recoveries and gains 300 apart in their order",
       0x1000 | 0x2000 | 0x800 | 0x4000 | 0x8000 | 0x20000 | 0x10000,
       State(50),
       State(50),
       -1,
       {Restore(0, u"SightBack", "/sound/bonus2.ogg"), Restore(300, u"ShockGone", "/sound/bonus2.ogg"),
        Restore(600, u"PoisonGone", "/sound/bonus2.ogg"), Restore(900, u"AP", "/sound/bonus4.ogg"),
        Restore(1200, u"MP", "/sound/bonus4.ogg"), Restore(1500, u"Vamp", "/sound/bonus4.ogg"),
        Restore(1800, u"Tele", "/sound/bonus3.ogg")},
       false,
       false},
      {"then hit, shock, blindness and poison 100 apart; broken armour without a step",
       0x1000 | 0x4000 | 0x4 | 0x8 | 0x40,
       State(100, 0.0f, 0.1f),
       State(70, 0.25f, 0.3f),
       0,
       {Restore(0, u"SightBack", "/sound/bonus2.ogg"), Restore(300, u"AP", "/sound/bonus4.ogg"),
        Message(600, kCritical + u"30", u"Melee", kCritical + u"Crit",
                "/-object/status/eff_damage_critical.xml", "/sound/damage_critical.ogg", kCritical),
        Message(700, kShock + u"25%", u"", kShock + u"Shock", "/-object/status/eff_damage_shock.xml",
                "/sound/damage_shock.ogg", kShock),
        Message(800, kBlind + u"20%", u"", kBlind + u"Blind", "/-object/status/eff_damage_blind.xml",
                "/sound/damage_blind.ogg", kBlind),
        Message(900, u"", u"", kPoison + u"Poison", "/-object/status/eff_damage_poison.xml", "", kPoison),
        Message(1000, u"", u"", kHit + u"Broken", "/-object/status/eff_broken_armor.xml",
                "/sound/armorbroken.ogg", kHit)},
       true,
       true},
      {"bleeding",
       0x2,
       State(50),
       State(45),
       -1,
       {Message(0, kHit + u"5", u"Bleed", u"", "/-object/status/eff_damage_normal.xml",
                "/sound/damage_poison.ogg", kHit)},
       true,
       false},
      {"a loss over 2000 without a source shows no number",
       0x2,
       State(3000),
       State(500),
       -1,
       {},
       true,
       false},
      {"a loss of exactly 2000 without a source still shows",
       0x0,
       State(2500),
       State(500),
       -1,
       {Message(0, kPoison + u"2000", u"", kPoison + u"Poison", "/-object/status/eff_damage_poison.xml",
                "/sound/damage_poison.ogg", kPoison)},
       true,
       false},
      {"scratch by a mine",
       0x1,
       State(50),
       State(47),
       10,
       {Message(0, kHit + u"3", u"Trap", kHit + u"Scratch", "/-object/status/eff_damage_normal.xml", "",
                kHit)},
       true,
       true},
      {"vampirism alone: the bare number after its message",
       0x20000,
       State(50),
       State(40),
       4,
       {Restore(0, u"Vamp", "/sound/bonus4.ogg"), Message(300, u"10", u"", u"", "", "", u"")},
       true,
       true},
      {"shock gained alone holds",
       0x0,
       State(50, 0.1f),
       State(50, 0.2f),
       -1,
       {Message(0, kShock + u"10%", u"", kShock + u"Shock", "/-object/status/eff_damage_shock.xml",
                "/sound/damage_shock.ogg", kShock)},
       true,
       false},
      {"shock lost shows nothing", 0x0, State(50, 0.5f), State(50, 0.2f), -1, {}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UnitEffectInput input;
    input.before = c.before;
    input.after = c.after;
    input.flags = c.flags;
    input.source = c.source;
    // All rows are on the map. Armour wear and the last shot's fields keep their defaults here and
    // are varied in a test of their own.
    input.onMap = true;
    const UnitEffectPlan plan = PlanUnitEffects(input);
    // The text form is compared first for its readable output; the next check compares the whole
    // messages, markup included.
    EXPECT_EQ(Dump(plan.messages), Dump(c.messages));
    EXPECT_EQ(plan.messages, c.messages);
    EXPECT_EQ(plan.lossOnMap, c.lossOnMap);
    EXPECT_EQ(plan.arrow, c.arrow);
  }
}

TEST_F(BattleSessionUnitEffects, ShieldsTeleportAndTheMapCondition) {
  UnitEffectInput input;
  input.before = State(50);
  input.after = State(40);
  // 0x780 is four bits, 0x80 to 0x400, and the plan has to list four shield nodes in a fixed
  // order. 0x10000 asks for the teleport and 0x2 is the normal hit.
  input.flags = 0x780 | 0x10000 | 0x2;
  input.source = 4;
  input.onMap = true;
  const UnitEffectPlan plan = PlanUnitEffects(input);
  EXPECT_EQ(plan.shields, (std::vector<std::string>{
                              "/-object/effect/shield-turtle.xml", "/-object/effect/shield-splash.xml",
                              "/-object/effect/shield-shelter.xml", "/-object/effect/shield-enclave.xml"}));
  EXPECT_TRUE(plan.teleport);

  // Off the map: nothing shows and nothing holds, but the hit points still change.
  input.onMap = false;
  const UnitEffectPlan off = PlanUnitEffects(input);
  EXPECT_TRUE(off.messages.empty());
  EXPECT_TRUE(off.shields.empty());
  EXPECT_FALSE(off.lossOnMap);
  EXPECT_FALSE(off.arrow);
  // The change is after minus before, 40 - 50 = -10, so a loss is negative.
  EXPECT_EQ(off.dHp, -10);
}

// The unit starts each row at 50 hit points. Both results need a loss, a source of 0 or more and
// some flag set. The arrow also needs a shot that did not miss or whose origin is seen. Wear
// ignores the miss, but needs a positive amount and a normal or critical hit: a scratch (0x1)
// draws an arrow and wears nothing.
TEST_F(BattleSessionUnitEffects, ArrowAndArmourWearRows) {
  struct Case {
    uint32_t flags;
    int16_t after;
    int8_t source;
    int8_t wear;
    bool missed;
    bool originSeen;
    bool arrow;
    bool wearArmour;
  };
  const Case cases[] = {
      {0x2, 40, 4, 3, false, false, true, true},   {0x4, 40, 4, 3, false, false, true, true},
      {0x1, 40, 4, 3, false, false, true, false},  {0x2, 40, -1, 3, false, false, false, false},
      {0x2, 40, 4, 0, false, false, true, false},  {0x2, 40, 4, -1, false, false, true, false},
      {0x2, 60, 4, 3, false, false, false, false}, {0x0, 40, 4, 3, false, false, false, false},
      {0x2, 40, 4, 3, true, false, false, true},   {0x2, 40, 4, 3, true, true, true, true},
      {0x2, 40, 0, 127, false, false, true, true},
  };
  for (const Case& c : cases) {
    UnitEffectInput input;
    input.before = State(50);
    input.after = State(c.after);
    input.flags = c.flags;
    input.source = c.source;
    input.armourWear = c.wear;
    input.onMap = true;
    input.lastShotMissed = c.missed;
    input.lastShotOriginSeen = c.originSeen;
    const UnitEffectPlan plan = PlanUnitEffects(input);
    // The int8_t values are widened to int because a stream would print them as characters.
    EXPECT_EQ(plan.arrow, c.arrow) << c.flags << " " << int{c.source} << " " << c.missed << c.originSeen;
    EXPECT_EQ(plan.wearArmour, c.wearArmour) << c.flags << " " << int{c.source} << " " << int{c.wear};
  }
}

TEST_F(BattleSessionUnitEffects, AHitShowsHoldsAndAppliesTheState) {
  BattleSession& session = Session();
  // Cleared first, so the hold found afterwards can only come from this packet.
  session.packetQueue.SetHoldUntil(0);
  // The checks below demand exact times counted from this value, so the game clock must not move
  // on between here and the packet.
  const int64_t now = GameNow();
  const size_t damageBefore = RootNodesOnLayer(3);
  UnitBattleState state = State(60);
  // Values other than the defaults 2 and 4 of State, so finding them on the unit shows that the
  // packet's points were stored.
  state.moveActionPoints = 1;
  state.commonActionPoints = 2;
  EXPECT_TRUE(session.OnUnitEffects(7701, state, 0x2, 4, 0));
  EXPECT_EQ(session.packetQueue.GetHoldUntil(), now + 200);
  EXPECT_EQ(UnitOf(7701)->GetState().hitPoints, 60);
  EXPECT_EQ(UnitOf(7701)->GetState().moveActionPoints, 1);
  EXPECT_EQ(UnitOf(7701)->GetState().commonActionPoints, 2);
  EXPECT_EQ(MessagesOn(CellPoint(5, 5)), 1u);
  EXPECT_GE(RootNodesOnLayer(3), damageBefore + 2) << "the damage node and the arrow";

  // The arrow points from the unit at (-270, 0) to the shot's origin at (-150, -60).
  const auto arrows = Arrows();
  ASSERT_EQ(arrows.size(), 1u);
  const SceneNode& arrow = *arrows[0];
  EXPECT_EQ(*arrow.GetPosition(), Vector3f(-270.0f, 0.0f, 0.0f));
  // The way from the unit to the origin is (120, -60), and atan2(-60, 120) is -0.4636476.
  EXPECT_NEAR(*arrow.GetRotation(), -0.4636476f, 1e-5f);
  // The arrow is gone at the moment its last key reaches full transparency: opaque white until
  // 100, then fading and shrinking to 0.8 until 800.
  EXPECT_EQ(arrow.GetDeathTime(), now + 800);
  const auto& keys = arrow.GetKeyframes();
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[0]->GetTime(), now + 100);
  EXPECT_EQ(keys[0]->GetColor(), 0xFFFFFFFFu);
  EXPECT_EQ(keys[1]->GetTime(), now + 800);
  EXPECT_EQ(keys[1]->GetColor(), 0x00FFFFFFu);
  EXPECT_EQ(keys[1]->GetScale(), Vector2f(0.8f, 0.8f));
  EXPECT_EQ(arrow.GetVisualProperties()->anchorx, 6.0f);
  EXPECT_EQ(arrow.GetVisualProperties()->anchory, 16.0f);
}

TEST_F(BattleSessionUnitEffects, AHealAloneNeitherHoldsNorPointsButShowsTheCure) {
  BattleSession& session = Session();
  session.packetQueue.SetHoldUntil(0);
  // Lowered first so that the 70 in the packet is a gain of 20. With no loss there must be no
  // hold, no arrow and no new node on layer 3.
  UnitOf(7701)->GetState().hitPoints = 50;
  const size_t layer3 = RootNodesOnLayer(3);
  EXPECT_TRUE(session.OnUnitEffects(7701, State(70), 0, -1, 0));
  EXPECT_EQ(session.packetQueue.GetHoldUntil(), 0);
  EXPECT_TRUE(Arrows().empty());
  EXPECT_EQ(RootNodesOnLayer(3), layer3);
  EXPECT_EQ(MessagesOn(CellPoint(5, 5)), 1u);
  EXPECT_EQ(Played("/sound/group_medikit.xml"), 1u);
  EXPECT_EQ(UnitOf(7701)->GetState().hitPoints, 70);
}

TEST_F(BattleSessionUnitEffects, AMissedShotFromAnUnseenCellDrawsNoArrow) {
  BattleSession& session = Session();
  // Bit 0x1 marks the last shot as missed; only then does the visibility of its origin matter for
  // the arrow.
  session.lastShot.flags = 0x1;
  session.visibilityMatrix->At(9, 5) = 0;
  EXPECT_TRUE(session.OnUnitEffects(7701, State(90), 0x2, 4, 0));
  EXPECT_TRUE(Arrows().empty());
  // The same miss, now from a seen cell. The first packet left no arrow, so the one counted here
  // belongs to the second, whose 80 is again below the stored 90.
  session.visibilityMatrix->At(9, 5) = 1;
  EXPECT_TRUE(session.OnUnitEffects(7701, State(80), 0x2, 4, 0));
  EXPECT_EQ(Arrows().size(), 1u);
}

TEST_F(BattleSessionUnitEffects, AHugeBleedingLossIsAppliedWithoutText) {
  // 3000 down to 500 is a loss of 2500, above the limit of 2000 for a loss without a source. Only
  // the message is dropped; the new hit points are still stored.
  UnitOf(7701)->GetState().hitPoints = 3000;
  EXPECT_TRUE(Session().OnUnitEffects(7701, State(500), 0x2, -1, 0));
  EXPECT_EQ(MessagesOn(CellPoint(5, 5)), 0u);
  EXPECT_EQ(UnitOf(7701)->GetState().hitPoints, 500);
}

TEST_F(BattleSessionUnitEffects, AMapItemFlashesAndKeepsItsHitPoints) {
  BattleSession& session = Session();
  session.packetQueue.SetHoldUntil(0);
  const int64_t now = GameNow();
  const IntrusivePtr<MapItem> item = session.visualMap->GetMap()->FindItem(9001);
  ASSERT_TRUE(item);
  // Without state nodes there would be no fading copies and the node count below would prove less.
  ASSERT_FALSE(item->GetStateNodes().empty());
  const size_t rootBefore = qlx::BattleMapView::Instance().GetRoot()->ChildSnapshot().size();
  EXPECT_TRUE(session.OnUnitEffects(9001, State(20), 0x2, 4, 0));
  // The packet says 20, but for a map item the record only drives the effects; its hit points are
  // not taken over.
  EXPECT_EQ(item->GetHitPoints(), 50);
  // The damage node, the arrow, the cell's effect root for the message and a fading copy of each of the
  // item's nodes.
  EXPECT_EQ(qlx::BattleMapView::Instance().GetRoot()->ChildSnapshot().size(),
            rootBefore + 3 + item->GetStateNodes().size());
  EXPECT_EQ(session.packetQueue.GetHoldUntil(), now + 200);
  EXPECT_EQ(MessagesOn(CellPoint(12, 12)), 1u);
}

TEST_F(BattleSessionUnitEffects, UnknownIdsAndUnitsOffTheMap) {
  BattleSession& session = Session();
  // An id that fits neither a unit nor a map item is refused with false.
  EXPECT_FALSE(session.OnUnitEffects(4242, State(10), 0x2, 4, 0));

  session.packetQueue.SetHoldUntil(0);
  // A unit off the map still accepts the packet and stores its 40 hit points, but shows nothing
  // and holds nothing, even with a hit and all four shield bits set.
  EXPECT_TRUE(session.OnUnitEffects(8802, State(40), 0x2 | 0x780, 4, 0));
  EXPECT_EQ(session.packetQueue.GetHoldUntil(), 0);
  EXPECT_EQ(MessagesOn(CellPoint(-1, -1)), 0u);
  EXPECT_EQ(UnitOf(8802)->GetState().hitPoints, 40);
}

TEST_F(BattleSessionUnitEffects, ADeadUnitIsRemovedAfterItsStateIsStored) {
  BattleSession& session = Session();
  EXPECT_TRUE(session.OnUnitEffects(8801, State(0), 0x2, 4, 0));
  // The fallen unit can still be looked up by id with its final state and a leave time set; it is
  // only missing from the active units. Removing it before storing the state would lose the zero.
  EXPECT_EQ(UnitOf(8801)->GetState().hitPoints, 0);
  EXPECT_NE(UnitOf(8801)->GetLeaveTime(), 0);
  EXPECT_FALSE(session.unitManager->FindActiveUnit(8801));
}

TEST_F(BattleSessionUnitEffects, TeleportSetsTheFiguresFlag) {
  ASSERT_NE(VisualOf(7702), nullptr);
  EXPECT_FALSE(VisualOf(7702)->IsTeleportPending());
  EXPECT_TRUE(Session().OnUnitEffects(7702, State(100), 0x10000, -1, 0));
  // The packet only leaves the teleport pending on the figure, so the flag can still be read after
  // the call returns.
  EXPECT_TRUE(VisualOf(7702)->IsTeleportPending());
}

TEST_F(BattleSessionUnitEffects, ArmourWearsAndASpentOneLeavesTheSlot) {
  const IntrusivePtr<GameUnit> unit = UnitOf(7701);
  auto armour = MakeIntrusive<Stuff>();
  armour->id = 77010;
  armour->SetPrototype(10001);
  ASSERT_TRUE(armour->HasDurability());
  armour->durability = 5;
  unit->GetContainer()->Add(armour);
  // Armour is found through two places: the slot holds the id and the container holds the item.
  // Both are needed, and the check below makes sure the lookup works before any wear is counted.
  unit->GetUnit()->slotStuffIds[0] = 77010;
  ASSERT_EQ(unit->GetArmor(), armour);

  struct Case {
    uint32_t flags;
    int8_t source;
    int8_t wear;
    int16_t durability;
  };
  // The rows share one armour, so their order matters: the first four leave it at 5, the normal
  // hit takes 2 and leaves 3, the critical one takes 1 and leaves 2.
  const Case cases[] = {
      {0x1, 4, 3, 5},   // a scratch wears nothing
      {0x2, -1, 3, 5},  // nor does bleeding
      {0x2, 4, 0, 5},   // nor a wear of 0
      {0x2, 4, -1, 5},  // nor a negative one
      {0x2, 4, 2, 3},   // a normal hit
      {0x4, 0, 1, 2},   // a critical one
  };
  int16_t hp = 100;
  for (const Case& c : cases) {
    // Each packet goes 5 lower, from 95 to 70, because wear needs a real loss of hit points. The
    // later packets go on down with 60 and 50.
    hp = static_cast<int16_t>(hp - 5);
    EXPECT_TRUE(Session().OnUnitEffects(7701, State(hp), c.flags, c.source, c.wear));
    EXPECT_EQ(armour->durability, c.durability) << c.flags << " " << int{c.source} << " " << int{c.wear};
  }
  // A wear of 127 against the 2 points left uses the armour up. It has to leave the container and
  // its slot id has to go back to 0, or the slot would name an item that no longer exists.
  EXPECT_TRUE(Session().OnUnitEffects(7701, State(60), 0x2, 4, 127));
  EXPECT_FALSE(unit->GetContainer()->FindById(77010));
  EXPECT_EQ(unit->GetUnit()->slotStuffIds[0], 0);

  // Without armour (or container) nothing wears and nothing fails.
  EXPECT_TRUE(Session().OnUnitEffects(7701, State(50), 0x2, 4, 5));
  EXPECT_TRUE(Session().OnUnitEffects(8801, State(50), 0x2, 4, 5));
}

TEST_F(BattleSessionUnitEffects, TheHoverIsRefreshedOnlyOnTheEffectsCell) {
  BattleSession& session = Session();
  session.hoverCell = CellPoint(7, 7);
  // Calls recorded before this point, during the set-up for example, would hide whether the packet
  // caused one.
  previews->calls.clear();
  session.OnUnitEffects(7701, State(90), 0x2, 4, 0);
  EXPECT_TRUE(previews->calls.empty());
  // This is the cell of 7701, so the effect now falls under the cursor and the preview has to be
  // refreshed.
  session.hoverCell = CellPoint(5, 5);
  session.OnUnitEffects(7701, State(80), 0x2, 4, 0);
  EXPECT_FALSE(previews->calls.empty());
}

TEST_F(BattleSessionUnitEffects, HostileRecordsGetASafeResult) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // The deadly record last: from then on the unit is gone and the packet is refused.
  const UnitBattleState records[] = {State(50, nan, nan), State(50, inf, -inf),     State(50, -inf, inf),
                                     State(32767),        State(50, 1e30f, -1e30f), State(-32768)};
  // Every bit at once and none at all, so each record passes through all the flag branches
  // together and through the plain comparison of states.
  const uint32_t flagSets[] = {0xFFFFFFFFu, 0x0u};
  const int8_t sources[] = {127, -128, -1};
  const int8_t wears[] = {-1, 127};
  for (const UnitBattleState& record : records) {
    for (const uint32_t flags : flagSets) {
      for (const int8_t source : sources) {
        for (const int8_t wear : wears) {
          // Read before the packet, because the packet itself may remove the unit. Each record is
          // sent 2 * 3 * 2 = 12 times. The last one kills on its first packet, which still returns
          // true, and its other 11 are refused.
          const bool active = Session().unitManager->FindActiveUnit(7702) != nullptr;
          // Back to 50 so that each accepted packet starts from the same state. A removed unit is
          // left alone, which is why its hit points must still read -32768 after the refused
          // packets.
          if (active) UnitOf(7702)->GetState() = State(50);
          EXPECT_EQ(Session().OnUnitEffects(7702, record, flags, source, wear), active);
          EXPECT_EQ(UnitOf(7702)->GetState().hitPoints, active ? record.hitPoints : int16_t{-32768});
        }
      }
    }
  }
}

}  // namespace
}  // namespace qlx::test
