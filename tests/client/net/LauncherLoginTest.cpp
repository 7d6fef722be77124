/*
 * Checks how the launcher's login and secret argument end up in LoginData. A 32-character hash is
 * stored as given with an empty password, while another text is stored as the password together
 * with its hash. The secret is taken from the argument, or from the environment variable if the
 * argument is empty or null, and the source is wiped or removed once used. ApplyLauncherLogin does
 * this in one call; LauncherLogin splits it into taking and applying.
 */
#include "client/net/LauncherLogin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/net/LoginData.h"
#include "platform/Environment.h"

namespace {

using namespace qlx;

constexpr char kVariable[] = "QLX_AUTH_SECRET";
// The mixed letter case would show a hash that was converted on the way.
const std::string kHash32 = "0123456789abcdef0123456789ABCDEF";

TEST(LauncherLogin, ThePasswordArgumentBecomesPasswordAndHash) {
  // The rows of 31 and 33 characters sit right beside the length of a hash. The empty row needs
  // the environment variable to be unset, or its value would be used instead.
  const struct {
    std::string argument;
    std::string password;
    std::string hash;
    bool complete;
  } cases[] = {
      {kHash32, "", kHash32, true},  // 32 characters: the hash itself, unchanged
      {"Pa55-fixture", "Pa55-fixture", "2FCDA8A731C78D432B3F9D6C1B96884A", true},
      {std::string(31, 'a'), std::string(31, 'a'), "3B0845DB57C200BE6052466F87B2198A", true},
      {std::string(33, 'a'), std::string(33, 'a'), "B4F13CB081E412F44E99742CB128A1A5", true},
      {"", "", "", false},
  };
  for (const auto& row : cases) {
    LoginData data;
    // The old values show that both fields are overwritten, even by an empty argument.
    data.SetPassword("old");
    data.SetPasswordHash("old");
    // A writable copy with its terminator, because the call overwrites the argument in place.
    std::vector<char> argument(row.argument.begin(), row.argument.end());
    argument.push_back('\0');
    EXPECT_EQ(ApplyLauncherLogin(data, "tester01", argument.data()), row.complete) << row.argument;
    EXPECT_EQ(data.login, "tester01");
    EXPECT_EQ(data.GetPassword(), row.password) << row.argument;
    EXPECT_EQ(data.GetPasswordHash(), row.hash) << row.argument;
    // The argument's bytes are overwritten in place.
    EXPECT_EQ(std::vector<char>(argument.size(), '\0'), argument) << row.argument;
  }
}

TEST(LauncherLogin, TheArgumentIsOverwrittenWhenTakenAndTheCopyWipedWhenApplied) {
  char argument[] = "Pa55-fixture";
  LauncherLogin launcherLogin("tester01", argument);
  // sizeof counts the terminator, so all 13 bytes are compared; a plain C string comparison would
  // stop at the first zero.
  EXPECT_EQ(std::string(argument, sizeof argument), std::string(sizeof argument, '\0'));
  EXPECT_TRUE(launcherLogin.HasSecret());
  LoginData data;
  EXPECT_TRUE(launcherLogin.ApplyTo(data));
  EXPECT_EQ(data.login, "tester01");
  EXPECT_EQ(data.GetPassword(), "Pa55-fixture");
  EXPECT_EQ(data.GetPasswordHash(), "2FCDA8A731C78D432B3F9D6C1B96884A");
  EXPECT_FALSE(launcherLogin.HasSecret());
  LoginData again;
  EXPECT_FALSE(launcherLogin.ApplyTo(again)) << "applied once, the secret is gone";
  EXPECT_EQ(again.GetPasswordHash(), "");
}

TEST(LauncherLogin, AShortLoginIsNotComplete) {
  LoginData data;
  char argument[] = "Pa55-fixture";
  EXPECT_FALSE(ApplyLauncherLogin(data, "abc", argument));
  // A false result does not mean untouched data: the hash is stored although the three-character
  // login is too short.
  EXPECT_EQ(data.GetPasswordHash(), "2FCDA8A731C78D432B3F9D6C1B96884A");
}

TEST(LauncherLogin, TheEnvironmentIsReadOnlyForAnEmptyArgumentAndThenRemoved) {
  platform::SetEnv(kVariable, "Pa55-fixture");
  LoginData data;
  char given[] = "other-secret";
  // A non-empty argument wins, and the variable then stays set.
  ApplyLauncherLogin(data, "tester01", given);
  EXPECT_EQ(data.GetPassword(), "other-secret");
  EXPECT_EQ(platform::GetEnv(kVariable), std::optional<std::string>("Pa55-fixture"));

  char empty[] = "";
  EXPECT_TRUE(ApplyLauncherLogin(data, "tester01", empty));
  EXPECT_EQ(data.GetPassword(), "Pa55-fixture");
  EXPECT_EQ(data.GetPasswordHash(), "2FCDA8A731C78D432B3F9D6C1B96884A");
  EXPECT_FALSE(platform::GetEnv(kVariable));

  platform::SetEnv(kVariable, kHash32);
  // Null counts as empty. The password left by the step before is cleared, because the variable
  // now holds a hash.
  EXPECT_TRUE(ApplyLauncherLogin(data, "tester01", nullptr));
  EXPECT_EQ(data.GetPassword(), "");
  EXPECT_EQ(data.GetPasswordHash(), kHash32);
  EXPECT_FALSE(platform::GetEnv(kVariable));
}

}  // namespace
