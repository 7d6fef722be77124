#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/model/UnitOutfit.h"
#include "tests/client/app/e2e/ClientRun.h"
#include "tests/client/app/e2e/ScreenshotPixels.h"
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

// The columns, left to right, that hold pixels of the colour in the upper half of the picture left of the
// player list, grouped into runs that lie apart by more than 40 columns: one run per figure.
std::vector<std::pair<int32_t, int32_t>> FigureColumns(const ScreenshotPixels& shot,
                                                       const ScreenshotPixels::Rgb& colour) {
  std::vector<std::pair<int32_t, int32_t>> runs;
  const int32_t right = shot.Width() - 260;
  for (int32_t x = 0; x < right; ++x) {
    const bool found = shot.Count({x, 0, x + 1, shot.Height() / 2},
                                  [&colour](const ScreenshotPixels::Rgb& p) { return p == colour; }) > 0;
    if (!found) continue;
    if (!runs.empty() && x - runs.back().second <= 40) {
      runs.back().second = x;
    } else {
      runs.emplace_back(x, x);
    }
  }
  return runs;
}

TEST(E2eLobbyEnterGl, PlaysFromTheMainMenuIntoTheLobbyAndSwitchesItsTabs) {
  QLX_REQUIRE_DISPLAY();
  ASSERT_TRUE(ClientRun::HasProgram());
  auto scenario = std::make_unique<LobbyScenario>();
  // The third unit wears nothing: the units page draws it as the neutral figure.
  LobbyScenario::LobbyKnobs knobs = scenario->GetLobbyKnobs();
  knobs.unitOutfit = [](size_t slot, UnitOutfit& outfit) {
    if (slot == 2) outfit.Clear();
  };
  scenario->SetKnobs(knobs);
  ClientRun run(std::move(scenario));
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
  // The level-3 player holds the experience its level starts at: the gauge runs from level 3 to 4.
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Level 3: 3960 exp"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Level 4: 8280 exp"), texts.end());
  // Every unit of the units page draws: the two dressed ones with their red hair, 100 apart, and the
  // undressed one as the grey neutral figure 100 to their right, clear of the player list.
  const std::optional<ScreenshotPixels> units = ScreenshotPixels::Load(run.Artifacts() + "/lobby_units.png");
  ASSERT_TRUE(units);
  const std::vector<std::pair<int32_t, int32_t>> hair = FigureColumns(*units, {200, 40, 40});
  const std::vector<std::pair<int32_t, int32_t>> neutral = FigureColumns(*units, {150, 154, 162});
  ASSERT_EQ(hair.size(), 2u) << testing::PrintToString(hair);
  ASSERT_EQ(neutral.size(), 1u) << testing::PrintToString(neutral);
  EXPECT_NEAR(hair[1].first - hair[0].first, 100, 4);
  EXPECT_NEAR(neutral[0].first - hair[1].first, 100, 8);
  for (const char* picture : {"lobby_enter.png", "lobby_units.png", "lobby_location.png"})
    EXPECT_TRUE(run.HasArtifact(picture)) << picture;
  EXPECT_FALSE(run.HasArtifact("fail.png"));
}

}  // namespace
}  // namespace qlx::test::e2e_lobby_enter_test
