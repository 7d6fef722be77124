/*
 * Checks which member tools a viewer gets in a clan: deleting, changing status and taking over the
 * owner's part of the panel. The answers come from free functions fed with a ClanToolViewer, which
 * holds an administrator flag, membership of the shown clan and a role, in that order. Whether a
 * button is shown and whether it is enabled are separate questions. Table rows carry a name that
 * SCOPED_TRACE adds to a failure.
 */
#include "client/social/clan/ClanToolRules.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace qlx::test::clan_tool_rules_test {
namespace {

// These numbers are also the indices of the status buttons. They are no ranking: a recruiter, 2,
// may delete a fighter, but a diplomat, 3, may not, so roles cannot be compared by size.
constexpr int32_t kFighter = 0;
constexpr int32_t kCoordinator = 1;
constexpr int32_t kRecruiter = 2;
constexpr int32_t kDiplomat = 3;
constexpr int32_t kLeader = 7;

struct ToolRow {
  const char* name;
  ClanToolViewer viewer;
  int32_t memberRole;
  bool deleteShown;
  bool statusShown;
};

// A role counts only together with membership of the shown clan. A recruiter may delete fighters,
// a leader any role in the table but another leader. An administrator cannot delete a leader
// either, yet does get the status buttons for one.
TEST(ClanToolRules, DeleteAndStatusButtonsByViewerAndMember) {
  const ToolRow rows[] = {
      {"recruiter, fighter", {false, true, kRecruiter}, kFighter, true, false},
      {"recruiter, coordinator", {false, true, kRecruiter}, kCoordinator, false, false},
      {"recruiter, diplomat", {false, true, kRecruiter}, kDiplomat, false, false},
      {"recruiter of another clan", {false, false, kRecruiter}, kFighter, false, false},
      {"leader, fighter", {false, true, kLeader}, kFighter, true, true},
      {"leader, diplomat", {false, true, kLeader}, kDiplomat, true, true},
      {"leader, leader", {false, true, kLeader}, kLeader, false, false},
      {"leader of another clan", {false, false, kLeader}, kFighter, false, false},
      {"admin, fighter", {true, false, kFighter}, kFighter, true, true},
      {"admin, leader", {true, false, kFighter}, kLeader, false, true},
      {"diplomat, fighter", {false, true, kDiplomat}, kFighter, false, false},
      {"outsider", {false, false, kFighter}, kFighter, false, false},
  };
  for (const ToolRow& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ClanDeleteButtonShown(row.viewer, row.memberRole), row.deleteShown);
    EXPECT_EQ(ClanStatusButtonsShown(row.viewer, row.memberRole), row.statusShown);
  }
}

TEST(ClanToolRules, TheMembersOwnRoleAndAnOfflineLeadershipAreDisabled) {
  for (int32_t role : {kFighter, kCoordinator, kRecruiter, kDiplomat}) {
    // The loop also covers 4 to 6, which have no role constant here; a button is disabled just
    // where its index equals the member's role.
    for (int32_t button = 0; button < 8; ++button) {
      SCOPED_TRACE(testing::Message() << "role " << role << " button " << button);
      EXPECT_EQ(ClanStatusButtonEnabled(button, role, false, false), button != role);
    }
  }
  // The leadership goes to an offline member only through an administrator.
  EXPECT_FALSE(ClanStatusButtonEnabled(kLeader, kFighter, true, false));
  EXPECT_TRUE(ClanStatusButtonEnabled(kLeader, kFighter, true, true));
  EXPECT_TRUE(ClanStatusButtonEnabled(kLeader, kFighter, false, false));
  EXPECT_TRUE(ClanStatusButtonEnabled(kDiplomat, kFighter, true, false));
  // Being an administrator lifts the offline rule, not the rule on the role already held.
  EXPECT_FALSE(ClanStatusButtonEnabled(kLeader, kLeader, false, true));
}

struct OwnerRow {
  const char* name;
  int32_t playerClan;
  ClanToolViewer viewer;
  ClanOwnerButtonState expected;
};

// The first two arguments must match for the button to be shown, as the call with 78 at the end
// proves. Then the clan decides: none leaves it enabled, clan 46 disables it with the error hint,
// and in clan 45 the leader finds it disabled without a hint while another member can use it.
TEST(ClanToolRules, TheOwnerButtonFollowsTheOwnersClan) {
  constexpr int64_t kOwner = 77;
  const OwnerRow rows[] = {
      {"no clan", 0, {false, false, kFighter}, {true, true, false}},
      {"another clan", 46, {false, false, kLeader}, {true, false, true}},
      {"the clan's leader", 45, {false, true, kLeader}, {true, false, false}},
      {"another member", 45, {false, true, kDiplomat}, {true, true, false}},
  };
  for (const OwnerRow& row : rows) {
    SCOPED_TRACE(row.name);
    const ClanOwnerButtonState state = ClanOwnerButtonFor(kOwner, kOwner, row.playerClan, 45, row.viewer);
    EXPECT_EQ(state.shown, row.expected.shown);
    EXPECT_EQ(state.enabled, row.expected.enabled);
    EXPECT_EQ(state.errorHint, row.expected.errorHint);
  }
  EXPECT_FALSE(ClanOwnerButtonFor(kOwner, 78, 0, 45, {}).shown);
}

}  // namespace
}  // namespace qlx::test::clan_tool_rules_test
