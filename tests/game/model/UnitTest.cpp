/*
 * Tests a unit and its parts: the binary records, the equipment rules, directions and the hint
 * texts. Small helpers build little-endian records piece by piece, so that one outfit record
 * serves alone and inside a whole unit. The reading tests look at the stream position and at the
 * target, since a reader must take its exact length or leave the target as it was. The text tests
 * add the sample language on top of the same fixture.
 */
#include "game/model/Unit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/core/files/BaseFile.h"
#include "engine/core/files/MemoryFile.h"
#include "game/model/GameContainer.h"
#include "game/model/PercProto.h"
#include "game/model/PrototypeRepository.h"
#include "game/model/StatManager.h"
#include "game/model/Stuff.h"
#include "game/model/UnitBattleState.h"
#include "game/model/UnitDirection.h"
#include "game/model/UnitEquipmentSummary.h"
#include "game/model/UnitOutfit.h"
#include "game/model/UnitOutfitArray.h"
#include "tests/game/model/ModelTestSupport.h"
#include "tests/game/model/SampleLanguage.h"

namespace qlx {
namespace {

// Times count in steps of 100 nanoseconds: an hour is 3600 × 10,000,000 steps and a day is 24 of
// those hours.
constexpr int64_t kDay = 864000000000;
constexpr int64_t kHour = 36000000000;

// Low byte first: 1400 is 0x0578 and becomes 0x78, 0x05.
std::vector<uint8_t> Le16(uint16_t value) {
  return {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
}

// Low byte first, shifted as unsigned so that negative values keep their bit pattern: -2 becomes
// 0xFE followed by seven 0xFF.
std::vector<uint8_t> Le64(int64_t value) {
  std::vector<uint8_t> bytes;
  for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * i)));
  return bytes;
}

std::vector<uint8_t> Join(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> bytes;
  for (const auto& part : parts) bytes.insert(bytes.end(), part.begin(), part.end());
  return bytes;
}

// The length must not exceed the size of the bytes, as the end iterator is computed without a
// check.
std::vector<uint8_t> Prefix(const std::vector<uint8_t>& bytes, size_t length) {
  return std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
}

const std::vector<uint8_t> kBattleState = {0x2C, 0x01, 0x00, 0x00, 0x80, 0x3F, 0x03, 0x05, 0x00,
                                           0x00, 0x00, 0x3F, 0x07, 0x00, 0xCD, 0xCC, 0x4C, 0x3E};

// Permanent body 100 and hat 1400, temporary hair 620 until 0x0102030405060708.
std::vector<uint8_t> OutfitBytes(uint16_t temporaryHat = 0) {
  // 156 bytes for 13 layers: permanent ids of 2 bytes from 0, temporary ids of 2 bytes from 26,
  // expiry times of 8 bytes from 52. The offsets below follow from this, such as 8 × 2 = 16 for
  // permanent layer 8.
  std::vector<uint8_t> bytes(156, 0);
  bytes[0] = 100;
  bytes[16] = 0x78;  // permanent layer 8: 1400
  bytes[17] = 0x05;
  bytes[26 + 12] = 0x6C;  // temporary layer 6: 620
  bytes[26 + 13] = 0x02;
  bytes[26 + 16] = static_cast<uint8_t>(temporaryHat);
  bytes[26 + 17] = static_cast<uint8_t>(temporaryHat >> 8);
  const std::vector<uint8_t> expiry = Le64(0x0102030405060708);
  std::copy(expiry.begin(), expiry.end(), bytes.begin() + 52 + 6 * 8);
  // Gives the temporary hat a non-zero expiry time, so a test can see whether the time is dropped
  // along with the hat.
  if (temporaryHat != 0) std::fill(bytes.begin() + 52 + 8 * 8, bytes.begin() + 52 + 9 * 8, 0x11);
  return bytes;
}

