/*
 * Checks the clan record in its short and long form, the member rules, the date handling and the
 * list that stores clans. The first byte of a record selects the form: 1 leaves out leader,
 * description and medals, and a short read over a long one keeps the old values of these. Both
 * forms end with skills and perks, from which Read also computes the perk stats. Reading is all or
 * nothing, so a cut record must leave the earlier clan as it was.
 */
#include "game/model/ClanData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/files/BaseFile.h"
#include "game/model/ClanDataStorage.h"
#include "game/model/ClanMedalList.h"
#include "game/model/StatManager.h"
#include "game/model/UnitStats.h"
#include "tests/game/model/ModelTestSupport.h"
#include "tests/support/FakeClock.h"

namespace qlx::test {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes JoinClanBytes(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Short form, id 5, spare 7, empty name; boughtmembers 2; feature 19 max 3; no perks.
const Bytes kShortClan = JoinClanBytes({
    {0x01, 0x05, 0x00, 0x07, 0x00, 0x00},
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00},
    Bytes(20, 0x00),
    Bytes(24, 0x00),
    Bytes(38, 0x00),
    {0x03, 0x00},
    Bytes(24, 0x00),
    {0x00, 0x00},
});

// Long form, id 9, spare 1, "ABC", leader 0x0102030405060708, "Ωx", medals 10 and 11, perks 1 and 2.
const Bytes kLongClan = JoinClanBytes({
    {0x00, 0x09, 0x00, 0x01, 0x03, 0x00, 0x41, 0x42, 0x43},
    {0x01, 0x00, 0x02, 0x00, 0x03, 0x00, 0x04, 0x00, 0x05, 0x00, 0x06, 0x00, 0x07, 0x00, 0x01, 0x00},
    {0x10, 0x00, 0x00, 0x00, 0x20, 0x00, 0x00, 0x00, 0x30, 0x00,
     0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF},
    {0x00, 0x80, 0x3E, 0xD5, 0xDE, 0xB1, 0x9D, 0x01},  // date_created
    Bytes(8, 0x00),
    {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
    {0x0A, 0x03},
    Bytes(36, 0x00),
    {0x05, 0x01},
    {0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01},
    {0x02, 0x00, 0xA9, 0x03, 0x78, 0x00},
    {0x02, 0x00},
    {0x0A, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x80, 0x3E, 0xD5, 0xDE, 0xB1, 0x9D, 0x01},
    {0x0B, 0x00, 0x00, 0x00, 0x02, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
    {0x03, 0x00},
    Bytes(22, 0x00),
    {0x02, 0x00, 0x01, 0x00, 0x02, 0x00},
});

TEST(ClanData, MinimalShortRecordIs132Bytes) {
  // The parts add up to 6 + 16 + 20 + 24 + 40 + 24 + 2 = 132: header and empty name, 8 statistics,
  // 5 weekly values, 3 dates, 20 feature pairs, skills and the perk count.
  ASSERT_EQ(kShortClan.size(), 132u);
  auto file = StreamOf(WithSentinel(kShortClan));
  ClanData clan;
  ASSERT_TRUE(clan.Read(file));
  EXPECT_EQ(file->GetPosition(), 132);
  EXPECT_EQ(clan.GetId(), 5);
  EXPECT_EQ(clan.spare, 7);
  EXPECT_EQ(clan.GetStatistic(7), 2);
  // The limit is 10 + 2 bought + 3 from feature 19 = 15.
  EXPECT_EQ(clan.GetMaxMembers(), 15);
  EXPECT_EQ(clan.GetNextMemberCost(), 40000);
  EXPECT_TRUE(clan.perks->perks.empty());
}

TEST(ClanData, LongRecord) {
  auto file = StreamOf(WithSentinel(kLongClan));
  ClanData clan;
  ASSERT_TRUE(clan.Read(file));
  EXPECT_EQ(file->GetPosition(), static_cast<int32_t>(kLongClan.size()));
  EXPECT_EQ(clan.GetId(), 9);
  EXPECT_EQ(clan.name, "ABC");
  EXPECT_EQ(clan.GetLeaderId(), 0x0102030405060708);
  // The description length counts UTF-16 units, not bytes: 2 units take the 4 bytes A9 03 78 00.
  EXPECT_EQ(clan.GetDescription(), u"Ωx");
  EXPECT_EQ(clan.statistics, (std::array<int16_t, 8>{1, 2, 3, 4, 5, 6, 7, 1}));
  EXPECT_EQ(clan.weekly, (std::array<int32_t, 5>{16, 32, 48, 64, -1}));
  // The first value is 1 January 1970 as a file time, counted in 100 ns steps from 1601.
  EXPECT_EQ(clan.dates, (std::array<int64_t, 3>{116444736000000000, 0, 1}));
  // The two bytes of a pair are swapped compared with the struct: 0A 03 in the record becomes {3,
  // 10}, with max first in the record and last in the pair.
  EXPECT_EQ(clan.features.pairs[0], (ClanFeatures::Pair{3, 10}));
  EXPECT_EQ(clan.features.pairs[19], (ClanFeatures::Pair{1, 5}));
  ASSERT_EQ(clan.medals->Count(), 2);
  EXPECT_EQ(clan.medals->medals[0]->id, 10);
  EXPECT_EQ(clan.medals->medals[1]->order, -1);
  EXPECT_EQ(clan.perks->skills[0], 3);
  EXPECT_EQ(clan.perks->perks, (PerkIdSet{1, 2}));
  // Computes the stats again from the perks just read, so the copy kept in the clan has to match
  // its own perk set.
  UnitStats expected{};
  ComputeUnitStats(*clan.perks, expected, 1);
  EXPECT_EQ(clan.perkStats.parameters, expected.parameters);
  EXPECT_EQ(clan.perkStats.skills, expected.skills);
  EXPECT_EQ(clan.perkStats.perkEffects, expected.perkEffects);
  EXPECT_EQ(clan.perkStats.skills[0], 3);
}

TEST(ClanData, ShortAfterLongKeepsLeaderDescriptionAndMedals) {
  ClanData clan;
  ASSERT_TRUE(clan.Read(StreamOf(kLongClan)));
  const IntrusivePtr<ClanMedalList> medals = clan.medals;
  ASSERT_TRUE(clan.Read(StreamOf(kShortClan)));
  EXPECT_EQ(clan.GetId(), 5);
  EXPECT_EQ(clan.GetLeaderId(), 0x0102030405060708);
  EXPECT_EQ(clan.GetDescription(), u"Ωx");
  // Compares addresses: a short record must leave the very same medal list in place, not an equal
  // new one.
  EXPECT_EQ(clan.medals.get(), medals.get());
  EXPECT_TRUE(clan.perks->perks.empty());
  // Perks are in both forms, so here the old stats have to be replaced; the long record had given
  // 3.
  EXPECT_EQ(clan.perkStats.skills[0], 0);
}

TEST(ClanData, MemberRules) {
  struct Case {
    int16_t bought;
    int8_t extra;
    int16_t maxMembers;
    int32_t cost;
  };
  // Members are 10 + bought + extra, and the next one costs (bought + 2) * 10000 whatever the
  // extra is. In the third case 10 + 32767 + 3 = 32780 does not fit in int16_t and comes out as
  // 32780 − 65536 = −32756, while the 32-bit cost is still exact.
  const Case cases[] = {
      {2, 3, 15, 40000}, {0, 0, 10, 20000}, {32767, 3, -32756, 327690000}, {0, -1, 9, 20000}};
  for (const Case& c : cases) {
    ClanData clan;
    clan.statistics[7] = c.bought;
    clan.features.pairs[19].max = c.extra;
    EXPECT_EQ(clan.GetMaxMembers(), c.maxMembers) << c.bought;
    EXPECT_EQ(clan.GetNextMemberCost(), c.cost) << c.bought;
  }
}

TEST(ClanData, SetDateMarksOnlyANewValue) {
  ClanData clan;
  // Date 1 of a new clan is already 0, so setting it to 0 is no change.
  clan.SetDate(1, 0);
  EXPECT_FALSE(clan.changed);
  clan.SetDate(1, 42);
  EXPECT_TRUE(clan.changed);
  EXPECT_EQ(clan.dates[1], 42);
  clan.changed = false;
  clan.SetDate(1, 42);
  EXPECT_FALSE(clan.changed);
  // Only indexes 0 to 2 exist; others are ignored and do not mark the clan as changed.
  clan.SetDate(3, 7);
  clan.SetDate(-1, 7);
  EXPECT_FALSE(clan.changed);
}

TEST(ClanData, ConstructorStampsLocalNow) {
  auto clock = InstallFakeClock();
  // The clock is 3600 s ahead of UTC, so the stamp is the given time plus 36000000000. It goes
  // into dates 0 and 2, date 1 stays 0, and the clan does not count as changed.
  clock->SetFileTime(131739658081230000ull, 3600);
  ClanData clan(4, 99, "X");
  EXPECT_EQ(clan.dates, (std::array<int64_t, 3>{131739694081230000, 0, 131739694081230000}));
  EXPECT_FALSE(clan.changed);
  EXPECT_EQ(clan.spare, 1);
  EXPECT_EQ(clan.GetId(), 4);
  EXPECT_EQ(clan.GetLeaderId(), 99);
  EXPECT_EQ(clan.medals->Count(), 0);
  EXPECT_EQ(clan.perks->ownerKind, StatManager::kClanOwner);
}

void ExpectPrefixesFail(const Bytes& record) {
  for (size_t length = 0; length < record.size(); ++length) {
    SCOPED_TRACE(length);
    ClanData clan;
    // Each round starts from the full long clan, so the checks below would notice any field taken
    // from the cut record, such as id 5 of the short one.
    ASSERT_TRUE(clan.Read(StreamOf(kLongClan)));
    auto file = StreamOf(Bytes(record.begin(), record.begin() + static_cast<ptrdiff_t>(length)));
    EXPECT_FALSE(clan.Read(file));
    EXPECT_LE(file->GetPosition(), static_cast<int32_t>(length));
    EXPECT_EQ(clan.GetId(), 9);
    EXPECT_EQ(clan.name, "ABC");
    EXPECT_EQ(clan.GetDescription(), u"Ωx");
    EXPECT_EQ(clan.medals->Count(), 2);
    EXPECT_EQ(clan.perks->perks, (PerkIdSet{1, 2}));
    EXPECT_EQ(clan.features.pairs[0], (ClanFeatures::Pair{3, 10}));
  }
}

TEST(ClanData, ShorterPrefixesFailAndKeepTheClan) {
  ExpectPrefixesFail(kLongClan);
  ExpectPrefixesFail(kShortClan);
}

TEST(ClanData, CutInsideThePerkSetLogsOnce) {
  auto log = AttachRecordingLog();
  ClanData clan;
  // Without the last 3 bytes the perk count still says 2, but only half of the first id is left.
  // The file and the perk reader each log one line, and ClanData adds none of its own.
  EXPECT_FALSE(clan.Read(StreamOf(Bytes(kLongClan.begin(), kLongClan.end() - 3))));
  EXPECT_EQ(Problems(*log), (std::vector<std::string>{"MemoryFile::Read: reading data out of file bounds",
                                                      "StatManager::Read: truncated record"}));
}

TEST(ClanData, AFailedStreamReadsNothing) {
  auto file = StreamOf(kShortClan);
  // The bytes are complete, but the error is already set, so Read must fail at position 0 and keep
  // id 3.
  file->SetReadError();
  ClanData clan(3);
  EXPECT_FALSE(clan.Read(file));
  EXPECT_EQ(file->GetPosition(), 0);
  EXPECT_EQ(clan.GetId(), 3);
}

TEST(ClanDataStorage, ReadsAndFinds) {
  // A 16-bit count comes first, then the records, which may mix both forms.
  auto file = StreamOf(WithSentinel(JoinClanBytes({{0x02, 0x00}, kLongClan, kShortClan})));
  ClanDataStorage storage(file);
  ASSERT_EQ(storage.clans.size(), 2u);
  EXPECT_EQ(file->GetPosition(), static_cast<int32_t>(2 + kLongClan.size() + kShortClan.size()));
  ASSERT_TRUE(storage.FindById(5));
  EXPECT_EQ(storage.FindById(9)->name, "ABC");
  // The short clan follows the long one but has leader 0, so nothing carries over from one record
  // to the next.
  EXPECT_EQ(storage.FindById(5)->GetLeaderId(), 0);
  EXPECT_FALSE(storage.FindById(0));
  EXPECT_FALSE(storage.FindById(6));
}

TEST(ClanDataStorage, HugeCountFailsAndKeepsTheList) {
  ClanDataStorage storage(StreamOf(JoinClanBytes({{0x01, 0x00}, kShortClan})));
  ASSERT_EQ(storage.clans.size(), 1u);
  // The count claims 65535 clans with three bytes behind it. The failed read must not replace the
  // list that was already loaded.
  EXPECT_FALSE(storage.Read(StreamOf({0xFF, 0xFF, 0x01, 0x05, 0x00})));
  EXPECT_EQ(storage.clans.size(), 1u);
}

}  // namespace
}  // namespace qlx::test
