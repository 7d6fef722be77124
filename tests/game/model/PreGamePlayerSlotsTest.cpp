/*
 * Checks how ten lobby slots are read from a byte stream and how slots are assigned to teams. The
 * stream holds a state per slot, followed by a tag and a value only where the slot is taken, and
 * then ten ready bytes. The reading tests cover a full read, a second read over old contents, and
 * truncated input. The team tests need no stream: they derive teams from a list of team sizes,
 * laid out one after another from slot 0.
 */
#include "game/model/PreGamePlayerSlots.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/model/PlayerTag.h"
#include "tests/game/model/ModelTestSupport.h"

namespace qlx::test {
namespace {

// Slot 0 closed, 1 free, 2 taken by "ab" (level 5, full form) with value 0x01020304, 3 in state 2, the rest
// free; slots 0, 2 and 9 ready.
const std::vector<uint8_t> kSlotBytes = {
    0xFF,  // slot 0: closed
    0x00,  // slot 1: free
    0x01,  // slot 2: taken
    0x02, 0x00, 0x61, 0x62, 0x05, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF,  // full tag
    0x04, 0x03, 0x02, 0x01,                                                                    // value
    0x02,                                                        // slot 3: state 2
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00,                          // slots 4–9
    0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01,  // ready
};

// Returns the first length bytes; length must not exceed the size, or the end iterator would lie
// outside the vector.
std::vector<uint8_t> Prefix(const std::vector<uint8_t>& bytes, size_t length) {
  return std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(length));
}

TEST(PreGamePlayerSlots, ReadsStatesTagsValuesAndReadyFlags) {
  std::vector<uint8_t> bytes = kSlotBytes;
  bytes.push_back(0xEE);
  auto file = StreamOf(bytes);
  PreGamePlayerSlots slots;
  // Slot 1 is free and has no value in the stream, so the 77 planted here shows that Read resets
  // such values to 0.
  slots.values[1] = 77;
  ASSERT_TRUE(slots.Read(file));
  EXPECT_EQ(file->GetPosition(), static_cast<int32_t>(kSlotBytes.size()));
  // The state byte is signed: 0xFF becomes -1. State 2 is stored as it came, and the following
  // bytes show that it brings neither tag nor value.
  EXPECT_EQ(slots.states, (std::array<int64_t, 10>{-1, 0, 1, 2, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(slots.values, (std::array<uint32_t, 10>{0, 0, 0x01020304, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(slots.ready,
            (std::array<bool, 10>{true, false, true, false, false, false, false, false, false, true}));
  for (int32_t slot = 0; slot < 10; ++slot) EXPECT_EQ(slots.tags[slot] != nullptr, slot == 2) << slot;
  ASSERT_TRUE(slots.tags[2]);
  EXPECT_EQ(slots.tags[2]->nick, "ab");
  EXPECT_EQ(slots.tags[2]->level, 5);
  EXPECT_EQ(slots.tags[2]->placeId, -1);
  // GetSlotState folds state 2 into 1, so slot 3 reports 1 although 2 is stored. Indices outside 0
  // to 9 report -1, the same as a closed slot.
  const int32_t states[] = {-1, 0, 1, 1, 0, 0, 0, 0, 0, 0};
  for (int32_t slot = 0; slot < 10; ++slot) EXPECT_EQ(slots.GetSlotState(slot), states[slot]) << slot;
  EXPECT_EQ(slots.GetSlotState(-1), -1);
  EXPECT_EQ(slots.GetSlotState(10), -1);
}

TEST(PreGamePlayerSlots, AReReadReleasesTheTagsOfSlotsNoLongerTaken) {
  PreGamePlayerSlots slots;
  ASSERT_TRUE(slots.Read(StreamOf(kSlotBytes)));
  const IntrusivePtr<PlayerTag> old = slots.tags[2];
  ASSERT_TRUE(old);
  // One reference belongs to the slot and one to this test. After the second read only the test's
  // own remains, which proves that the slot let go of its tag.
  EXPECT_EQ(old->RefCount(), 2);
  // Twenty zero bytes form a complete record: ten free slots without tags, then ten ready bytes.
  std::vector<uint8_t> freed(20, 0x00);
  ASSERT_TRUE(slots.Read(StreamOf(freed)));
  EXPECT_FALSE(slots.tags[2]);
  EXPECT_EQ(old->RefCount(), 1);
  EXPECT_EQ(slots.states, (std::array<int64_t, 10>{}));
  EXPECT_EQ(slots.values, (std::array<uint32_t, 10>{}));
}

// A failed read must keep the previous slots, down to the same tag object. The ready flag of slot
// 9 is the very last byte, so the longest prefix lacks only that one.
TEST(PreGamePlayerSlots, ShorterPrefixesFailAndKeepTheSlots) {
  for (size_t length = 0; length < kSlotBytes.size(); ++length) {
    PreGamePlayerSlots slots;
    ASSERT_TRUE(slots.Read(StreamOf(kSlotBytes)));
    const IntrusivePtr<PlayerTag> kept = slots.tags[2];
    auto file = StreamOf(Prefix(kSlotBytes, length));
    EXPECT_FALSE(slots.Read(file)) << length;
    EXPECT_EQ(slots.tags[2], kept) << length;
    EXPECT_EQ(slots.states[0], -1) << length;
    EXPECT_EQ(slots.values[2], 0x01020304u) << length;
    EXPECT_TRUE(slots.ready[9]) << length;
    EXPECT_LE(file->GetPosition(), static_cast<int32_t>(length));
  }
}

// With sizes 3 and 3, slots 0 to 2 are team 1 and slots 3 to 5 are team 2. Slots past both teams
// and negative slots belong to team 0, which has no range of its own.
TEST(PreGamePlayerSlots, TeamsOfSlotsAndSlotRanges) {
  const TeamSizes sizes = {3, 3};
  const struct {
    int32_t slot;
    int8_t team;
  } slots[] = {{0, 1}, {2, 1}, {3, 2}, {5, 2}, {6, 0}, {9, 0}, {-1, 0}, {-100, 0}};
  for (const auto& c : slots) EXPECT_EQ(PreGameTeamOfSlot(c.slot, sizes), c.team) << c.slot;

  const struct {
    int32_t team;
    bool has;
    int32_t first, last;
  } ranges[] = {{1, true, 0, 2},  {2, true, 3, 5},   {3, false, 0, 0},
                {0, false, 0, 0}, {11, false, 0, 0}, {-1, false, 0, 0}};
  for (const auto& c : ranges) {
    int32_t first = -7;
    int32_t last = -7;
    EXPECT_EQ(PreGameTeamSlotRange(c.team, sizes, first, last), c.has) << c.team;
    // The bounds are compared only when a range exists, so nothing is fixed about their contents
    // after a false result.
    if (c.has) {
      EXPECT_EQ(first, c.first) << c.team;
      EXPECT_EQ(last, c.last) << c.team;
    }
  }
}

// With one slot per team, each state stands for a whole team. A team is open unless its slot is
// closed, so a taken slot counts too. The excepted slot is left out, which closes team 2 in the
// third case; -1 excepts none.
TEST(PreGamePlayerSlots, TwoOpenTeams) {
  const TeamSizes sizes = {1, 1};
  const struct {
    int64_t state0, state1;
    int32_t exceptSlot;
    bool open;
  } cases[] = {{0, -1, -1, false}, {0, 0, -1, true}, {0, 0, 1, false}, {1, 2, -1, true}, {-1, -1, -1, false}};
  for (const auto& c : cases) {
    PreGamePlayerSlots slots;
    slots.states.fill(-1);
    slots.states[0] = c.state0;
    slots.states[1] = c.state1;
    EXPECT_EQ(slots.HasTwoOpenTeams(c.exceptSlot, sizes), c.open)
        << c.state0 << " " << c.state1 << " except " << c.exceptSlot;
  }
}

// Only slots in state 1 or 2 count. With sizes 2 and 2, slots 0 and 1 give team 1, slot 3 gives
// team 2, and slot 7 lies past both and gives team 0. Without sizes, all of them fall into team 0,
// and without occupied slots the count is 0.
TEST(PreGamePlayerSlots, CountTeamsCountsASlotBeyondAllTeamsAsTeamZero) {
  PreGamePlayerSlots slots;
  slots.states = {1, 1, 0, 1, -1, 0, 0, 2, 0, 0};
  EXPECT_EQ(slots.CountTeams(TeamSizes{2, 2}), 3);  // teams 1, 2 and 0
  EXPECT_EQ(slots.CountTeams(TeamSizes{10}), 1);
  EXPECT_EQ(slots.CountTeams(TeamSizes{}), 1);
  EXPECT_EQ(PreGamePlayerSlots().CountTeams(TeamSizes{5, 5}), 0);
}

}  // namespace
}  // namespace qlx::test
