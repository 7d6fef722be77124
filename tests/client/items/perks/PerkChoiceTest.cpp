/*
 * Checks the rules behind the perk list without opening a screen: which perks become entries,
 * their order, which can be chosen, their colour and where separators go. Most tests build a
 * PerkChoice from a record, a level, free points, implants and an administrator flag, and compare
 * the outcome as a whole. The static helpers EntryLess and Scroll are checked with tables of
 * cases. ScopedPerkFixtures is created first in the tests that look up perks, since the ids used
 * there refer to its data.
 */
#include "client/items/perks/PerkChoice.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/model/PercProto.h"
#include "game/model/StatManager.h"
#include "tests/client/items/perks/PerkFixture.h"

namespace qlx::test::perk_choice_test {
namespace {

StatManager ChoiceRecord(std::initializer_list<uint16_t> perks) {
  StatManager record;
  record.perks = PerkIdSet(perks);
  return record;
}

// Flattens one entry together with its derived colour and separator. The defaulted comparison lets
// EXPECT_EQ compare whole vectors, so a wrong order, an extra row and a wrong flag all fail the
// same check.
struct Row {
  uint16_t id;
  bool selectable;
  uint32_t color;
  bool separator;
  bool operator==(const Row&) const = default;
};

// GoogleTest finds this overload by argument lookup and uses it in failure messages. The stream is
// set back to decimal because the next row's id goes to the same stream.
void PrintTo(const Row& row, std::ostream* out) {
  *out << "{" << row.id << ", " << row.selectable << ", " << std::hex << row.color << std::dec << ", "
       << row.separator << "}";
}

// SeparatorBefore takes an index rather than an entry, as the answer depends on the row above as
// well.
std::vector<Row> Rows(const PerkChoice& choice) {
  std::vector<Row> rows;
  for (size_t i = 0; i < choice.GetEntries().size(); ++i) {
    const PerkChoiceEntry& entry = choice.GetEntries()[i];
    rows.push_back({entry.id, entry.selectable, PerkChoice::RowColor(entry), choice.SeparatorBefore(i)});
  }
  return rows;
}

// Grey is expected for each row that can't be selected, whatever its category; orange marks a
// selectable implant and the third colour any other selectable perk.
constexpr uint32_t kGrey = 0xFFAAAAAAu;
constexpr uint32_t kOrange = 0xFFFFAA77u;
constexpr uint32_t kOrdinary = 0xFFFF8822u;

// Perk 12 is already held and so is not offered. Within their shared category 40 precedes 7
// despite the larger id, because selectability is compared before the id.
TEST(PerkChoice, CandidatesAreOrderedImplantsFirstThenByCategoryWithSelectableOnesFirst) {
  ScopedPerkFixtures fixtures;
  const StatManager record = ChoiceRecord({12});
  const PerkChoice choice(record, 10, 1, PerkIdSet{4201}, false);
  EXPECT_EQ(Rows(choice), (std::vector<Row>{
                              {4201, true, kOrange, false},
                              {40, true, kOrdinary, true},
                              {7, false, kGrey, false},
                              {60, true, kOrdinary, true},
                          }));
}

// Zero points make 40 unselectable too, so the tie with 7 is settled by id. The separator belongs
// to the position, not the perk: it moves from 40 to 7, now the first row after the implant.
TEST(PerkChoice, WithoutFreePointsEveryOrdinaryPerkIsGreyButImplantsStayOpen) {
  ScopedPerkFixtures fixtures;
  const StatManager record = ChoiceRecord({12});
  const PerkChoice choice(record, 10, 0, PerkIdSet{4201}, false);
  EXPECT_EQ(Rows(choice), (std::vector<Row>{
                              {4201, true, kOrange, false},
                              {7, false, kGrey, true},
                              {40, false, kGrey, false},
                              {60, false, kGrey, true},
                          }));
  EXPECT_FALSE(choice.CanChoose(40));
  EXPECT_TRUE(choice.CanChoose(4201));
}

// Both choices use the same record, level and points, so the flag alone accounts for 501. It makes
// the perk visible but not selectable, and the held perk 40 stays hidden either way.
TEST(PerkChoice, TheAdministratorSeesPerksAboveTheLevelInGrey) {
  ScopedPerkFixtures fixtures;
  const StatManager record = ChoiceRecord({12, 40});
  const PerkChoice own(record, 10, 1, PerkIdSet{}, false);
  EXPECT_EQ(Rows(own), (std::vector<Row>{{7, false, kGrey, false}, {60, true, kOrdinary, true}}));
  const PerkChoice admin(record, 10, 1, PerkIdSet{}, true);
  EXPECT_EQ(Rows(admin), (std::vector<Row>{
                             {7, false, kGrey, false},
                             {501, false, kGrey, false},
                             {60, true, kOrdinary, true},
                         }));
}

// Comparing the full id list catches both a second 4201 and a stray entry for 999, which has no
// perk data to show.
TEST(PerkChoice, ImplantsAreJoinedOnceAndUnknownIdsLeftOut) {
  ScopedPerkFixtures fixtures;
  const StatManager record = ChoiceRecord({12, 40});
  const PerkChoice choice(record, 10, 0, PerkIdSet{4201, 999}, false);
  std::vector<uint16_t> ids;
  for (const PerkChoiceEntry& entry : choice.GetEntries()) ids.push_back(entry.id);
  EXPECT_EQ(ids, (std::vector<uint16_t>{4201, 7, 60}));
}

// The order is decided by implant, then category, then selectability, then id. Cases that reuse
// one prototype with different ids keep the category equal, so only the later keys can decide.
TEST(PerkChoice, EntryLess) {
  ScopedPerkFixtures fixtures;
  const StatManager record;
  const IntrusivePtr<PercProto> implant = record.FindProto(4201);
  const IntrusivePtr<PercProto> first = record.FindProto(12);
  const IntrusivePtr<PercProto> second = record.FindProto(60);
  ASSERT_TRUE(implant && first && second);
  struct Case {
    const char* name;
    PerkChoiceEntry a;
    PerkChoiceEntry b;
    bool less;
  };
  // Ids compare as signed 16-bit values: 0xFFFD is 65533, or 65533 - 65536 = -3, and so precedes
  // 1. Equal entries must give false in line with the strict ordering that standard sorting
  // requires. The first case pits an unselectable implant against a selectable perk to show that
  // implants win regardless.
  const Case cases[] = {
      {"implant before a smaller category", {implant, 4201, false}, {first, 12, true}, true},
      {"ordinary after an implant", {first, 12, true}, {implant, 4201, false}, false},
      {"smaller category first", {second, 60, true}, {first, 12, false}, false},
      {"selectable first", {first, 40, true}, {first, 12, false}, true},
      {"not selectable after", {first, 12, false}, {first, 40, true}, false},
      {"signed id: -3 before 1", {first, 0xFFFD, true}, {first, 1, true}, true},
      {"signed id: 1 after -3", {first, 1, true}, {first, 0xFFFD, true}, false},
      {"equal", {first, 12, true}, {first, 12, true}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(PerkChoice::EntryLess(c.a, c.b), c.less) << c.name;
}

// The window is seven rows high. Moving down from 6 selects 7, and the offset becomes 7 - 7 + 1 =
// 1; moving up from 3 at offset 3 selects 2 and pulls the offset down to 2. An empty list still
// yields index 0, so that result does not prove a row exists.
TEST(PerkChoice, ScrollSteps) {
  struct Case {
    const char* name;
    int32_t selected;
    int32_t count;
    int32_t offset;
    bool down;
    PerkChoiceScroll expected;
  };
  const Case cases[] = {
      {"down on the last row stays", 9, 10, 3, true, {9, 3}},
      {"up on row 0 stays", 0, 10, 0, false, {0, 0}},
      {"row 7 to row 8 scrolls by one", 6, 10, 0, true, {7, 1}},
      {"inside the window", 2, 10, 0, true, {3, 0}},
      {"up above the window", 3, 10, 3, false, {2, 2}},
      {"nothing selected goes to row 0", -1, 10, 0, true, {0, 0}},
      {"an empty list", -1, 0, 0, true, {0, 0}},
  };
  for (const Case& c : cases) {
    const PerkChoiceScroll step = PerkChoice::Scroll(c.selected, c.count, c.offset, 7, c.down);
    EXPECT_EQ(step.index, c.expected.index) << c.name;
    EXPECT_EQ(step.offset, c.expected.offset) << c.name;
  }
}

}  // namespace
}  // namespace qlx::test::perk_choice_test
