/*
 * Checks the set of three modification slots that an item carries: its rank, name, comparison and
 * byte form. Each slot holds a signed byte that serves as an index into the shared tables of names
 * and ranks, so the order of those tables is part of the stored format. Values outside the tables
 * are kept and written back unchanged, but they add nothing to rank or name.
 */
#include "game/model/StuffModificationSet.h"

#include <gtest/gtest.h>

#include "engine/core/files/ByteStream.h"
#include "engine/core/files/MemoryFile.h"
#include "game/model/ModelTables.h"
#include "tests/game/model/ModelTestSupport.h"

namespace qlx {
namespace {

StuffModificationSet SetOf(int8_t a, int8_t b, int8_t c) {
  StuffModificationSet set;
  set.SetSlot(0, a);
  set.SetSlot(1, b);
  set.SetSlot(2, c);
  return set;
}

// The table has 57 entries, so valid values run from 0 to 56. Inserting or moving an entry would
// change the meaning of bytes already stored, which is why each name is checked at its exact
// position.
TEST(StuffModificationSetTables, NamesAndRanks) {
  const std::vector<std::pair<std::string, int16_t>> expected = {
      {"", 0},           {"durable", 1},     {"ageless", 2},      {"accurate", 1},   {"sureshot", 5},
      {"dangerous", 2},  {"deadly", 4},      {"lightened", 1},    {"weightless", 2}, {"cleaving", 1},
      {"critical", 1},   {"stacked", 1},     {"sinister", 5},     {"blessed", 3},    {"holy", 3},
      {"sacred", 4},     {"godly", 5},       {"personal", 5},     {"flashing", 3},   {"stunning", 4},
      {"accessible", 1}, {"forgiving", 2},   {"casual", 3},       {"legendary", 5},  {"dazzling", 4},
      {"stoned", 5},     {"poisoned", 3},    {"noxious", 4},      {"hardened", 3},   {"solid", 4},
      {"stoneskin", 5},  {"eagle", 2},       {"sunset", 3},       {"sunrise", 4},    {"snake", 1},
      {"spider", 2},     {"scorpion", 3},    {"unrestrained", 3}, {"free", 4},       {"unstoppable", 5},
      {"lucky", 1},      {"ironwill", 3},    {"fated", 5},        {"bronze", 1},     {"copper", 2},
      {"silver", 3},     {"golden", 4},      {"platinum", 5},     {"piercing", 1},   {"corrosive", 2},
      {"weakening", 2},  {"paralyzing", 4},  {"disarming", 5},    {"epic", 4},       {"healthy", 1},
      {"recovering", 2}, {"regenerating", 3}};
  // Stops the test when the sizes differ, since the loop would otherwise index past the end of a
  // shorter name table.
  ASSERT_EQ(expected.size(), StuffModificationNames.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(expected[i].first, StuffModificationNames[i]) << i;
    EXPECT_EQ(expected[i].second, StuffModificationRanks[i]) << i;
  }
}

TEST(StuffModificationSetRank, Cases) {
  EXPECT_EQ(15, SetOf(4, 12, 23).GetRank());  // sureshot, sinister, legendary
  EXPECT_EQ(6, SetOf(14, 14, 0).GetRank());   // a duplicate counts twice
  EXPECT_EQ(0, SetOf(0, 0, 0).GetRank());
  EXPECT_TRUE(SetOf(14, 14, 0).Has(14));
  // An empty slot holds 0, so Has(0) tells whether a slot is free.
  EXPECT_TRUE(SetOf(1, 0, 14).Has(0));
  EXPECT_FALSE(SetOf(1, 2, 3).Has(0));
}

// Words follow slot order, the empty middle slot leaves no gap, and the suffix token comes once at
// the end. A set without modifications has no suffix either.
TEST(StuffModificationSetName, ExactText) {
  EXPECT_EQ(
      u"$hierarchy.stuff.modification_durable $hierarchy.stuff.modification_holy "
      u"$hierarchy.stuff.modification_suffix",
      SetOf(1, 0, 14).BuildName());
  EXPECT_EQ(u"", SetOf(0, 0, 0).BuildName());
}

TEST(StuffModificationSetEquals, DependsOnOrder) {
  EXPECT_TRUE(SetOf(1, 2, 3).Equals(SetOf(1, 2, 3)));
  EXPECT_FALSE(SetOf(1, 2, 3).Equals(SetOf(3, 2, 1)));
  StuffModificationSet copy;
  copy.Assign(SetOf(5, 6, 7));
  EXPECT_TRUE(copy.Equals(SetOf(5, 6, 7)));
}

// The byte 0xFF is read as -1, and 57 is the first value past the table. Has still finds the raw
// value, and writing gives back the same three bytes, so unknown data survives a round trip.
TEST(StuffModificationSetHostile, OutOfTableBytesKeepRawValue) {
  auto log = AttachRecordingLog();
  auto file = test::StreamOf({0xFF, 57, 127});
  StuffModificationSet set;
  set.Read(*file);
  EXPECT_FALSE(file->HasReadError());
  EXPECT_EQ(0, set.GetRank());
  EXPECT_EQ(u"", set.BuildName());
  EXPECT_TRUE(set.Has(-1));
  EXPECT_EQ(1u, log->CountLines("StuffModificationSet::Read: unknown modification: -1"));
  EXPECT_EQ(1u, log->CountLines("StuffModificationSet::Read: unknown modification: 57"));
  EXPECT_EQ(1u, log->CountLines("StuffModificationSet::Read: unknown modification: 127"));

  MemoryFile out;
  set.Write(out);
  EXPECT_EQ((std::vector<uint8_t>{0xFF, 57, 127}), test::BytesOf(out));
}

// The byte 200 is read as 200 - 256 = -56. The warning is given once per distinct value, and the
// valid slot beside it still counts towards the rank.
TEST(StuffModificationSetHostile, RepeatedUnknownWarnsOnce) {
  auto log = AttachRecordingLog();
  StuffModificationSet set;
  set.Read(*test::StreamOf({200, 200, 1}));
  EXPECT_EQ(1u, log->CountLines("StuffModificationSet::Read: unknown modification: -56"));
  EXPECT_EQ(1, set.GetRank());
}

}  // namespace
}  // namespace qlx
