/*
 * Checks how the config and data folders are derived from the XDG variables, with HOME as the
 * fallback.
 */
#include "platform/UserFolders.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/Environment.h"

namespace {

using qlx::platform::GetEnv;
using qlx::platform::SetEnv;
using qlx::platform::UnsetEnv;

// Separates an unset variable (nullopt) from one set to an empty string, as the table needs both.
void Put(const char* name, const std::optional<std::string>& value) {
  if (value) {
    SetEnv(name, *value);
  } else {
    UnsetEnv(name);
  }
}

TEST(UserFolders, XdgVariablesThenHome) {
  const std::string home = *GetEnv("HOME");
  // An empty or relative XDG value counts as unset. A slash at the end of HOME is not doubled, and
  // without HOME a folder lacking its own variable is empty.
  const struct {
    std::optional<std::string> home, config, data;
    std::string want_config, want_data;
  } cases[] = {
      {"/h", "/c", "/d", "/c", "/d"},
      {"/h", std::nullopt, std::nullopt, "/h/.config", "/h/.local/share"},
      {"/h/", "", "", "/h/.config", "/h/.local/share"},
      {"/h", "relative", "rel/x", "/h/.config", "/h/.local/share"},
      {std::nullopt, "/c", std::nullopt, "/c", ""},
      {"", std::nullopt, std::nullopt, "", ""},
  };
  for (const auto& c : cases) {
    Put("HOME", c.home);
    Put("XDG_CONFIG_HOME", c.config);
    Put("XDG_DATA_HOME", c.data);
    EXPECT_EQ(qlx::platform::UserConfigFolder(), c.want_config) << c.home.value_or("(unset)");
    EXPECT_EQ(qlx::platform::UserDataFolder(), c.want_data) << c.home.value_or("(unset)");
  }
  // The last row leaves HOME empty, so the saved value goes back for later tests.
  SetEnv("HOME", home);
}

}  // namespace
