/*
 * Checks the clan screen's rules by calling free functions with literal arguments: where faces
 * stand, who shows as offline, which actions are permitted and which page opens. No fixture or
 * shared state links the tests, so their order does not matter. Tables of cases stream their
 * inputs into the failure text, which is how a failing row is found.
 */
#include "client/social/clan/ClanRules.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace qlx::test::clan_rules_test {
namespace {

struct FaceCase {
  int32_t index;
  int32_t first;
  int32_t second;
  Vector3f expected;
};

// Columns are 125 apart and rows 110 apart, centred on zero, and a short row is centred by its own
// length. For 8+0, index 6 opens a row of two at x -62.5. In the block of 25, index 15 is row 2,
// column 3: -312.5 + 3 * 125 = 62.5, and row 2 of five lies at y 0. An index outside the faces
// gets the centre.
TEST(ClanRules, FacesStandInCentredRowsOfSix) {
  const std::vector<FaceCase> cases = {
      // Eight online members: rows of 6 and 2.
      {0, 8, 0, {-312.5f, -55.0f, -1.0f}},
      {1, 8, 0, {-187.5f, -55.0f, -1.0f}},
      {5, 8, 0, {312.5f, -55.0f, -1.0f}},
      {6, 8, 0, {-62.5f, 55.0f, -1.0f}},
      {7, 8, 0, {62.5f, 55.0f, -1.0f}},
      // Seven online and one offline: rows of 6, 1 and 1.
      {6, 7, 1, {0.0f, 0.0f, -1.0f}},
      {7, 7, 1, {0.0f, 110.0f, -1.0f}},
      {0, 7, 1, {-312.5f, -110.0f, -1.0f}},
      // 15 online and 10 offline need 3 + 2 rows: one block of 25 in five rows.
      {0, 15, 10, {-312.5f, -220.0f, -1.0f}},
      {15, 15, 10, {62.5f, 0.0f, -1.0f}},
      {24, 15, 10, {0.0f, 220.0f, -1.0f}},
      // Two groups within four rows stay apart: 12 + 6.
      {12, 12, 6, {-312.5f, 110.0f, -1.0f}},
      // Outside the faces, and no faces at all.
      {-1, 8, 0, {0.0f, 0.0f, -1.0f}},
      {8, 8, 0, {0.0f, 0.0f, -1.0f}},
      {0, 0, 0, {0.0f, 0.0f, -1.0f}},
  };
  for (const FaceCase& c : cases) {
    const Vector3f at = ClanMemberFacePosition(c.index, c.first, c.second);
    EXPECT_FLOAT_EQ(at.x, c.expected.x) << c.index << " of " << c.first << "+" << c.second;
    EXPECT_FLOAT_EQ(at.y, c.expected.y) << c.index << " of " << c.first << "+" << c.second;
    EXPECT_FLOAT_EQ(at.z, c.expected.z) << c.index << " of " << c.first << "+" << c.second;
  }
}

TEST(ClanRules, AnInvisibleMemberShowsOfflineUnlessTheViewerModeratesAtItsLevel) {
  // 0x0400 hides the member and 0x0040 raises the viewer level needed to see through that from 1
  // to 2. 0x0040 alone hides nothing.
  constexpr uint16_t kInvisibleLevel2 = 0x0400 | 0x0040;
  const struct {
    uint16_t flags;
    int32_t viewer;
    bool offline;
  } cases[] = {
      {kInvisibleLevel2, 0, true},  {kInvisibleLevel2, 1, true}, {kInvisibleLevel2, 2, false},
      {kInvisibleLevel2, 3, false}, {0x0040, 0, false},          {0x0400, 0, true},
      {0x0400, 1, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ClanMemberShownOffline(c.flags, c.viewer), c.offline) << c.flags << " seen by " << c.viewer;
  }
}

TEST(ClanRules, AMemberSeenWithinTenDaysKeepsTheClanAwake) {
  constexpr int64_t kNow = 133'000'000'000'000'000;
  // Times count ticks of 100 ns, 10,000,000 to the second.
  constexpr int64_t kSecond = 10'000'000;
  constexpr int64_t kTenDays = 864'000 * kSecond;
  EXPECT_TRUE(ClanMemberSeenRecently(kNow - kTenDays + kSecond, kNow));
  // The limit is exclusive: exactly ten days ago is already too old.
  EXPECT_FALSE(ClanMemberSeenRecently(kNow - kTenDays, kNow));
  EXPECT_FALSE(ClanMemberSeenRecently(kNow - kTenDays - kSecond, kNow));
  EXPECT_TRUE(ClanMemberSeenRecently(kNow, kNow));
  // No last-seen time, and a time from outside at the top of the range.
  EXPECT_FALSE(ClanMemberSeenRecently(0, kNow));
  // A time ahead of kNow counts as recent. Adding ten days to INT64_MAX, or taking INT64_MIN from
  // kNow, would overflow a signed 64-bit value, so the form of the comparison matters.
  EXPECT_TRUE(ClanMemberSeenRecently(INT64_MAX, kNow));
  EXPECT_FALSE(ClanMemberSeenRecently(INT64_MIN, kNow));
}

// An administrator passes without membership and even when silenced; role 7 needs both membership
// and no silence.
TEST(ClanRules, InformationEditIsForAdministratorsAndTheClansLeader) {
  const struct {
    bool admin;
    bool member;
    int32_t role;
    bool silenced;
    bool allowed;
  } cases[] = {
      {true, false, 0, false, true},   {true, false, 0, true, true},   {false, true, 7, false, true},
      {false, true, 7, true, false},   {false, true, 3, false, false}, {false, false, 7, false, false},
      {false, false, 0, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ClanInfoEditAllowed(c.admin, c.member, c.role, c.silenced), c.allowed)
        << c.admin << c.member << c.role << c.silenced;
  }
}

// An unsilenced member may write whatever firstOffline holds. An outsider needs it above zero: 3
// passes, 0 and no value do not.
TEST(ClanRules, TheMessageButtonRule) {
  const struct {
    bool member;
    bool silenced;
    std::optional<int32_t> firstOffline;
    bool enabled;
  } cases[] = {
      {true, false, std::nullopt, true}, {true, false, 0, true},   {true, true, 3, false},
      {false, false, 3, true},           {false, false, 0, false}, {false, false, std::nullopt, false},
      {false, true, 3, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ClanMessageAllowed(c.member, c.silenced, c.firstOffline), c.enabled)
        << c.member << c.silenced << c.firstOffline.value_or(-1);
  }
  EXPECT_FALSE(ClanMessageButtonShown(99, false));
  EXPECT_TRUE(ClanMessageButtonShown(100, false));
  EXPECT_TRUE(ClanMessageButtonShown(5, true));
}

// The search starts at the asked page, goes upward and wraps: from 2, with 2 and 3 hidden, it
// lands on 0.
TEST(ClanRules, APageOpensOnItsTabOrTheNextVisibleOne) {
  const ClanTabVisibility all = {true, true, true, true};
  const ClanTabVisibility dormant = {true, true, false, false};
  const ClanTabVisibility none = {false, false, false, false};
  const ClanTabVisibility onlyLast = {false, false, false, true};
  EXPECT_EQ(ClanVisiblePageFrom(2, all), 2);
  EXPECT_EQ(ClanVisiblePageFrom(2, dormant), 0);
  EXPECT_EQ(ClanVisiblePageFrom(3, dormant), 0);
  EXPECT_EQ(ClanVisiblePageFrom(1, dormant), 1);
  EXPECT_EQ(ClanVisiblePageFrom(0, onlyLast), 3);
  // Every tab hidden: the page stays, the search ends.
  EXPECT_EQ(ClanVisiblePageFrom(2, none), 2);
  // A page from outside the four wraps.
  EXPECT_EQ(ClanVisiblePageFrom(5, all), 1);
  // -1 has to become 3, where the % operator of C++ alone would leave -1.
  EXPECT_EQ(ClanVisiblePageFrom(-1, all), 3);
}

// The step comes first, then hidden pages are skipped in the same direction: from 0 backwards past
// 3 and 2 to 1.
TEST(ClanRules, CtrlTabStepsThroughTheVisiblePages) {
  const ClanTabVisibility all = {true, true, true, true};
  const ClanTabVisibility dormant = {true, true, false, false};
  const ClanTabVisibility none = {false, false, false, false};
  EXPECT_EQ(StepClanPage(0, 1, all), 1);
  EXPECT_EQ(StepClanPage(3, 1, all), 0);
  EXPECT_EQ(StepClanPage(0, -1, all), 3);
  EXPECT_EQ(StepClanPage(1, 1, dormant), 0);
  EXPECT_EQ(StepClanPage(0, -1, dormant), 1);
  EXPECT_EQ(StepClanPage(2, 1, none), 2);
}

}  // namespace
}  // namespace qlx::test::clan_rules_test
