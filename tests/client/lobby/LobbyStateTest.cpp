/*
 * Checks the lobby state kept in one shared instance: what a reset restores, and how a stored tab
 * number is range-checked when read. The instance outlives a test, so each test resets it before
 * use.
 */
#include "client/lobby/LobbyState.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace qlx::test::lobby_state_test {
namespace {

TEST(LobbyState, StartsWithoutATabAndTheDefaultIcons) {
  LobbyState::ResetForTest();
  LobbyState& state = LobbyState::Instance();
  EXPECT_EQ(state.GetCurrentTab(), -1);
  EXPECT_FALSE(state.GetTabAvailable().gameList);
  EXPECT_EQ(state.TabIcons()[0], u"#{btn_info}");
  EXPECT_EQ(state.TabIcons()[5], u"#{shield}");
  EXPECT_EQ(state.TabTitles()[8], u"");

  state.SetCurrentTab(4);
  state.TabTitles()[5] = u"  Wolves";
  // Tab and title were both changed just above, so finding the defaults again proves the reset
  // clears them.
  LobbyState::ResetForTest();
  EXPECT_EQ(LobbyState::Instance().GetCurrentTab(), -1);
  EXPECT_EQ(LobbyState::Instance().TabTitles()[5], u"");
}

TEST(LobbyState, AStoredTabOutsideTheTabsCountsAsNone) {
  LobbyState::ResetForTest();
  LobbyState& state = LobbyState::Instance();
  // 8 is the last tab, so 9 is the first number read as none.
  const struct {
    int32_t stored;
    int32_t read;
  } cases[] = {{-1, -1}, {0, 0}, {8, 8}, {9, -1}, {42, -1}, {-2, -1}};
  for (const auto& c : cases) {
    state.SetCurrentTab(c.stored);
    EXPECT_EQ(state.GetCurrentTab(), c.read) << c.stored;
  }
}

}  // namespace
}  // namespace qlx::test::lobby_state_test