// Unit 5 of owner 9, slots 11, 12, 13, the outfit above, then the stats flag.
std::vector<uint8_t> UnitBytes(const std::string& name, bool noStats) {
  std::vector<uint8_t> bytes = Join({Le64(5), Le64(9), Le16(static_cast<uint16_t>(name.size()))});
  bytes.insert(bytes.end(), name.begin(), name.end());
  // The flag is inverted: 1 says that no stats follow, 0 that the stats block comes next.
  bytes = Join({bytes, Le64(11), Le64(12), Le64(13), OutfitBytes(), {static_cast<uint8_t>(noStats ? 1 : 0)}});
  if (!noStats) {
    // Skills melee 5 and pistol 3, no perks.
    bytes = Join({bytes, {5, 0, 3, 0}, std::vector<uint8_t>(20, 0), {0, 0}});
  }
  return bytes;
}

class UnitTest : public testing::Test {
 protected:
  std::shared_ptr<RecordingLogTarget> log = AttachRecordingLog();
};

TEST_F(UnitTest, BattleStateReadsTheEighteenByteRecord) {
  // More data follows the record in the stream, so the position of 18 below shows that the reader
  // stops exactly at the record's end.
  auto file = test::StreamOf(test::WithSentinel(kBattleState));
  UnitBattleState state;
  ASSERT_TRUE(ReadUnitBattleState(file, state));
  EXPECT_EQ(18, file->GetPosition());
  EXPECT_EQ(300, state.hitPoints);
  EXPECT_EQ(1.0f, state.battleValue);
  EXPECT_EQ(3, state.moveActionPoints);
  EXPECT_EQ(5, state.commonActionPoints);
  EXPECT_EQ(0.5f, state.shock);
  EXPECT_EQ(7, state.poison);
  EXPECT_EQ(0.2f, state.blind);

  UnitBattleState ailments;
  // The ailments are the last ten bytes of the same record, from byte 8 on. Hit points are not
  // among them and stay 0.
  ASSERT_TRUE(ReadUnitAilments(
      test::StreamOf(std::vector<uint8_t>(kBattleState.begin() + 8, kBattleState.end())), ailments));
  EXPECT_EQ(0.5f, ailments.shock);
  EXPECT_EQ(7, ailments.poison);
  EXPECT_EQ(0.2f, ailments.blind);
  EXPECT_EQ(0, ailments.hitPoints);
}

TEST_F(UnitTest, ShortRecordsChangeNothing) {
  UnitBattleState original;
  original.hitPoints = 42;
  // Cuts the record at every length short of the full one. Each cut must fail, raise the stream's
  // error flag and leave the old 42, so values cannot be stored before the whole record is read.
  for (size_t length = 0; length < kBattleState.size(); ++length) {
    UnitBattleState state = original;
    auto file = test::StreamOf(Prefix(kBattleState, length));
    EXPECT_FALSE(ReadUnitBattleState(file, state)) << length;
    EXPECT_TRUE(file->HasReadError()) << length;
    EXPECT_EQ(42, state.hitPoints) << length;
  }
  const std::vector<uint8_t> triple = Join({Le64(1), Le64(-2), Le64(3)});
  for (size_t length = 0; length < triple.size(); ++length) {
    std::array<int64_t, 3> values{7, 7, 7};
    auto file = test::StreamOf(Prefix(triple, length));
    EXPECT_FALSE(ReadInt64Triple(file, values)) << length;
    EXPECT_TRUE(file->HasReadError()) << length;
    EXPECT_EQ((std::array<int64_t, 3>{7, 7, 7}), values) << length;
  }
  const std::vector<uint8_t> outfit = OutfitBytes();
  for (size_t length = 0; length < outfit.size(); ++length) {
    UnitOutfit target;
    // Layer 3 is 0 in the record and layer 0 is 100. Seeing 9 and 0 afterwards rules out both a
    // cleared and a partly filled outfit.
    target.permanentElements[3] = 9;
    auto file = test::StreamOf(Prefix(outfit, length));
    EXPECT_FALSE(target.Read(file)) << length;
    EXPECT_TRUE(file->HasReadError()) << length;
    EXPECT_EQ(9, target.permanentElements[3]) << length;
    EXPECT_EQ(0, target.permanentElements[0]) << length;
  }
  // The first record has neither name nor stats, the second has both, so the cuts also fall inside
  // the name and the stats block.
  for (const auto& bytes : {UnitBytes("", true), UnitBytes("ab", false)}) {
    for (size_t length = 0; length < bytes.size(); ++length) {
      Unit unit(1, 2);
      auto file = test::StreamOf(Prefix(bytes, length));
      EXPECT_FALSE(unit.Read(file)) << length;
      EXPECT_TRUE(file->HasReadError()) << length;
      // A complete read would give unit id 5, melee skill 5 and body 100, so the old values here
      // show that nothing was taken over.
      EXPECT_EQ(1, unit.unitId) << length;
      EXPECT_EQ(0, unit.stats->skills[0]) << length;
      EXPECT_EQ(0, unit.outfit.permanentElements[0]) << length;
    }
  }
  EXPECT_TRUE(log->HasLine("ReadUnitBattleState: truncated record"));
  EXPECT_TRUE(log->HasLine("Unit::Read: truncated record"));
}

