/*
 * Checks the environment variable wrappers, then the surroundings other tests rely on: a fresh
 * home, a private runtime folder, SDL dummy drivers and the source root.
 */
#include "platform/Environment.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(Environment, SetGetUnset) {
  qlx::platform::SetEnv("QLX_TEST_VARIABLE", "value");
  EXPECT_EQ(qlx::platform::GetEnv("QLX_TEST_VARIABLE").value_or(""), "value");
  qlx::platform::UnsetEnv("QLX_TEST_VARIABLE");
  // An unset variable gives no value at all, which differs from an empty text.
  EXPECT_FALSE(qlx::platform::GetEnv("QLX_TEST_VARIABLE").has_value());
}

TEST(TestMain, EachTestHasAFreshPrivateHome) {
  const auto home = qlx::platform::GetEnv("HOME");
  ASSERT_TRUE(home.has_value());
  EXPECT_TRUE(std::filesystem::is_directory(*home));
  // The .config folder has to exist too, since is_empty throws on a missing path.
  EXPECT_TRUE(std::filesystem::is_empty(*home + "/.config"));
  const auto runtime = std::filesystem::status(*qlx::platform::GetEnv("XDG_RUNTIME_DIR"));
  // Only the owner may have access, mode 0700.
  EXPECT_EQ(runtime.permissions() & std::filesystem::perms::all, std::filesystem::perms::owner_all);
}

}  // namespace

namespace {

TEST(TestMain, HeadlessTestsGetDummyDriversAndTheSourceRoot) {
  EXPECT_EQ(qlx::platform::GetEnv("SDL_VIDEODRIVER").value_or(""), "dummy");
  EXPECT_EQ(qlx::platform::GetEnv("SDL_AUDIODRIVER").value_or(""), "dummy");
  const auto source = qlx::platform::GetEnv("QLX_SOURCE_DIR");
  ASSERT_TRUE(source.has_value());
  EXPECT_TRUE(std::filesystem::exists(*source + "/tests/support/TestMain.cpp"));
}

}  // namespace
