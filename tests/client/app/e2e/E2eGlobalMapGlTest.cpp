#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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
// The offsets from the middle of "arearoot", the map view of (width - 290) × (height / 2 - 6) pixels: a cell
// (x, y) is drawn at ((x + y + 1) · 45, (y - x) · 22) less the view centre's point. The view shows
// (view width / 2) / 45 × (view height / 2) / 22 cells; on the 16 × 12 map its centre is the own area's cell
// (3, 4) kept half a view plus half a cell from the map's edges, or the map's middle (8, 6) on an axis the
// view covers whole. At 1024 × 768 the view is 734 × 378, its centre (4.578, 4.795), drawn at (466.8, 4.8);
// area 2's (6, 2) at (405, -88) is @-62,-93, area 1's (3, 4) at (360, 22) @-107,17.
constexpr char kScriptHead[] = R"(# The global map of the location page.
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
)";

constexpr int32_t kMapWidth = 16;
constexpr int32_t kMapHeight = 12;

// The view centre on one axis: the cell kept half a view plus half a cell inside the map, or the map's
// middle.
double CentreOnAxis(double cell, double viewCells, int32_t side) {
  const double half = viewCells * 0.5 + 0.5;
  if (side > 2.0 * half) return std::clamp(cell, half, side - half);
  return static_cast<double>(side / 2);
}

// "@dx,dy": where the cell lies from the middle of the map view at that window size.
std::string CellOffset(int32_t x, int32_t y, const WindowSize& window) {
  const auto viewWidth = static_cast<double>(window.width - 290);
  const auto viewHeight = static_cast<double>(static_cast<int32_t>(window.height / 2.0 - 6.0));
  const double cx = CentreOnAxis(3.0, viewWidth / 2.0 / 45.0, kMapWidth);
  const double cy = CentreOnAxis(4.0, viewHeight / 2.0 / 22.0, kMapHeight);
  const double dx = (x + y + 1 - (cx + cy + 1.0)) * 45.0;
  const double dy = ((y - x) - (cy - cx)) * 22.0;
  return "@" + std::to_string(std::lround(dx)) + "," + std::to_string(std::lround(dy));
}

std::string Script(const WindowSize& window) {
  const std::string area2 = "LocationScreen/arearoot" + CellOffset(6, 2, window);
  const std::string area1 = "LocationScreen/arearoot" + CellOffset(3, 4, window);
  return std::string(kScriptHead) + "hover " + area2 + "\n" +
         "wait LocationScreen/arearoot hint ~ \"Old Harbour\"\n" + "dump map_hover2\n" + "hover " + area1 +
         "\n" + "wait LocationScreen/arearoot hint ~ \"Training Grounds\"\n" + "dump map_hover1\n" +
         "click " + area2 + "\n" + "wait_log \" <-- event: 201\" 20000\n" + "sleep 3000\n" +
         "screenshot map_walked\n" + "drag LocationScreen/arearoot@0,0 LocationScreen/arearoot@90,0\n" +
         "frames 30\n" + "screenshot map_dragged\n" + "expect_no_log \"Error: \"\n" + "exit 0\n";
}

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
      run.Run(run.LauncherArguments("tester01"), Script(run.Size()),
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