TEST_F(UnitTest, TripleAndSummaries) {
  const std::vector<uint8_t> triple = Join({Le64(1), Le64(-2), Le64(3)});
  std::array<int64_t, 3> values{};
  ASSERT_TRUE(ReadInt64Triple(test::StreamOf(triple), values));
  EXPECT_EQ((std::array<int64_t, 3>{1, -2, 3}), values);
  auto out = MakeIntrusive<MemoryFile>();
  WriteInt64Triple(IntrusivePtr<BaseFile>(out.get()), values);
  EXPECT_EQ(triple, test::BytesOf(*out));

  // Two weapons and the armour with id 0. An empty place takes just its two id bytes, 3 × 2 = 6,
  // with no upgrades or modifications behind it.
  const std::vector<uint8_t> empty = {0, 0, 0, 0, 0, 0};
  UnitEquipmentSummary summary;
  // Set beforehand so that the 0 below is known to come from the record.
  summary.armorProtoId = 4;
  auto emptyFile = test::StreamOf(test::WithSentinel(empty));
  ASSERT_TRUE(ReadUnitEquipmentSummary(emptyFile, summary));
  EXPECT_EQ(6, emptyFile->GetPosition());
  EXPECT_EQ(0, summary.armorProtoId);

  // Weapon 50001 with upgrade 50031 and modifications 1, 14; no second weapon; armour 10001 with 20.
  const std::vector<uint8_t> full = {0x51, 0xC3, 0x6F, 0xC3, 0,    0,    0,    0,    0,    0,    0,
                                     0,    0x01, 0x0E, 0x00, 0x00, 0x00, 0x11, 0x27, 0x14, 0x00, 0x00};
  auto fullFile = test::StreamOf(test::WithSentinel(full));
  ASSERT_TRUE(ReadUnitEquipmentSummary(fullFile, summary));
  // The weapon takes 2 id, 10 upgrade and 3 modification bytes, the missing weapon 2, and the
  // armour 2 id and 3 modification bytes: 15 + 2 + 5 = 22.
  EXPECT_EQ(22, fullFile->GetPosition());
  EXPECT_EQ(50001, summary.weapons[0].protoId);
  EXPECT_EQ((std::array<uint16_t, 5>{50031, 0, 0, 0, 0}), summary.weapons[0].upgrades);
  EXPECT_EQ(14, summary.weapons[0].modifications.GetSlot(1));
  EXPECT_EQ(0, summary.weapons[1].protoId);
  EXPECT_EQ(10001, summary.armorProtoId);
  EXPECT_EQ(20, summary.armorModifications.GetSlot(0));

  for (const auto& bytes : {empty, full}) {
    for (size_t length = 0; length < bytes.size(); ++length) {
      UnitEquipmentSummary target;
      target.armorProtoId = 77;
      auto file = test::StreamOf(Prefix(bytes, length));
      EXPECT_FALSE(ReadUnitEquipmentSummary(file, target)) << length;
      EXPECT_TRUE(file->HasReadError()) << length;
      EXPECT_EQ(77, target.armorProtoId) << length;
    }
  }
}

