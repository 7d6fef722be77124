#include "client/app/InstallClientHooks.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "client/app/LoaderRelaunchPort.h"
#include "engine/core/tasks/Core.h"
#include "engine/gui/screen/PopupLayoutPaths.h"
#include "game/model/ModelHooks.h"
#include "tests/support/RecordingLogTarget.h"

namespace qlx {
namespace {

TEST(InstallClientHooks, SetsThePopupLayoutsTheModelHooksAndTheLoaderRelaunch) {
  InstallClientHooks();
  const struct {
    int32_t kind;
    std::string path;
  } layouts[] = {
      {0, ""}, {1, "/-gui/confirmscreen.xml"}, {2, "/-gui/infoscreen.xml"}, {3, "/-gui/inputscreen.xml"}};
  for (const auto& row : layouts) EXPECT_EQ(PopupLayoutPaths::Get(row.kind), row.path) << row.kind;

  // Map-setting sizes come from the battle's map data.
  EXPECT_EQ(ModelHooksRegistry::Get().MapSettingSize(1), (std::pair<uint16_t, uint16_t>{20, 20}));
  EXPECT_EQ(ModelHooksRegistry::Get().MapSettingSize(999), (std::pair<uint16_t, uint16_t>{0, 0}));

  // A popup's relaunch is the game client's exit to the loader, no longer only a log line.
  auto log = AttachRecordingLog();
  LoaderRelaunchRegistry::Get().ExitToLoader();
  EXPECT_TRUE(log->HasLine("* Core shutdown"));
  EXPECT_TRUE(log->HasLine("GameClient::ExitToLoader: no loader configured"));
  EXPECT_FALSE(log->HasLineWith("LoggingLoaderRelaunch"));
}

}  // namespace
}  // namespace qlx
