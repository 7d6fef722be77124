/*
 * Pins down the small rules the storage screen works by: the category of a stuff, access to the
 * second page, the weight and count captions, and the overlay node of a slot. The functions are
 * called directly with plain values, without a screen or a connection. Most checks are tables of
 * rows run in a loop, and SCOPED_TRACE puts the row into a failure message. The category test also
 * needs the prototypes that the fixture loads before each test.
 */
#include "client/items/storage/StorageRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/model/PrototypeRepository.h"
#include "game/model/Stuff.h"

namespace qlx::test::storage_rules_test {
namespace {

class StorageRules : public ::testing::Test {
 protected:
  void SetUp() override { PrototypeRepository::Instance().LoadStuff("data/prototype/-stuff"); }
};

IntrusivePtr<Stuff> Item(uint16_t proto, bool modified = false) {
  auto stuff = MakeIntrusive<Stuff>();
  stuff->SetPrototype(proto);
  stuff->id = 1;
  // One filled modification slot is enough to outrank the kind: the rifle goes from category 1 to
  // 7 and the armour from 2 to 7.
  if (modified) stuff->modifications.SetSlot(0, 4);
  return stuff;
}

TEST_F(StorageRules, CategoryByKindWithSpecialFirst) {
  struct Row {
    const char* name;
    uint16_t proto;
    bool modified;
    int32_t category;
  };
  const std::vector<Row> rows = {
      {"rifle", 50001, false, 1},          {"silencer upgrade", 50030, false, 1},
      {"armour", 10001, false, 2},         {"medikit", 20001, false, 3},
      {"trap", 60201, false, 4},           {"ammunition", 49000, false, 5},
      {"binocular", 30001, false, 6},      {"modified rifle", 50001, true, 7},
      {"modified armour", 10001, true, 7}, {"special prototype", 101, false, 7},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.category, GetStuffCategory(Item(row.proto, row.modified)));
  }
  // Neither a null pointer nor a stuff that never got a prototype may crash the lookup; both give
  // 0, which no row above uses.
  EXPECT_EQ(0, GetStuffCategory(nullptr));
  EXPECT_EQ(0, GetStuffCategory(MakeIntrusive<Stuff>()));
}

TEST_F(StorageRules, SecondPageNeedsAllFourFacts) {
  struct Row {
    const char* name;
    SecondPageFacts facts;
    bool allowed;
  };
  // The bit 0x80 makes up for gambling being off and for a level below 3, but not for the missing
  // 0x02 or a missing lobby.
  const std::vector<Row> rows = {
      {"all given", {true, 0, 0x02, 3, true}, true},
      {"gamble off", {false, 0, 0x02, 3, true}, false},
      {"gamble off, moderator", {false, 0x80, 0x02, 3, true}, true},
      {"account not paid", {true, 0, 0x01, 3, true}, false},
      {"moderator without a paid account", {true, 0x80, 0x00, 9, true}, false},
      {"level 2", {true, 0, 0x02, 2, true}, false},
      {"level 2, moderator", {true, 0x80, 0x02, 2, true}, true},
      {"no lobby on the stack", {true, 0x80, 0x02, 9, false}, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.allowed, IsSecondPageAllowed(row.facts));
  }
}

TEST_F(StorageRules, WeightAndCountCaptions) {
  EXPECT_EQ(u"12/0", StorageWeightCaption(12, 0, true));
  // A second value of 0 does not count as a limit, so 12 against 0 is not overloaded. Otherwise
  // the comparison is strict: 12 against 11 is over, 11 against 11 is not.
  EXPECT_FALSE(IsOverloaded(12, 0));
  EXPECT_EQ(u"12/11", StorageWeightCaption(12, 11, true));
  EXPECT_TRUE(IsOverloaded(12, 11));
  EXPECT_FALSE(IsOverloaded(11, 11));
  EXPECT_EQ(u"40", StorageWeightCaption(40, 11, false));

  struct Row {
    int32_t count;
    int32_t capacity;
    const char16_t* caption;
    uint32_t colour;
  };
  // The colour changes when the count reaches the capacity, not when it passes it: 11 of 12 keeps
  // the first colour, 12 of 12 gets the second. A capacity of 0 is already full at 0.
  const std::vector<Row> rows = {
      {0, 12, u"0/12", 0xFFFFFF00},   {11, 12, u"11/12", 0xFFFFFF00}, {12, 12, u"12/12", 0xFFFF7711},
      {13, 12, u"13/12", 0xFFFF7711}, {0, 0, u"0/0", 0xFFFF7711},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.count);
    EXPECT_EQ(row.caption, StorageCountCaption(row.count, row.capacity));
    EXPECT_EQ(row.colour, StorageCountColor(row.count, row.capacity));
  }
}

TEST_F(StorageRules, OverlayNodesByMarker) {
  EXPECT_EQ("/-object/slotstuff-armor.xml", SlotOverlayNode(0));
  EXPECT_EQ("/-object/slotstuff-weapon2.xml", SlotOverlayNode(2));
  EXPECT_EQ("/-object/slotstuff-luck.xml", SlotOverlayNode(kSlotOverlayArt));
  EXPECT_EQ("/-object/slotstuff-locked.xml", SlotOverlayNode(kSlotOverlayMarket));
  EXPECT_EQ("", SlotOverlayNode(5));
  EXPECT_EQ("", SlotOverlayNode(-1));
}

}  // namespace
}  // namespace qlx::test::storage_rules_test