TEST_F(UnitTest, MinimalUnitKeepsItsManager) {
  const std::vector<uint8_t> bytes = UnitBytes("", true);
  // Two ids (16), name length (2), three slots (24), the outfit (156) and the flag (1) make 199.
  ASSERT_EQ(199u, bytes.size());
  Unit unit(1, 2);
  // Remembered to check identity: a read must fill the existing manager and not replace it, and
  // without a stats block even its skills stay.
  StatManager* manager = unit.stats.get();
  unit.stats->skills[0] = 4;
  auto file = test::StreamOf(test::WithSentinel(bytes));
  ASSERT_TRUE(unit.Read(file));
  EXPECT_EQ(199, file->GetPosition());
  EXPECT_EQ(5, unit.unitId);
  EXPECT_EQ(9, unit.ownerId);
  EXPECT_EQ("", unit.name);
  EXPECT_EQ((std::array<int64_t, 3>{11, 12, 13}), unit.slotStuffIds);
  EXPECT_EQ(100, unit.outfit.permanentElements[0]);
  EXPECT_EQ(620, unit.outfit.temporaryElements[6]);
  EXPECT_EQ(manager, unit.stats.get());
  EXPECT_EQ(4, unit.stats->skills[0]);

  const std::vector<uint8_t> withStats = UnitBytes("Rex", false);
  // Three name bytes and 26 stats bytes more than the minimal unit: 199 + 3 + 26 = 228.
  ASSERT_EQ(228u, withStats.size());
  auto statsFile = test::StreamOf(test::WithSentinel(withStats));
  ASSERT_TRUE(unit.Read(statsFile));
  EXPECT_EQ(228, statsFile->GetPosition());
  EXPECT_EQ("Rex", unit.name);
  EXPECT_EQ(manager, unit.stats.get());
  EXPECT_EQ(5, unit.stats->skills[0]);
  EXPECT_EQ(3, unit.stats->skills[1]);
}

TEST_F(UnitTest, HostileNameLength) {
  Unit unit(1, 2);
  // The name claims 65535 bytes but four follow. The read has to fail on the missing bytes and
  // keep the old unit id.
  const std::vector<uint8_t> bytes = Join({Le64(5), Le64(9), {0xFF, 0xFF, 'a', 'b', 'c', 'd'}});
  auto file = test::StreamOf(bytes);
  EXPECT_FALSE(unit.Read(file));
  EXPECT_TRUE(file->HasReadError());
  EXPECT_EQ(1, unit.unitId);
}

TEST_F(UnitTest, NewUnit) {
  Unit unit(3, 4);
  EXPECT_EQ((std::array<int64_t, 3>{0, 0, 0}), unit.slotStuffIds);
  EXPECT_FALSE(unit.slotsCleared);
  EXPECT_EQ("", unit.name);
  ASSERT_NE(nullptr, unit.stats);
  EXPECT_TRUE(unit.stats->HasPerk(0));
  unit.slotStuffIds = {1, 2, 3};
  unit.ClearSlots();
  EXPECT_TRUE(unit.slotsCleared);
  EXPECT_EQ((std::array<int64_t, 3>{0, 0, 0}), unit.slotStuffIds);
}

