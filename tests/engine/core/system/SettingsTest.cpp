/*
 * Checks that integer settings answer built-in defaults, or 0 for an unknown key, and that a
 * stored value lasts until the singletons are reset.
 */
#include "engine/core/system/Settings.h"

#include <gtest/gtest.h>

#include "engine/core/base/Singleton.h"

namespace {

TEST(Settings, KeysStartAtTheirBuiltInDefaults) {
  auto& settings = qlx::Settings::Instance();
  EXPECT_EQ(settings.GetInt(qlx::builtin::kMaxDatagramSizeKey), 100000);
  EXPECT_EQ(settings.GetInt(qlx::builtin::kInflateCapKey), 16 * 1024 * 1024);
  EXPECT_EQ(settings.GetInt(qlx::builtin::kConnectTimeoutKey), 10000);
  EXPECT_EQ(settings.GetInt("no.such.key"), 0);
}

TEST(Settings, StoredValueWinsAndResetRestoresTheDefault) {
  qlx::Settings::Instance().SetInt(qlx::builtin::kConnectTimeoutKey, 300);
  EXPECT_EQ(qlx::Settings::Instance().GetInt("net.connect_timeout_ms"), 300);
  // Drops the instance holding 300, so the next Instance() call starts from 10000 again.
  qlx::ResetSingletonsForTest();
  EXPECT_EQ(qlx::Settings::Instance().GetInt("net.connect_timeout_ms"), 10000);
}

}  // namespace
