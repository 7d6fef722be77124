/*
 * Checks that ClientModelHooks passes a global map on to GlobalMapStorage and that
 * InstallClientHooks registers an object of that class.
 */
#include "client/app/ClientModelHooks.h"

#include <gtest/gtest.h>

#include <memory>

#include "client/app/InstallClientHooks.h"
#include "client/social/globalmap/GlobalMapStorage.h"
#include "engine/core/xml/XMLElement.h"
#include "game/model/ModelHooks.h"
#include "tests/support/XmlText.h"

namespace qlx::test {
namespace {

TEST(ClientModelHooks, LoadGlobalMapFillsTheGlobalMapStorage) {
  ClientModelHooks hooks;
  hooks.LoadGlobalMap(
      RootOfText("<globalmap><terrain><sign>g</sign></terrain><map>\nggg\n.g.\n</map></globalmap>"));
  // The rows "ggg" and ".g." give three columns and two lines.
  EXPECT_EQ(GlobalMapStorage::Instance().GetWidth(), 3);
  EXPECT_EQ(GlobalMapStorage::Instance().GetHeight(), 2);
  // An element without a map must replace the earlier grid, so the width falls from 3 to 0.
  hooks.LoadGlobalMap(RootOfText("<globalmap/>"));
  EXPECT_EQ(GlobalMapStorage::Instance().GetWidth(), 0);
}

TEST(ClientModelHooks, InstallClientHooksRegistersThem) {
  InstallClientHooks();
  // The cast gives null if the registered hooks are of another class.
  EXPECT_TRUE(dynamic_cast<ClientModelHooks*>(&ModelHooksRegistry::Get()));
}

}  // namespace
}  // namespace qlx::test