// With permanent hat 1400, the temporary hats 1350 and 1400 are dropped on reading, together with
// their expiry time, while 1399 stays.
TEST_F(UnitTest, HatRuleOnReadAndCopy) {
  struct Case {
    uint16_t temporaryHat;
    uint16_t expected;
  };
  for (const Case& c : {Case{1350, 0}, Case{1400, 0}, Case{1399, 1399}}) {
    UnitOutfit outfit(test::StreamOf(OutfitBytes(c.temporaryHat)));
    EXPECT_EQ(c.expected, outfit.temporaryElements[8]) << c.temporaryHat;
    EXPECT_EQ(c.expected == 0 ? 0 : 0x1111111111111111, outfit.expiryTimes[8]) << c.temporaryHat;
    EXPECT_EQ(1400, outfit.permanentElements[8]) << c.temporaryHat;
  }
  UnitOutfit source;
  source.temporaryElements[8] = 1400;
  source.expiryTimes[8] = 5;
  // The same id on layer 6 survives the copy, so the rule looks at layer 8 alone.
  source.temporaryElements[6] = 1400;
  UnitOutfit copy;
  copy.CopyFrom(source);
  EXPECT_EQ(0, copy.temporaryElements[8]);
  EXPECT_EQ(0, copy.expiryTimes[8]);
  EXPECT_EQ(1400, copy.temporaryElements[6]);

  // Uses the record without a temporary hat, because a dropped hat would be written back as zeros
  // and the bytes would differ.
  UnitOutfit read(test::StreamOf(OutfitBytes()));
  auto out = MakeIntrusive<MemoryFile>();
  read.Write(IntrusivePtr<BaseFile>(out.get()));
  EXPECT_EQ(OutfitBytes(), test::BytesOf(*out));
}

TEST_F(UnitTest, NewTeamRequestIsThreeEmptyUnits) {
  UnitOutfitArray team;
  auto out = MakeIntrusive<MemoryFile>();
  team.Write(IntrusivePtr<BaseFile>(out.get()));
  EXPECT_EQ(std::vector<uint8_t>(474, 0), test::BytesOf(*out));
  // A team has units 0 to 2, so index 3 is refused.
  EXPECT_FALSE(team.ApplyGenderDefaults(3, true));
}

TEST_F(UnitTest, SlotRule) {
  auto item = [](uint16_t protoId) {
    auto stuff = MakeIntrusive<Stuff>();
    stuff->SetPrototype(protoId);
    return stuff;
  };
  struct Case {
    uint16_t protoId;
    int32_t slot;
    bool fits;
  };
  // Armour 10001 fits slot 0 only, weapon 50001 fits slots 1 and 2 only. The rest, among them
  // ammunition 49001, are refused in the slots tried, as are slot numbers outside 0 to 2.
  const std::vector<Case> cases = {{10001, 0, true},  {10001, 1, false},  {10001, 2, false},
                                   {50001, 0, false}, {50001, 1, true},   {50001, 2, true},
                                   {50001, 3, false}, {50001, -1, false}, {49001, 1, false},
                                   {20001, 0, false}, {4242, 1, false}};
  for (const auto& c : cases)
    EXPECT_EQ(c.fits, CanPutStuffInSlot(item(c.protoId), c.slot)) << c.protoId << " " << c.slot;
  EXPECT_FALSE(CanPutStuffInSlot(nullptr, 1));
}

TEST_F(UnitTest, Directions) {
  const float pi = std::numbers::pi_v<float>;
  struct Case {
    float x;
    float y;
    int32_t direction;
  };
  // The zero vector, a tiny one, NaN and infinity give 7. The third case lies just short of a full
  // turn and must come round to 0, not reach 8.
  const std::vector<Case> cases = {
      {0, 0, 7},     {-1, 0, 0},  {std::cos(2 * pi - 0.001f) * -1, std::sin(2 * pi - 0.001f) * -1, 0},
      {1e-7f, 0, 7}, {NAN, 1, 7}, {INFINITY, 0, 7},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.direction, DirectionOfVector(Vector2f(c.x, c.y))) << c.x << " " << c.y;
  std::vector<int32_t> around;
  for (int32_t i = 0; i < 8; ++i) {
    const float angle = static_cast<float>(i) * pi / 4;
    // Both parts are negated because direction 0 points along negative x. Steps of 45 degrees then
    // count up, so i = 2 is about (0, -1) and gives 2.
    around.push_back(DirectionOfVector(Vector2f(-std::cos(angle), -std::sin(angle))));
  }
  EXPECT_EQ((std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7}), around);
  EXPECT_EQ(7, DirectionOfCellOffset(0, 0));
  EXPECT_EQ(DirectionOfVector(Vector2f(3, -2)), DirectionOfCellOffset(3, -2));
}

