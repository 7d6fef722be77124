/*
 * Checks two rules of LoginData: when a login and hash count as complete, and which fields
 * ResetSession puts back. The credentials survive a session reset, so the same user can log in
 * again without typing them.
 */
#include "client/net/LoginData.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace qlx;

TEST(LoginData, IsCompleteNeedsALongerLoginAndA32CharacterHash) {
  const std::string hash32(32, 'A');
  // Each limit is tested from both sides: four login characters pass and three fail, and a hash of
  // 31 or 33 characters fails where 32 passes.
  const struct {
    const char* login;
    std::string hash;
    bool complete;
  } cases[] = {
      {"abcd", hash32, true},
      {"abc", hash32, false},
      {"abcd", std::string(31, 'A'), false},
      {"abcd", std::string(33, 'A'), false},
      {"", hash32, false},
      {"abcd", "", false},
  };
  for (const auto& row : cases) {
    LoginData data;
    data.login = row.login;
    data.SetPasswordHash(row.hash);
    EXPECT_EQ(data.IsComplete(), row.complete) << row.login << " / " << row.hash.size();
  }
}

TEST(LoginData, ResetSessionEmptiesThePerLoginPartOnly) {
  LoginData data;
  data.login = "tester01";
  data.SetPassword("Pa55-fixture");
  data.SetPasswordHash("2FCDA8A731C78D432B3F9D6C1B96884A");
  // Every value set from here on differs from its reset value, which is why gender and loginStatus
  // are 0: they go back to 1 and 255.
  data.chosenNick = "Alpha1";
  data.serverSlot = 3;
  data.newNick = "Alpha12";
  data.gender = 0;
  data.accountFlag = true;
  data.playerId = 99;
  data.playerLevel = 4;
  data.deletionCountdown = 12;
  data.loginStatus = 0;
  data.ResetSession();
  EXPECT_EQ(data.login, "tester01");
  EXPECT_EQ(data.GetPassword(), "Pa55-fixture");
  EXPECT_EQ(data.GetPasswordHash(), "2FCDA8A731C78D432B3F9D6C1B96884A");
  EXPECT_EQ(data.chosenNick, "");
  EXPECT_EQ(data.serverSlot, 0);
  EXPECT_EQ(data.newNick, "");
  EXPECT_EQ(data.gender, 1);
  EXPECT_FALSE(data.accountFlag);
  EXPECT_EQ(data.playerId, 0);
  EXPECT_EQ(data.playerLevel, 0);
  EXPECT_EQ(data.deletionCountdown, -1);
  EXPECT_EQ(data.loginStatus, 255);
  // The nick list must exist after the reset, only empty, so it is tested before it is
  // dereferenced.
  ASSERT_TRUE(data.nicks);
  EXPECT_EQ(data.nicks->GetCount(), 0);
  EXPECT_EQ(data.servers.GetCount(), 0);
}

}  // namespace
