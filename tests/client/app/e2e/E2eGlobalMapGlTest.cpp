#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/system/builtin_settings.h"
#include "tests/client/app/e2e/ClientRun.h"
#include "tests/support/Display.h"
#include "tests/support/JsonValue.h"
#include "tools/testpeer/LobbyScenario.h"
#include "tools/testpeer/PeerExchange.h"

namespace qlx::test::e2e_global_map_test {
namespace {

using testpeer::LobbyScenario;

// 2024-01-01 09:52:00 UTC: outpost 5 (start 10:00) is 480 s away.
constexpr int64_t kServerTimeAt0952 = LobbyScenario::kServerTime + (9 * 3600 + 52 * 60) * 10'000'000LL;

// Into the lobby, onto the map: hover area 2 and the own area 1, walk to area 2, drag the view.
//
// The offsets from the middle of "arearoot". The program falls back from the configured 1024 × 768 to the
// 1280 × 1024 screen, so the map view is (1280 - 250) × (1024 / 2) = 1030 × 512 and shows 11.44 × 11.64
// cells; the view centre is kept between 6.22 and 9.78 in x, and the 12 rows are fewer than 2 · 6.32, so y
// is 12 / 2 = 6. Area 1's (3, 4) gives the centre (6.222, 6), drawn at ((6.222 + 6 + 1) · 45,
// (6 - 6.222) · 22) = (595.0, -4.9). Area 2's (6, 2) is drawn at (405, -88): (-190, -83.1) from the middle,
// @-190,-83. Area 1's (3, 4) at (360, 22): (-235, 26.9), @-235,27.
constexpr char kScript[] = R"(# The global map of the location page.
timeout 20000
wait_top LoginScreen 40000
wait page3 shown == true
click nicklist#0
click selnickokbtn
wait_top MainMenuScreen 30000
click MainMenuScreen/playbutton
wait_top LocationScreen 20000
click LocationScreen/locationbutton
wait locationpage shown == true
sleep 1600
screenshot map_view
hover LocationScreen/arearoot@-190,-83
wait LocationScreen/arearoot hint ~ "Old Harbour"
dump map_hover2
hover LocationScreen/arearoot@-235,27
wait LocationScreen/arearoot hint ~ "Training Grounds"
dump map_hover1
click LocationScreen/arearoot@-190,-83
wait_log " <-- event: 201" 20000
sleep 3000
screenshot map_walked
drag LocationScreen/arearoot@0,0 LocationScreen/arearoot@90,0
frames 30
screenshot map_dragged
expect_no_log "Error: "
exit 0
)";

// The "cursor" of the first component of that name in a dump; none when it is missing.
std::optional<int64_t> CursorOf(const JsonValue& component, const std::string& name) {
  if (component["name"].AsString() == name) return component["cursor"].AsInt();
  for (const JsonValue& child : component["children"].Items()) {
    if (const std::optional<int64_t> found = CursorOf(child, name)) return found;
  }
  return std::nullopt;
}

std::optional<int64_t> DumpedCursor(const ClientRun& run, const std::string& dump) {
  const std::optional<JsonValue> json = run.Dump(dump);
  if (!json) return std::nullopt;
  for (const JsonValue& screen : (*json)["screens"].Items()) {
    if (screen["name"].AsString() != "LocationScreen") continue;
    return CursorOf(screen["root"], "arearoot");
  }
  return std::nullopt;
}

TEST(E2eGlobalMapGl, HoversWalksAndDragsTheMapOfTheLocationPage) {
  QLX_REQUIRE_DISPLAY();
  ASSERT_TRUE(ClientRun::HasProgram());
  ClientRun run(std::make_unique<LobbyScenario>());
  LobbyScenario& scenario = run.Scenario<LobbyScenario>();
  LobbyScenario::LobbyKnobs knobs;
  knobs.playerLevel = 25;
  knobs.clanId = 45;
  knobs.clanTags = true;
  scenario.SetKnobs(knobs);
  testpeer::SignInScenario::Knobs signIn;
  signIn.serverTime = kServerTimeAt0952;
  scenario.SetKnobs(signIn);
  // The change into area 2 is answered by its player list.
  scenario.OnRequest(201, [](testpeer::PeerExchange& exchange) {
    if (exchange.BodyBytes() == testpeer::Bytes{0x02, 0x00})
      exchange.Reply(201, LobbyScenario::PlayerListBody(2, 25));
  });
  ASSERT_TRUE(run.WriteLobbyHelpSeen("Alpha1"));
  const platform::ProcessExit exit =
      run.Run(run.LauncherArguments("tester01"), kScript,
              {std::string(builtin::kAuthSecretVariable) + "=" + LobbyScenario::kPassword});
  EXPECT_EQ(exit.kind, platform::ProcessExit::Kind::Exited);
  EXPECT_EQ(exit.code, 0) << run.Transcript();

  // After 103 the client asked for exactly one change of area: into area 2.
  std::vector<std::string> after;
  const EnteredRequests changes = run.RequestsAfterEntry({{201}});
  for (const testpeer::JournalEntry& entry : changes.requests) after.push_back(entry.bodyHex);
  EXPECT_TRUE(changes.entered);
  EXPECT_EQ(after, (std::vector<std::string>{"02 00"}));

  EXPECT_EQ(DumpedCursor(run, "map_hover2"), std::optional<int64_t>(1));
  EXPECT_EQ(DumpedCursor(run, "map_hover1"), std::optional<int64_t>(0));
  EXPECT_EQ(run.Servers().CheckFailures(), std::vector<std::string>());
  EXPECT_EQ(run.LogText().find("Stream has unprocessed data"), std::string::npos);
  for (const char* picture : {"map_view.png", "map_walked.png", "map_dragged.png"})
    EXPECT_TRUE(run.HasArtifact(picture)) << picture;
  EXPECT_FALSE(run.HasArtifact("fail.png"));
}

}  // namespace
}  // namespace qlx::test::e2e_global_map_test
