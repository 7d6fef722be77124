/*
 * Pins the exact text that item hints and their requirement blocks consist of, icon and colour
 * markup included, by comparing whole UTF-16 strings. A test builds an item from a sample
 * prototype, sets fields on it directly, and varies the stats, level, ammunition container, full
 * form and grenade mode handed to the builders. Fake hooks supply outside answers such as market
 * state and moderator flags. The fixture is built anew for each test, but GameSettings is a
 * singleton that outlives it, so tests whose numbers depend on skill effects clear that table
 * first.
 */
#include "game/model/StuffHint.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/model/ArmorProto.h"
#include "game/model/GameContainer.h"
#include "game/model/GameSettings.h"
#include "game/model/Stuff.h"
#include "game/model/UnitStats.h"
#include "tests/game/model/FakeModelHooks.h"
#include "tests/game/model/ModelTestSupport.h"
#include "tests/game/model/SampleLanguage.h"

namespace qlx {
namespace {

// The default argument is three zeros, so a plain call still writes all three slots. The prototype
// is set first and the slots afterwards, which leaves the caller's modifications as the last word.
IntrusivePtr<Stuff> SampleItem(uint16_t prototypeId, std::array<int8_t, 3> modifications = {}) {
  auto item = MakeIntrusive<Stuff>();
  item->SetPrototype(prototypeId);
  for (int32_t slot = 0; slot < 3; ++slot) item->modifications.SetSlot(slot, modifications[slot]);
  return item;
}

// The sample language, the sample items and fake hooks.
class StuffHint : public testing::Test {
 protected:
  // GoogleTest calls this once the members below are built, so the log and the hooks are already
  // in place when the language is set.
  void SetUp() override { test::UseSampleLanguage(); }

