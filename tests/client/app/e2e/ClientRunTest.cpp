#include "tests/client/app/e2e/ClientRun.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

#include "tools/testpeer/LobbyScenario.h"

namespace qlx::test {
namespace {

TEST(ClientRunSeeding, SetConfigValueReplacesThatElementOrAddsItBeforeTheEnd) {
  ClientRun run;
  run.SetConfigValue("soundvolume", "0.5");
  run.SetConfigValue("nickname", "a<b");
  EXPECT_EQ(run.StorageText("config.xml"),
            "<config>\n"
            "\t<language>English</language>\n"
            "\t<soundvolume>0.5</soundvolume>\n"
            "\t<musicvolume>0.000000</musicvolume>\n"
            "\t<maxfps>60</maxfps>\n"
            "\t<fullscreen>0</fullscreen>\n"
            "\t<windowwidth>1024</windowwidth>\n"
            "\t<windowheight>768</windowheight>\n"
            "\t<systemcursor>0</systemcursor>\n"
            "\t<languagedetected>1</languagedetected>\n"
            "\t<resolutiondetected>1</resolutiondetected>\n"
            "\t<debuginfo>0</debuginfo>\n"
            "\t<nickname>a&lt;b</nickname>\n"
            "</config>\n");
}

TEST(ClientRunSeeding, WriteStorageFileTakesAPlainNameOnly) {
  ClientRun run;
  for (const char* name : {"../x", "a/b", "a\\b", "..", ""}) {
    EXPECT_FALSE(run.WriteStorageFile(name, "text")) << name;
  }
  EXPECT_EQ(run.StorageText("../x"), "");
  ASSERT_TRUE(run.WriteStorageFile("Alpha1.cfg", "<seeded/>"));
  EXPECT_EQ(run.StorageText("Alpha1.cfg"), "<seeded/>");
}

TEST(ClientRunSeeding, ScenarioAnswersTheTypeTheServersWereMadeAs) {
  ClientRun run(std::make_unique<testpeer::LobbyScenario>());
  testpeer::LobbyScenario& lobby = run.Scenario<testpeer::LobbyScenario>();
  EXPECT_EQ(&lobby, &run.Servers());
  ClientRun plain;
  EXPECT_THROW(plain.Scenario<testpeer::LobbyScenario>(), std::bad_cast);
}

}  // namespace
}  // namespace qlx::test
