/*
 * Checks a unit's skills and perks: reading and writing the record, perk chains and their
 * requirements, simulated removal, comparison and the stats computed from them. Perk ids are
 * stored as 16-bit values but ordered as signed, so 0xFFFD counts as -3 and comes first. A new
 * manager holds the id 0, which has no prototype, and tests that need an exact set clear it first.
 * Prototypes come from a shared repository, while the log shows which ids or chains were rejected.
 */
#include "game/model/StatManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/files/MemoryFile.h"
#include "game/model/PercProto.h"
#include "game/model/PrototypeRepository.h"
#include "game/model/UnitStats.h"
#include "tests/game/model/ModelTestSupport.h"

namespace qlx {
namespace {

// The sample perks: 1, 2 (category 1), the chain 20 ← 21 ← 22 "perc.marksman", 30 unlocks heavygun,
// 31 unlocks pistol and shotgun, 40 needs level 10, 80 hp, assault rifle 20 and perk 1, 50 has
// features, −3 sits in a group, 10 is an implant.
class StatManagerTest : public testing::Test {
 protected:
  // Clearing first matters: the initial id 0 would otherwise remain in the set and make
  // AllPerksValid and CompareWith return false.
  static StatManager Owning(std::initializer_list<uint16_t> ids) {
    StatManager manager;
    manager.perks.clear();
    for (uint16_t id : ids) manager.AddPerk(id);
    return manager;
  }