TEST_F(UnitTest, CollectUnitStuffAndPreviewSummary) {
  auto container = MakeIntrusive<GameContainer>();
  auto armor = MakeIntrusive<Stuff>();
  armor->SetPrototype(10001);
  armor->id = 1;
  armor->modifications.SetSlot(0, 20);
  auto sniper = MakeIntrusive<Stuff>();
  sniper->SetPrototype(52001);
  sniper->id = 2;
  sniper->upgrades[0] = 50031;
  auto ammo = MakeIntrusive<Stuff>();
  ammo->SetPrototype(49001);
  ammo->id = 3;
  container->Add(armor);
  container->Add(sniper);
  container->Add(ammo);

  UnitEquipmentSummary summary;
  // The ids stand for slots 0, 1 and 2: the armour, then the two weapons. Ammunition in slot 2 is
  // not taken, so the second weapon stays empty.
  CollectUnitStuff(summary, {1, 2, 3}, container);
  EXPECT_EQ(10001, summary.armorProtoId);
  EXPECT_EQ(20, summary.armorModifications.GetSlot(0));
  EXPECT_EQ(52001, summary.weapons[0].protoId);
  // Only the first upgrade was set above. 30011 also appears further down, where the summary is
  // made from the prototype id alone.
  EXPECT_EQ((std::array<uint16_t, 5>{50031, 30011, 0, 0, 0}), summary.weapons[0].upgrades);
  EXPECT_EQ(0, summary.weapons[1].protoId);

  // An empty slot and an id that is not in the container both leave their place empty, and the
  // values of the previous call are gone.
  CollectUnitStuff(summary, {0, 9, 2}, container);
  EXPECT_EQ(0, summary.armorProtoId);
  EXPECT_EQ(0, summary.weapons[0].protoId);
  EXPECT_EQ(52001, summary.weapons[1].protoId);
  // Without a container the summary is emptied: the second weapon goes from 52001 to 0.
  CollectUnitStuff(summary, {1, 2, 3}, nullptr);
  EXPECT_EQ(0, summary.weapons[1].protoId);

  MakeEquipmentSummary(summary, 52001, 10001);
  EXPECT_EQ(52001, summary.weapons[0].protoId);
  EXPECT_EQ((std::array<uint16_t, 5>{0, 30011, 0, 0, 0}), summary.weapons[0].upgrades);
  EXPECT_EQ(10001, summary.armorProtoId);
  // An armour prototype is not accepted as a weapon, so that place stays empty.
  MakeEquipmentSummary(summary, 10001, 0);
  EXPECT_EQ(0, summary.weapons[0].protoId);
}

class UnitTextTest : public UnitTest {
 protected:
  void SetUp() override { test::UseSampleLanguage(); }
};

TEST_F(UnitTextTest, InfoTextColoursByDaysLeft) {
  const int64_t now = 1000 * kDay;
  struct Case {
    int64_t left;
    std::u16string text;
  };
  // Part days are cut off: 7 days and 23 hours show as 7 and are red, while 8 full days are
  // yellow. With nothing left, or with 8001 days, even the heading is missing.
  const std::vector<Case> cases = {
      {7 * kDay + 23 * kHour, u"Rented looks:\nRed hair: #{!0xFFFF0000}7 days#{!}"},
      {8 * kDay, u"Rented looks:\nRed hair: #{!0xFFFFFF00}8 days#{!}"},
      {8001 * kDay, u""},
      {0, u""},
  };
  for (const auto& c : cases) {
    UnitOutfit outfit;
    outfit.temporaryElements[6] = 620;
    outfit.expiryTimes[6] = now + c.left;
    outfit.temporaryElements[8] = 810;  // a remover: never listed
    outfit.expiryTimes[8] = now + kDay;
    std::u16string text;
    outfit.BuildInfoText(text, now);
    EXPECT_EQ(c.text, text) << c.left;
  }
}

