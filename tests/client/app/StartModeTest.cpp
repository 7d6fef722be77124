/*
 * Checks that StartModeOf maps a whole command-line switch to a start mode without regard to case,
 * and that IsLauncherMode accepts both launcher modes and refuses the plain one.
 */
#include "client/app/StartMode.h"

#include <gtest/gtest.h>

#include <string>

namespace qlx {
namespace {

TEST(StartMode, TheSwitchIsLowerCasedAndComparedExactly) {
  const struct {
    std::string argument;
    StartMode mode;
  } cases[] = {
      {"-a", StartMode::Launcher},
      {"-A", StartMode::Launcher},
      {"-am", StartMode::LauncherMultiple},
      {"-AM", StartMode::LauncherMultiple},
      {"-aM", StartMode::LauncherMultiple},
      {"", StartMode::Plain},
      {"a", StartMode::Plain},
      {"-", StartMode::Plain},
      {"--a", StartMode::Plain},
      {"-a ", StartMode::Plain},
      {"-amx", StartMode::Plain},
      {"-b", StartMode::Plain},
      {std::string(40, 'a'), StartMode::Plain},
      {"-a" + std::string(10000, 'm'), StartMode::Plain},
  };
  // Only the first 8 characters go into the failure message, which keeps the row of 10002
  // characters readable.
  for (const auto& row : cases) EXPECT_EQ(StartModeOf(row.argument), row.mode) << row.argument.substr(0, 8);
  EXPECT_FALSE(IsLauncherMode(StartMode::Plain));
  EXPECT_TRUE(IsLauncherMode(StartMode::Launcher));
  EXPECT_TRUE(IsLauncherMode(StartMode::LauncherMultiple));
}

}  // namespace
}  // namespace qlx