  std::shared_ptr<RecordingLogTarget> log = AttachRecordingLog();
};

// 05 00 | 00 00 ×7 | FF FF | 00 00 ×3 | 03 00 | FD FF 01 00 02 00
const std::vector<uint8_t> kRecord = {0x05, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                      0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00,
                                      0x00, 0x00, 0x03, 0x00, 0xFD, 0xFF, 0x01, 0x00, 0x02, 0x00};

// Twelve zero skills, then the bytes.
std::vector<uint8_t> SkillsThen(std::initializer_list<uint8_t> tail) {
  std::vector<uint8_t> bytes(24, 0x00);
  for (uint8_t byte : tail) bytes.push_back(byte);
  return bytes;
}

TEST_F(StatManagerTest, ReadsTheRecordWithIdsAscendingAsSigned) {
  StatManager manager;
  EXPECT_EQ(PerkIdSet({0}), manager.perks);
  auto stream = test::StreamOf(kRecord);
  ASSERT_TRUE(manager.Read(stream));
  // Seeking by 0 from the current place returns the position, so the whole record was consumed.
  EXPECT_EQ(32, stream->Seek(0, BaseFile::kSeekCurrent));
  EXPECT_EQ(5, manager.skills[0]);
  EXPECT_EQ(-1, manager.skills[8]);
  EXPECT_EQ(0, manager.skills[11]);
  EXPECT_EQ((std::vector<uint16_t>{0xFFFD, 1, 2}),
            std::vector<uint16_t>(manager.perks.begin(), manager.perks.end()));
  EXPECT_TRUE(manager.HasPerk(-3));
  // A successful read replaces the set, including the id 0 from construction.
  EXPECT_FALSE(manager.HasPerk(0));
}

TEST_F(StatManagerTest, UnknownIdsAreDropped) {
  // The count says 4, but E7 03 is 999, which has no prototype. The ids after it must still be
  // read, so skipping it can't end the loop.
  std::vector<uint8_t> bytes = SkillsThen({0x04, 0x00, 0xFD, 0xFF, 0x01, 0x00, 0xE7, 0x03, 0x02, 0x00});
  bytes[0] = 0x05;
  bytes[16] = 0xFF;
  bytes[17] = 0xFF;
  StatManager manager;
  ASSERT_TRUE(manager.Read(test::StreamOf(bytes)));
  EXPECT_EQ(PerkIdSet({0xFFFD, 1, 2}), manager.perks);
  EXPECT_EQ(1u, log->CountLines("Unit Perk not found: 999"));
}

TEST_F(StatManagerTest, WriteGivesTheRecordBytes) {
  StatManager manager;
  manager.perks.clear();
  manager.skills[0] = 5;
  manager.skills[8] = -1;
  // Added out of order; the bytes must still come out as -3, 1, 2.
  for (uint16_t id : {2, 0xFFFD, 1}) manager.AddPerk(id);
  auto file = MakeIntrusive<MemoryFile>();
  manager.Write(IntrusivePtr<BaseFile>(file.get()));
  EXPECT_EQ(kRecord, test::BytesOf(*file));
}

// Skill 3 is preset to 9 and skill 0 would become 5 from the first two bytes, so a read that
// stored values as it went would show here.
TEST_F(StatManagerTest, EveryShorterPrefixFailsAndChangesNothing) {
  for (size_t length = 0; length < kRecord.size(); ++length) {
    StatManager manager;
    manager.skills[3] = 9;
    auto stream = test::StreamOf(std::vector<uint8_t>(kRecord.begin(), kRecord.begin() + length));
    EXPECT_FALSE(manager.Read(stream)) << length;
    EXPECT_TRUE(stream->HasReadError()) << length;
    EXPECT_EQ(9, manager.skills[3]) << length;
    EXPECT_EQ(0, manager.skills[0]) << length;
    EXPECT_EQ(PerkIdSet({0}), manager.perks) << length;
  }
  // One warning per attempt, 32 in all, including the empty stream.
  EXPECT_EQ(kRecord.size(), log->CountLines("StatManager::Read: truncated record"));
}

TEST_F(StatManagerTest, HostileCounts) {
  StatManager manager;
  // Count −1 reads no ids.
  ASSERT_TRUE(manager.Read(test::StreamOf(SkillsThen({0xFF, 0xFF, 0x01, 0x00}))));
  // The count is signed, so -1 is a valid empty list that also clears the id 0.
  EXPECT_TRUE(manager.perks.empty());
  // Count 32767 with two ids left.
  manager.AddPerk(20);
  auto stream = test::StreamOf(SkillsThen({0xFF, 0x7F, 0x01, 0x00, 0x02, 0x00}));
  EXPECT_FALSE(manager.Read(stream));
  EXPECT_TRUE(stream->HasReadError());
  // The failed read keeps the perk added before it.
  EXPECT_EQ(PerkIdSet({20}), manager.perks);
}

// With the error flag already set, Read must refuse before taking any bytes, so the position stays
// 0.
TEST_F(StatManagerTest, FailedStreamReadsNothing) {
  auto stream = test::StreamOf(kRecord);
  stream->SetReadError();
  StatManager manager;
  EXPECT_FALSE(manager.Read(stream));
  EXPECT_EQ(0, stream->Seek(0, BaseFile::kSeekCurrent));
  EXPECT_EQ(PerkIdSet({0}), manager.perks);
  EXPECT_FALSE(manager.Read(nullptr));
}

TEST_F(StatManagerTest, CopyFromDropsUnknownIds) {
  StatManager source = Owning({20, 999, 0xFFFD});
  source.skills[2] = 4;
  StatManager copy;
  copy.CopyFrom(source);
  EXPECT_EQ(PerkIdSet({0xFFFD, 20}), copy.perks);
  EXPECT_EQ(4, copy.skills[2]);
}

// A perk's rank is its place in the chain, so 20 keeps rank 1 even when 21 and 22 are owned. A
// group stands for the whole chain and carries the id and rank of its highest owned member.
// Removing 20 takes its successors along and returns 3, the number of perks removed; a perk that
// isn't owned returns 0.
TEST_F(StatManagerTest, ChainRanksGroupsAndRemoval) {
  StatManager manager = Owning({20, 21, 22});
  EXPECT_EQ(1, manager.GetPerkRank(20));
  EXPECT_EQ(2, manager.GetPerkRank(21));
  EXPECT_EQ(3, manager.GetPerkRank(22));
  EXPECT_EQ(0, manager.GetPerkRank(999));
  std::vector<StatManager::PerkGroup> groups;
  manager.CollectPerkGroups(groups);
  ASSERT_EQ(1u, groups.size());
  EXPECT_EQ(3, groups[0].rank);
  EXPECT_EQ(22, groups[0].id);
  EXPECT_EQ(u"$hierarchy.perc.marksman", groups[0].name);

  EXPECT_EQ(0, manager.RemovePerk(1));
  EXPECT_EQ(3, manager.RemovePerk(20));
  EXPECT_TRUE(manager.perks.empty());
}

TEST_F(StatManagerTest, GroupsAreOrderedByCategoryThenId) {
  StatManager manager = Owning({0, 50, 21, 20, 1, 0xFFFD, 2});
  std::vector<StatManager::PerkGroup> groups;
  manager.CollectPerkGroups(groups);
  std::vector<std::pair<int32_t, uint16_t>> got;
  for (const auto& group : groups) got.emplace_back(group.rank, group.id);
  // The id 0 has no prototype and gives no group, and 20 and 21 merge into one entry with rank 2
  // and id 21.
  EXPECT_EQ((std::vector<std::pair<int32_t, uint16_t>>{{1, 1}, {1, 2}, {2, 21}, {1, 50}, {1, 0xFFFD}}), got);
}

TEST_F(StatManagerTest, UnsetRequirementsNeverBlock) {
  StatManager manager = Owning({});
  EXPECT_TRUE(manager.CanTakePerk(20, 1));
  EXPECT_TRUE(manager.CanTakePerk(0xFFFD, 1));
  // An id without a prototype can't be taken at any level.
  EXPECT_FALSE(manager.CanTakePerk(999, 1000));
  EXPECT_FALSE(manager.CanTakePerk(21, 4));  // level 5 and perk 20
}

// Perk 40 is tested with one requirement broken per row. The hp row adds perk 50, while its level,
// skill and perk 1 still meet the limits.
TEST_F(StatManagerTest, CanTakePerkFailsOnEachRequirementAlone) {
  const struct {
    const char* name;
    std::initializer_list<uint16_t> perks;
    int16_t assaultRifle;
    int16_t level;
    bool expected;
  } cases[] = {
      {"all met", {1}, 20, 10, true},         {"level 9", {1}, 20, 9, false},
      {"hp 75", {1, 50}, 20, 10, false},      {"skill 19", {1}, 19, 10, false},
      {"perk 1 missing", {2}, 20, 10, false},
  };
  for (const auto& c : cases) {
    StatManager manager = Owning(c.perks);
    manager.skills[4] = c.assaultRifle;
    EXPECT_EQ(c.expected, manager.CanTakePerk(40, c.level)) << c.name;
  }
}

// For skill 0 at level 1 the cap is 2, so 3 is too much. A negative skill fails whatever the
// level, and a skill that hasn't opened yet may hold no points.
TEST_F(StatManagerTest, ValidityAndCaps) {
  StatManager fresh;
  EXPECT_FALSE(fresh.AllPerksValid(1000));  // the construction id 0 has no prototype
  StatManager manager = Owning({20, 21});
  EXPECT_TRUE(manager.AllPerksValid(5));
  EXPECT_FALSE(manager.AllPerksValid(4));
  manager.skills[0] = 2;
  EXPECT_TRUE(manager.SkillsWithinCaps(1));
  manager.skills[0] = 3;
  EXPECT_FALSE(manager.SkillsWithinCaps(1));
  manager.skills[0] = -1;
  EXPECT_FALSE(manager.SkillsWithinCaps(1000));
  manager.skills[0] = 0;
  manager.skills[8] = 2;  // heavygun opens at level 5
  EXPECT_FALSE(manager.SkillsWithinCaps(4));
  EXPECT_TRUE(manager.SkillsWithinCaps(5));
}

TEST_F(StatManagerTest, FeaturePointsAndSpentSkillPoints) {
  StatManager manager = Owning({0, 10, 20, 21, 999});
  // Only 20 and 21 count: 10 is an implant, and 0 and 999 have no prototype.
  EXPECT_EQ(2, manager.CountFeaturePerks());
  manager.skills = {3, -1, 0, 5, 0, 0, 0, 0, -7, 0, 0, 1};
  // Negative skills are skipped, so 3 + 5 + 1 = 9; adding them in would give 1.
  EXPECT_EQ(9, SumSpentSkillPoints(manager));
}

// The output lists what would be lost besides the named perk, and the result tells whether there
// is anything. Without perk 30 the heavygun skill closes, so its 3 points are reported. The preset
// value in skill 0 shows that the output is reset first.
TEST_F(StatManagerTest, SimulateRemovalOfAPerkThatUnlocksATrainedSkill) {
  StatManager manager = Owning({30, 20});
  manager.skills[8] = 3;
  StatManager lost;
  lost.skills[0] = 9;
  EXPECT_TRUE(manager.SimulateRemoval(30, -1, lost));
  EXPECT_TRUE(lost.perks.empty());
  EXPECT_EQ(3, lost.skills[8]);
  EXPECT_EQ(0, lost.skills[0]);
  EXPECT_EQ(PerkIdSet({20, 30}), manager.perks);  // this manager is not changed
}

TEST_F(StatManagerTest, SimulateRemovalOfTheNamedPerkAloneIsFalse) {
  StatManager manager = Owning({20, 1});
  manager.skills[4] = 5;
  StatManager lost;
  EXPECT_FALSE(manager.SimulateRemoval(20, 4, lost));
  EXPECT_TRUE(lost.perks.empty());
  EXPECT_EQ((std::array<int16_t, 12>{}), lost.skills);
}

TEST_F(StatManagerTest, SimulateRemovalDropsTheRestOfTheChain) {
  StatManager manager = Owning({20, 21, 22, 1});
  StatManager lost;
  EXPECT_TRUE(manager.SimulateRemoval(20, -1, lost));
  // Both later steps depend on 20 and are lost with it, while the unrelated perk 1 is kept.
  EXPECT_EQ(PerkIdSet({21, 22}), lost.perks);
}

TEST_F(StatManagerTest, AvailablePerksBeforeInsideAndAfterAChain) {
  StatManager none = Owning({});
  PerkIdSet available;
  none.CollectAvailablePerks(available, 10);
  EXPECT_TRUE(available.empty());  // the family is not loaded yet
  // The first lookup loads the perk family, which CollectAvailablePerks doesn't do by itself.
  PrototypeRepository::Instance().FindPerk(1, 0);

  none.CollectAvailablePerks(available, 1);
  EXPECT_EQ(PerkIdSet({0xFFFD, 1, 2, 12, 20, 30, 31, 50}), available);
  none.CollectAvailablePerks(available, 10);
  // 40 fails but is the only one of its name; 3 asks for level 5.
  EXPECT_EQ(PerkIdSet({0xFFFD, 1, 2, 3, 12, 20, 30, 31, 40, 50}), available);

  // Owning 20 moves the offer on to 21, and the owned perk 1 disappears from it. The same set is
  // passed again, so each call has to replace its contents.
  StatManager inside = Owning({20, 1});
  inside.skills[4] = 20;
  inside.CollectAvailablePerks(available, 10);
  EXPECT_EQ(PerkIdSet({0xFFFD, 2, 3, 12, 21, 30, 31, 40, 50}), available);

  StatManager after = Owning({20, 21, 22});
  after.CollectAvailablePerks(available, 10);
  EXPECT_EQ(PerkIdSet({0xFFFD, 1, 2, 3, 12, 30, 31, 40, 50}), available);
  EXPECT_EQ(0u, available.count(10));  // the implant is never offered
}

// Changes count from a towards the argument. Skill 0 drops from 4 to 1, which is 3 points removed,
// and skill 3 rises from 0 to 6. Perk 21 is added, perk 1 removed, and 10 is counted as an implant
// rather than a perk.
TEST_F(StatManagerTest, CompareWithCountsChanges) {
  StatManager a = Owning({20, 1});
  a.skills[0] = 4;
  StatManager b = Owning({20, 1});
  b.skills[0] = 4;
  StatManager::Changes changes;
  // A leftover count that the call has to reset, since equal managers must give all zeros.
  changes.addedPerks = 7;
  EXPECT_TRUE(a.CompareWith(b, changes));
  EXPECT_EQ(0, changes.addedSkillPoints + changes.addedPerks + changes.addedImplants +
                   changes.removedSkillPoints + changes.removedPerks + changes.removedImplants);
  EXPECT_EQ(0, changes.addedPerks);

  StatManager edited = Owning({20, 21, 10});
  edited.skills[0] = 1;
  edited.skills[3] = 6;
  EXPECT_TRUE(a.CompareWith(edited, changes));
  EXPECT_EQ(6, changes.addedSkillPoints);
  EXPECT_EQ(1, changes.addedPerks);
  EXPECT_EQ(1, changes.addedImplants);
  EXPECT_EQ(3, changes.removedSkillPoints);
  EXPECT_EQ(1, changes.removedPerks);
  EXPECT_EQ(0, changes.removedImplants);

  StatManager invalid;  // still holds the construction id 0
  // An unknown perk on the other side makes the comparison fail, and the counts come back as zeros
  // instead of the previous result.
  EXPECT_FALSE(a.CompareWith(invalid, changes));
  EXPECT_EQ(0, changes.addedPerks);
  EXPECT_EQ(0, changes.removedSkillPoints);
}

TEST_F(StatManagerTest, ComputeUnitStatsAddsPerksInOrderAndSkills) {
  StatManager manager = Owning({0xFFFD, 40, 1});
  manager.skills[4] = 3;
  UnitStats stats;
  // Leftover value that must be gone afterwards: the stats are rebuilt from zero, not added to
  // what the caller passes in.
  stats.parameters[5] = 99.0f;
  ComputeUnitStats(manager, stats, 2);
  EXPECT_FLOAT_EQ(10.0f - 2.6f + 15.0f, stats.parameters[2]);
  EXPECT_FLOAT_EQ(0.02f, stats.parameters[8]);
  EXPECT_FLOAT_EQ(0.1f, stats.parameters[11]);
  EXPECT_EQ(0.0f, stats.parameters[5]);
  EXPECT_EQ(5, stats.skills[4]);
  EXPECT_EQ(2.0f, stats.parameters[0]);
}

// Runs the same checks on another perks folder, whose chains loop or can't be reached.
class StatManagerLoop : public StatManagerTest {
 protected:
  void SetUp() override {
    PrototypeRepository::Instance().SetBaseFolderForTest(std::string(test::kFixtures) + "/perks");
  }
};

TEST_F(StatManagerLoop, UnreachableChainOffersItsFirstStep) {
  PrototypeRepository::Instance().FindPerk(70, 0);
  StatManager manager = Owning({});
  PerkIdSet available;
  manager.CollectAvailablePerks(available, 10);
  // 70 needs 9999 hp and 71 needs 70: the first step stays; the looping pair offers neither.
  EXPECT_EQ(1u, available.count(70));
  EXPECT_EQ(0u, available.count(71));
  EXPECT_EQ(0u, available.count(60));
  EXPECT_EQ(0u, available.count(61));
  EXPECT_EQ(1u, available.count(4));  // takeable
}

// Perks 60 and 61 lead to each other, so following the chain has to stop when it returns to a perk
// already seen. Both are counted once, giving rank 2, and the loop is reported in the log.
TEST_F(StatManagerLoop, LoopingChainEndsWithAWarning) {
  StatManager manager = Owning({60, 61});
  EXPECT_EQ(2, manager.GetPerkRank(60));
  EXPECT_EQ(1u, log->CountLines("StatManager::GetPerkRank: perk chain loops: 60"));
  std::vector<StatManager::PerkGroup> groups;
  manager.CollectPerkGroups(groups);
  // Grouping has to end on the loop too, with both perks in one group.
  ASSERT_EQ(1u, groups.size());
  EXPECT_EQ(2, groups[0].rank);
}

}  // namespace
}  // namespace qlx