  // Members are destroyed in reverse order, so the hooks are undone while this log still exists.
  std::shared_ptr<RecordingLogTarget> log = AttachRecordingLog();
  test::ScopedFakeModelHooks hooks;
  UnitStats stats;
};

// Ends in a newline because the section text is appended straight after it. The first colour
// belongs to an unmodified item; the Durable armour further down has another one in the same
// place.
constexpr const char16_t* kArmorName = u"#{s_armor}#[@1]#[*0]#[!0xFF999999]#{!0xFF000000}Kevlar vest\n";
constexpr const char16_t* kArmorSection =
    u"Resistance: 5%-15%\nDamage: 10%\nCritical hits: 5%\nCritical power: 20%\nShock: 15%\nBlindness: 25%\n"
    u"Poison: 30%\nSplash: 10%\n";

// The sixth argument selects the full form. Weight and durability are the only lines that separate
// the two forms here, and a new item starts at its maximum of 100.
TEST_F(StuffHint, ArmourFullAndNotFull) {
  auto armour = SampleItem(10001);
  EXPECT_EQ(std::u16string(kArmorName) + kArmorSection + u"Weight: 6\nDurability: 100/100\n",
            BuildStuffHint(*armour, &stats, nullptr, 0, nullptr, true, false));
  EXPECT_EQ(std::u16string(kArmorName) + kArmorSection,
            BuildStuffHint(*armour, &stats, nullptr, 0, nullptr, false, false));
}

TEST_F(StuffHint, MarketLineBeforeTheModeratorLine) {
  auto armour = SampleItem(10001);
  armour->id = 77;
  // The fake market lists item ids, so this has to match the id set above for the "Cannot be used
  // now" line to appear.
  hooks->onMarket = {77};
  hooks->flags = 0x80;
  EXPECT_EQ(
      std::u16string(kArmorName) + kArmorSection +
          u"Weight: 6\nDurability: 100/100\n\nCannot be used now\nLevel: 1, Rank: 0, ProtoID: 10001, ID: 77",
      BuildStuffHint(*armour, &stats, nullptr, 0, nullptr, true, false));
  // Not full: the name, the section and the moderator line.
  EXPECT_EQ(std::u16string(kArmorName) + kArmorSection + u"\nLevel: 1, Rank: 0, ProtoID: 10001, ID: 77",
            BuildStuffHint(*armour, &stats, nullptr, 0, nullptr, false, false));
}

// The limit is exclusive: 19999 still prints its line and 20000 prints nothing. Durability may
// exceed the maximum, and both figures are then shown as they are, 19999/1000.
TEST_F(StuffHint, DurabilityLineBelow20000Only) {
  struct Case {
    int16_t durability;
    std::u16string line;
  };
  // Durable armour: maximum 1000.
  const std::vector<Case> cases = {{19999, u"Durability: 19999/1000\n"}, {20000, u""}, {32000, u""}};
  for (const auto& c : cases) {
    auto armour = SampleItem(10001, {1, 0, 0});
    armour->durability = c.durability;
    const std::u16string hint = BuildStuffHint(*armour, nullptr, nullptr, 0, nullptr, true, false);
    // Anchoring on the weight line makes the empty cases meaningful: with nothing expected after
    // it, the hint must stop right there, so a stray durability line fails the test.
    EXPECT_TRUE(hint.ends_with(u"Weight: 6\n" + c.line)) << c.durability;
  }
}

// A modification in the first slot puts its own line above the item's name. Both lines carry the
// modified colour, but only the last one gets the icon, so the first begins with an empty icon
// part.
TEST_F(StuffHint, IconMarkupGoesBeforeTheLastNameLine) {
  auto armour = SampleItem(10001, {1, 0, 0});
  EXPECT_EQ(
      u"#[@1]#[*0]#[!0xFF3366FF]#{!0xFF000000}Durable \n"
      u"#{s_armor}#[@1]#[*0]#[!0xFF3366FF]#{!0xFF000000}Kevlar vest\n" +
          std::u16string(kArmorSection),
      BuildStuffHint(*armour, &stats, nullptr, 0, nullptr, false, false));
}

TEST_F(StuffHint, SpecialItems) {
  // With this set, the special text comes back in angle brackets, which shows that it went through
  // the hook. The later bounty tests leave it off and see the text without brackets.
  hooks->expand = true;
  auto trophy = SampleItem(101);
  trophy->specialText = "Bob";
  EXPECT_EQ(u"#{s_bodypart}#[@1]#[*0]#[!0xFFFF00FF]#{!0xFF000000}Trophy\n<Bob>Weight: 1\n",
            BuildStuffHint(*trophy, &stats, nullptr, 0, nullptr, true, false));
  // The bounty's text belongs to the short form too, and needs no stats. It ends without a
  // newline, whereas the trophy's text runs directly into the weight line.
  auto bounty = SampleItem(103);
  bounty->specialText = "Bob";
  EXPECT_EQ(u"#{s_bodypart}#[@1]#[*0]#[!0xFF999999]#{!0xFF000000}Bounty\nWanted: <Bob>, alive",
            BuildStuffHint(*bounty, nullptr, nullptr, 0, nullptr, false, false));
}

TEST_F(StuffHint, SpecialTextCarriesNoLink) {
  auto bounty = SampleItem(103);
  // Both markup runs are dropped along with the words inside them, so "Eve" vanishes as well. The
  // space after "Bob" lies outside the markup and stays, hence "Bob , alive".
  bounty->specialText = "#{:www|x}Bob #{:nick|Eve}";
  EXPECT_EQ(u"#{s_bodypart}#[@1]#[*0]#[!0xFF999999]#{!0xFF000000}Bounty\nWanted: Bob , alive",
            BuildStuffHint(*bounty, nullptr, nullptr, 0, nullptr, false, false));
}

TEST_F(StuffHint, TheNameIsLocalisedAndAnotherPlayersTextIsNot) {
  // A key in a player's text is shown as it came; the item's own name lines are in the language.
  auto bounty = SampleItem(103);
  // This is the form of a language key, so localising the finished hint as a whole would replace
  // it. Name lines therefore have to be localised before the player's text is joined to them.
  bounty->specialText = "$hierarchy.stuff.armor_1";
  EXPECT_EQ(
      u"#{s_bodypart}#[@1]#[*0]#[!0xFF999999]#{!0xFF000000}Bounty\nWanted: $hierarchy.stuff.armor_1, alive",
      BuildStuffHint(*bounty, nullptr, nullptr, 0, nullptr, false, false));
}

// A missing prototype wins over everything else: even with the moderator flag, the full form and
// grenade mode requested, both builders return an empty string.
TEST_F(StuffHint, WithoutPrototypeEmpty) {
  Stuff item;
  hooks->flags = 0x80;
  EXPECT_EQ(u"", BuildStuffHint(item, &stats, nullptr, 5, nullptr, true, true));
  EXPECT_EQ(u"", BuildStuffRequirementText(item, &stats, 5, nullptr, true));
}

TEST_F(StuffHint, RequirementText) {
  struct Case {
    const char* name;
    uint16_t prototypeId;
    std::array<int8_t, 3> modifications;
    int16_t skillIndex;
    int16_t skill;
    // Zero turns the level check off, which the "level 0 skips" case shows with the level 3 rifle.
    // The grenade and upgrade cases use it to leave the level out.
    int32_t level;
    // False means an empty container, which is reported as lacking ammunition. A null container is
    // a different case, tested after the loop.
    bool withAmmo;
    bool grenadeMode;
    std::u16string text;
  };
  // Rifle 50001: level 3, skill 20 (assault rifle, 4), ammunition 49000. Grenade 59001: skill 10 (6).
  // Upgrade 50040 installs as the grenade.
  const std::vector<Case> cases = {
      {"usable", 50001, {}, 4, 20, 3, true, false, u""},
      {"level", 50001, {}, 4, 20, 2, true, false, u"Requires:\n- level 3\n\n"},
      {"level 0 skips", 50001, {}, 4, 20, 0, true, false, u""},
      {"skill", 50001, {}, 4, 19, 3, true, false, u"Requires:\n- Assault rifle 20\n\n"},
      {"ammunition", 50001, {}, 4, 20, 3, false, false, u"Requires:\n- ammunition\n\n"},
      {"all",
       50001,
       {},
       4,
       0,
       1,
       false,
       false,
       u"Requires:\n- level 3\n- Assault rifle 20\n- ammunition\n\n"},
      {"negative skill", 50001, {23, 0, 0}, 4, -3, 3, true, false, u"Requires:\n- Assault rifle \n\n"},
      {"grenade mode", 59001, {}, 6, 25, 0, true, true, u"Requires:\n- grenade skill 30 to throw\n\n"},
      {"grenade mode met", 59001, {}, 6, 30, 0, true, true, u""},
      {"no grenade mode", 59001, {}, 6, 25, 0, true, false, u""},
      {"upgrade", 50040, {}, 6, 5, 0, true, false, u"Requires:\n- Grenade 10\n\n"},
  };
  auto ammunition = SampleItem(49000);
  for (const auto& c : cases) {
    // Container and stats are new for each case, so a skill or stack from one row cannot satisfy
    // the next. Only the one skill named by the row is set.
    GameContainer container;
    if (c.withAmmo) container.Add(ammunition);
    UnitStats unit;
    unit.skills[static_cast<size_t>(c.skillIndex)] = c.skill;
    EXPECT_EQ(c.text, BuildStuffRequirementText(*SampleItem(c.prototypeId, c.modifications), &unit, c.level,
                                                &container, c.grenadeMode))
        << c.name;
  }
  // Without stats only the level and the ammunition count.
  GameContainer empty;
  // The rifle also needs skill 20, but with null stats that line is left out. Level 1 is below 3
  // and the container is empty, so those two remain.
  EXPECT_EQ(u"Requires:\n- level 3\n- ammunition\n\n",
            BuildStuffRequirementText(*SampleItem(50001), nullptr, 1, &empty, false));
  // A null container drops the ammunition line as well, and grenade mode adds nothing for a rifle.
  EXPECT_EQ(u"Requires:\n- level 3\n\n",
            BuildStuffRequirementText(*SampleItem(50001), nullptr, 1, nullptr, true));
}

constexpr const char16_t* kRifleName =
    u"#{s_assaultrifle}#[@1]#[*0]#[!0xFF999999]#{!0xFF000000}Assault rifle\n";

TEST_F(StuffHint, WeaponFullWithAndWithoutAmmunition) {
  // Skill effects would shift the damage and distance figures below. The table sits in the shared
  // settings and another test writes to it, so a test that expects base numbers must clear it
  // itself.
  for (auto& skill : GameSettings::Instance().skillActions) skill.fill(0.0f);
  auto rifle = SampleItem(50001);
  // Exactly the required 20, which counts as met, so the first hint has no requirement block.
  stats.skills[4] = 20;
  GameContainer carried;
  carried.Add(SampleItem(49000));
  EXPECT_EQ(std::u16string(kRifleName) +
                u"Action points: 4 #{ap}#{ap}#{ap}#{ap}\n"
                u"Damage: 6-14, distance: 1-10\nNear: 10-14 at 90%, far: 6-9 at 40%\nShock: 10%\n"
                u"Ammunition: #{s_ammo}Light rounds (3)\n"
                u"Weight: 5\nDurability: 200/200\n",
            BuildStuffHint(*rifle, &stats, nullptr, 3, &carried, true, false));
  // An empty container changes two places: the requirement block appears after the name, and the
  // ammunition line switches to "Needs ammunition" without the name of the rounds.
  GameContainer empty;
  EXPECT_EQ(std::u16string(kRifleName) +
                u"Requires:\n- ammunition\n\n"
                u"Action points: 4 #{ap}#{ap}#{ap}#{ap}\n"
                u"Damage: 6-14, distance: 1-10\nNear: 10-14 at 90%, far: 6-9 at 40%\nShock: 10%\n"
                u"Needs ammunition: #{s_ammo}(3)\n"
                u"Weight: 5\nDurability: 200/200\n",
            BuildStuffHint(*rifle, &stats, nullptr, 3, &empty, true, false));
}

TEST_F(StuffHint, ModeratorSeesCriticalLinesAndTheDebugLine) {
  for (auto& skill : GameSettings::Instance().skillActions) skill.fill(0.0f);
  // Bit 0x80 brings both the critical lines and the closing debug line. With 0x40 instead, further
  // down, both are gone, while the silencer is still listed as built in.
  hooks->flags = 0x80;
  auto rifle = SampleItem(50001);
  rifle->id = 5;
  rifle->upgrades[0] = 50031;  // the silencer adds critical power 0.5
  EXPECT_EQ(std::u16string(kRifleName) +
                u"Damage: 6-14, distance: 1-10\nNear: 10-14 at 90%, far: 6-9 at 40%\n"
                u"Critical power: 50%\nShock: 10%\n"
                u"Needs ammunition: #{s_ammo}(3)\n"
                u"Built in:\n- silencer\n"
                u"\nLevel: 10, Rank: 0, ProtoID: 50001, ID: 5",
            BuildStuffHint(*rifle, nullptr, nullptr, 0, nullptr, false, false));
  hooks->flags = 0x40;
  EXPECT_EQ(std::u16string(kRifleName) +
                u"Damage: 6-14, distance: 1-10\nNear: 10-14 at 90%, far: 6-9 at 40%\nShock: 10%\n"
                u"Needs ammunition: #{s_ammo}(3)\n"
                u"Built in:\n- silencer\n",
            BuildStuffHint(*rifle, nullptr, nullptr, 0, nullptr, false, false));
}

// The skill of 25 is above the 10 for ordinary use but below the 30 for throwing, so only grenade
// mode prints a requirement. At 0.1 per point it is worth 2.5 of distance; the maximum reads 8
// normally and 6 in grenade mode.
TEST_F(StuffHint, GrenadeModeLowersTheSkillOnACopy) {
  for (auto& skill : GameSettings::Instance().skillActions) skill.fill(0.0f);
  GameSettings::Instance().skillActions[6][5] = 0.1f;  // distance_max per grenade skill point
  stats.skills[6] = 25;
  // Kept for the comparison after the first call: the builder must work out grenade mode without
  // changing the caller's stats, or the second hint would start from a lowered skill.
  const UnitStats before = stats;
  auto grenade = SampleItem(59001);
  const std::u16string name = u"#{s_grenade}#[@1]#[*0]#[!0xFF999999]#{!0xFF000000}Frag grenade\n";
  EXPECT_EQ(name +
                u"Requires:\n- grenade skill 30 to throw\n\n"
                u"Action points: 3 #{ap}#{ap}#{ap}\n"
                u"Damage: 20-30, distance: 2-6, radius: 1, dispersion: 0\nShock: 20%\n"
                u"Count: 5\nWeight: 1\n",
            BuildStuffHint(*grenade, &stats, nullptr, 0, nullptr, true, true));
  EXPECT_EQ(before.skills, stats.skills);
  EXPECT_EQ(name +
                u"Action points: 3 #{ap}#{ap}#{ap}\n"
                u"Damage: 20-30, distance: 2-8, radius: 1, dispersion: 0\nShock: 20%\n"
                u"Count: 5\nWeight: 1\n",
            BuildStuffHint(*grenade, &stats, nullptr, 0, nullptr, true, false));
}

// One icon is 5 characters and the text before the icons is 19, so 196 icons make 19 + 980 = 999,
// and one more would pass 1000. With 150 icons the line is 769 long and nothing is cut.
TEST_F(StuffHint, CostIconsFillTheLineBufferAtMost) {
  struct Case {
    int32_t ap;
    size_t icons;
    std::u16string start;
  };
  // The cost line is cut at 1000 characters: "Action points: 250 " leaves room for 196 icons.
  const std::vector<Case> cases = {{150, 150, u"Action points: 150 #{ap}"},
                                   {250, 196, u"Action points: 250 #{ap}"},
                                   {-3, 0, u"Action points: -3 \n"}};
  auto item = SampleItem(10001);
  for (const auto& c : cases) {
    // Only the prototype is swapped, so one item serves every case with a different action point
    // cost.
    item->prototype = MakeIntrusive<ArmorProto>(
        *test::ParseElement("<stuff><id>5</id><ap>" + std::to_string(c.ap) + "</ap></stuff>"));
    const std::u16string hint = BuildStuffHint(*item, &stats, nullptr, 0, nullptr, true, false);
    size_t icons = 0;
    // Stepping on by one character is enough, because the markup cannot overlap itself.
    for (size_t at = hint.find(u"#{ap}"); at != std::u16string::npos; at = hint.find(u"#{ap}", at + 1))
      ++icons;
    EXPECT_EQ(c.icons, icons) << c.ap;
    // The figure itself is printed unchanged, even when the icons are cut off or, for -3, when
    // there are none.
    EXPECT_NE(std::u16string::npos, hint.find(c.start)) << c.ap;
  }
}

}  // namespace
}  // namespace qlx
