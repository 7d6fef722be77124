#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/client/app/e2e/ClientRun.h"
#include "tests/support/Display.h"
#include "tests/support/JsonValue.h"
#include "tools/testpeer/LobbyScenario.h"

namespace qlx::test::e2e_lobby_enter_test {
namespace {

using testpeer::LobbyScenario;

// Signs in, plays from the main menu into the lobby, checks the tabs and the chat that only a resumed
// dispatcher delivers, then switches to the units and the location tabs. Bare names are components of the
// top screen.
const std::string kScript = std::string("# From the login into the lobby and across two of its tabs.\n") +
                            kTypedSignInAndPlay + R"(wait_top LocationScreen 30000
expect findgamebutton shown == true
expect creategamebutton shown == true
expect locationbutton shown == true
expect unitsbutton shown == true
expect ratingbutton shown == true
expect tutorialbutton shown == false
expect blockpostbutton shown == false
wait messagelist text ~ "hello lobby"
expect messagelist text ~ "welcome"
expect messagelist text ~ "hi all"
frames 5
screenshot lobby_enter
dump lobby_enter
click LocationScreen/unitsbutton
wait unitspage shown == true
expect gamelistpage shown == false
expect locationpage shown == false
expect unitsbutton enabled == false
expect unitsbutton caption == "#{btn_squad}Units"
expect findgamebutton enabled == true
expect findgamebutton caption == "#{btn_find}"
expect locationbutton caption == "#{btn_map}"
frames 5
screenshot lobby_units
dump lobby_units
click LocationScreen/locationbutton
wait locationpage shown == true
expect unitspage shown == false
expect gamelistpage shown == false
expect locationbutton enabled == false
expect unitsbutton enabled == true
frames 5
screenshot lobby_location
expect_no_log "Error: "
exit 0
)";

// The texts of the dumped components below `component`, depth first.
void CollectTexts(const JsonValue& component, std::vector<std::string>& texts) {
  if (!component["text"].AsString().empty()) texts.push_back(component["text"].AsString());
  for (const JsonValue& child : component["children"].Items()) CollectTexts(child, texts);
}

TEST(E2eLobbyEnterGl, PlaysFromTheMainMenuIntoTheLobbyAndSwitchesItsTabs) {
  QLX_REQUIRE_DISPLAY();
  ASSERT_TRUE(ClientRun::HasProgram());
  ClientRun run(std::make_unique<LobbyScenario>());
  ASSERT_TRUE(run.WriteLobbyHelpSeen("Alpha1"));
  const platform::ProcessExit exit = run.Run(run.LauncherArguments(), kScript);
  EXPECT_EQ(exit.kind, platform::ProcessExit::Kind::Exited);
  EXPECT_EQ(exit.code, 0) << run.Transcript();

  // The game server heard the nick and the entry into the location, and nothing after it but the logout of
  // the exit.
  std::vector<uint16_t> requests;
  for (const testpeer::JournalEntry& entry : run.Journal("game")) {
    if (!entry.keepAlive && entry.id) requests.push_back(*entry.id);
  }
  if (!requests.empty() && requests.back() == 106) requests.pop_back();
  EXPECT_EQ(requests, (std::vector<uint16_t>{13, 103}));
  EXPECT_EQ(run.Servers().CheckFailures(), std::vector<std::string>());

  // The experience gauge's ends say which number is the level and which the experience it starts at.
  std::vector<std::string> texts;
  if (const std::optional<JsonValue> json = run.Dump("lobby_units")) {
    for (const JsonValue& screen : (*json)["screens"].Items()) {
      if (screen["name"].AsString() == "LocationScreen") CollectTexts(screen["root"], texts);
    }
  }
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Level 1: 0 exp"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Level 2: 1200 exp"), texts.end());
  for (const char* picture : {"lobby_enter.png", "lobby_units.png", "lobby_location.png"})
    EXPECT_TRUE(run.HasArtifact(picture)) << picture;
  EXPECT_FALSE(run.HasArtifact("fail.png"));
}

}  // namespace
}  // namespace qlx::test::e2e_lobby_enter_test