TEST_F(UnitTextTest, HintShowsNameSkillsAndPerks) {
  Unit unit(1, 2);
  unit.name = "Rex";
  unit.stats->skills[0] = 5;
  unit.stats->skills[1] = 3;
  // Three perks are added but the text has two entries, the second marked x2. Perk 0, which a new
  // unit starts with, is not listed.
  unit.stats->AddPerk(1);
  unit.stats->AddPerk(20);
  unit.stats->AddPerk(21);
  std::u16string hint;
  unit.BuildHint(hint, 10, true);
  EXPECT_EQ(
      u"Unit: Rex\n#[*0]Skills\n#{s_melee}5  #{s_pistol}3  \n#[*0]Perks\n#{perc_accuracy_s} "
      u"#{perc_marksman_s}x2 ",
      hint);
  unit.BuildHint(hint, 10, false);
  // The hint still held the previous text, which began with the unit's name. Finding the heading
  // at position 0 shows that the call replaces the text and leaves the name out.
  EXPECT_EQ(0u, hint.find(u"\n#[*0]Skills"));

  // The name contains the same markup that the hint uses for its icons. Its opener must not
  // survive, or the hint would treat part of the name as markup.
  unit.name = "Rex#{:www|x}";
  unit.BuildHint(hint, 10, true);
  EXPECT_EQ(0u, hint.find(u"Unit: Rex"));
  EXPECT_EQ(std::u16string::npos, hint.find(u"#{:"));
  // An opener alone would pair with the brace of the first skill icon.
  unit.name = "#{:x|";
  unit.BuildHint(hint, 10, true);
  EXPECT_EQ(0u, hint.find(u"Unit: :x|\n"));
}

TEST_F(UnitTextTest, PerkLinesBreakAfterSixWhenTwoMoreFollow) {
  const std::vector<int16_t> ids = {1, 2, 20, -3, 30, 31, 50, 40};
  for (int16_t id : ids) {
    IntrusivePtr<PercProto> perk = PrototypeRepository::Instance().FindPerk(id, 0);
    ASSERT_NE(nullptr, perk) << id;
    // Gives these perks one short icon, so the expected line can be spelled out. The prototypes
    // belong to the shared repository, so the change outlives this loop.
    perk->icon = std::u16string(1, u'i');
  }
  struct Case {
    size_t perks;
    size_t breaks;
  };
  // With eight perks, two are left after the sixth and the line breaks. With seven, only one is
  // left and it stays on the same line.
  for (const Case& c : {Case{8, 1}, Case{7, 0}}) {
    Unit unit(1, 2);
    // The cast keeps the 16 bits of a negative id: -3 is passed as 65533.
    for (size_t i = 0; i < c.perks; ++i) unit.stats->AddPerk(static_cast<uint16_t>(ids[i]));
    std::u16string hint;
    unit.BuildHint(hint, 100, false);
    const size_t start = hint.find(u"Perks\n");
    ASSERT_NE(std::u16string::npos, start) << c.perks;
    // Skips the six characters of the heading, so that its own line break is not counted.
    const std::u16string perks = hint.substr(start + 6);
    EXPECT_EQ(c.breaks, static_cast<size_t>(std::count(perks.begin(), perks.end(), u'\n'))) << c.perks;
    if (c.breaks == 1) {
      EXPECT_EQ(u"#{i_s} #{i_s} #{i_s} #{i_s} #{i_s} #{i_s}\n", perks.substr(0, perks.find(u'\n') + 1));
    }
  }
}

}  // namespace
}  // namespace qlx
