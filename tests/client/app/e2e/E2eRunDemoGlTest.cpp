#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/client/app/e2e/ClientRun.h"
#include "tests/client/app/e2e/HintBarPixels.h"
#include "tests/support/Display.h"
#include "tests/support/ReadFileText.h"
#include "tools/testpeer/PlayScenario.h"

namespace qlx::test::e2e_run_demo_test {
namespace {

using testpeer::PlayScenario;

// The screens the demo takes a picture of, in the order it passes them.
constexpr const char* kPictures[] = {"login",       "nicklist",    "mainmenu",          "lobby",
                                     "pregame",     "battle",      "battle_route",      "battle_hint_own",
                                     "battle_aim",  "battle_shot", "battle_other_turn", "results",
                                     "lobby_after", "shop",        "checkout",          "storage"};

// "00 00 ..." of n zero uint16 values.
std::string ZeroWords(int32_t n) {
  std::string hex;
  for (int32_t i = 0; i < n; ++i) hex += " 00 00";
  return hex;
}

// tools/run.sh's demo against the servers the run starts: from the log-in through the listed game's room, a
// short battle and its result to an armour bought in the shop and put on the first unit.
TEST(E2eRunDemoGl, PlaysTheWholeGameAgainstThePlayServers) {
  QLX_REQUIRE_DISPLAY();
  ASSERT_TRUE(ClientRun::HasProgram());
  const std::string script = ReadFileText("tools/run/demo.txt");
  ASSERT_FALSE(script.empty());
  ClientRun run(std::make_unique<PlayScenario>());
  const platform::ProcessExit exit = run.Run(run.LauncherArguments(), script);
  EXPECT_EQ(exit.kind, platform::ProcessExit::Kind::Exited);
  EXPECT_EQ(exit.code, 0) << run.Transcript();
  EXPECT_FALSE(run.HasArtifact("fail.png"));
  for (const char* picture : kPictures)
    EXPECT_TRUE(run.HasArtifact(std::string(picture) + ".png")) << picture;
  EXPECT_EQ(run.Servers().CheckFailures(), std::vector<std::string>());
  // The hints of the own unit and of the aimed enemy, both unhurt: the fill covers the whole track.
  ExpectFillOnTrack(run.Artifacts() + "/battle_hint_own.png", 122);
  ExpectFillOnTrack(run.Artifacts() + "/battle_aim.png", 122);
  // Nothing the lobby, the battle or the shop made outlives the scene graph.
  EXPECT_EQ(NodeLeaksOf(run.LogText()), std::optional<int32_t>(0));

  // The path's requests in order: game 7001 joined, ready, the walk of 7701 to (6, 4) in one route, the shot
  // at (8, 4) with the rifle 50001, the end of the turn, the shop, the armour 10001 bought for units 7701 to
  // 7703 without new looks, and the arrangement once the storage closes.
  EnteredRequestFilter filter;
  filter.only = {404, 503, 509, 520, 513, 112, 113, 209};
  filter.atLeast = 8;
  std::vector<std::string> requests;
  for (const testpeer::JournalEntry& entry : run.RequestsAfterEntry(filter).requests)
    requests.push_back(ClientRun::RequestLine(entry));
  ASSERT_EQ(requests.size(), 8u) << testing::PrintToString(requests);
  const std::vector<std::string> path(requests.begin(), requests.end() - 1);
  EXPECT_EQ(path, (std::vector<std::string>{
                      "404: 59 1B 00 00 00 00 00 00 00 00",
                      "503: 02",
                      "509: 15 1E 00 00 00 00 00 00 FF 02 05 04 06 04",
                      "520: 15 1E 00 00 00 00 00 00 08 00 04 00 51 C3 00",
                      "513: ",
                      "112: ",
                      "113: 01 00 11 27 01 00 00 00 15 1E 00 00 00 00 00 00 16 1E 00 00 00 00 00 00"
                      " 17 1E 00 00 00 00 00 00" +
                          ZeroWords(39),
                  }));
  // The storage (owner 77, capacity 100) left with two items, the rifle 9002 and the old armour 9003; the new
  // armour 9601 (10001, durability 100) with the first unit.
  EXPECT_EQ(requests.back().substr(0, 41), "209: 4D 00 00 00 00 00 00 00 64 00 02 00 ") << requests.back();
  EXPECT_NE(requests.back().find(" 81 25 00 00 00 00 00 00 11 27 01 00 64 00"), std::string::npos)
      << requests.back();
}

}  // namespace
}  // namespace qlx::test::e2e_run_demo_test
