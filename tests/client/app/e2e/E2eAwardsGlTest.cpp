#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/client/app/e2e/ClientRun.h"
#include "tests/client/app/e2e/WindowSize.h"
#include "tests/support/Display.h"
#include "tests/support/JsonValue.h"
#include "tools/testpeer/AwardsScenario.h"
#include "tools/testpeer/PeerServer.h"

namespace qlx::test::e2e_awards_test {
namespace {

using testpeer::AwardsScenario;

// Into the lobby; the peer raises the level from 3 to 6 on the cue, which opens the level-up popup; then
// the own awards and the clan's award arrangement, where the unplaced medal is dragged into the holder.
const std::string kScript = std::string("# Level-up and award popups, the award arrangement.\n") +
                            kTypedSignInAndPlay + R"(wait_top LocationScreen 30000
wait messagelist text ~ "hello lobby"
click LocationScreen/inputbox
type "/testpeer levelup"
click LocationScreen/saybutton
wait_top LevelupScreen 10000
expect levelmessage text ~ "6"
expect gift4 shown == true
dump bc15_levelup
screenshot bc15_levelup
click okbutton
wait_top LocationScreen
click LocationScreen/unitsbutton
wait unitspage shown == true
click LocationScreen/awardscreenbtn
wait_top AwardScreen
expect award0 shown == true
expect award1 shown == true
expect award2 shown == false
screenshot bc15_awards
hover award1
frames 60
screenshot bc15_award_hint
click okbutton
wait_top LocationScreen
sleep 600
click LocationScreen/clanbutton
click LocationScreen/claninfobutton
wait_top ClanInfoScreen
wait awardarrangebtn shown == true
click awardarrangebtn
wait_top AwardArrangeScreen
expect grid_hidden items == 1
# Dropped right of the first row (101 and 121): after 121.
drag AwardArrangeScreen/grid_hidden#0 AwardArrangeScreen/awardholder@60,-16
expect grid_hidden items == 0
click applybutton
wait_top ClanInfoScreen
screenshot bc15_arrange
exit 0
)";

// The first component of that name below the value, depth first.
const JsonValue* FindAwardsComponent(const JsonValue& component, const std::string& name) {
  if (component["name"].AsString() == name) return &component;
  for (const JsonValue& child : component["children"].Items()) {
    if (const JsonValue* found = FindAwardsComponent(child, name)) return found;
  }
  return nullptr;
}

// The level-up popup's root in a dump, or null.
const JsonValue* LevelupRoot(const JsonValue& dump) {
  for (const JsonValue& screen : dump["screens"].Items()) {
    if (screen["name"].AsString() == "LevelupScreen") return &screen["root"];
  }
  return nullptr;
}

// A body in the journal's hex with every date of the medal list left out: the dates follow the run's sign-in
// time, and the peer checks them against the list it sent.
std::string WithoutMedalDates(const std::string& hex) {
  // Clan id (2 bytes), count (2), then per medal id (4), prototype (2), order (2) and date (8).
  constexpr size_t kHead = 4 * 3;
  constexpr size_t kMedal = 16 * 3;
  constexpr size_t kKept = 8 * 3;
  std::string out = hex.substr(0, kHead);
  for (size_t at = kHead; at < hex.size(); at += kMedal) out += hex.substr(at, kKept) + "[date] ";
  return out;
}

// The run's steps and checks, at the run's window size.
void PlayAndCheck(ClientRun& run) {
  ASSERT_TRUE(run.WriteLobbyHelpSeen("Alpha1"));
  const platform::ProcessExit exit = run.Run(run.LauncherArguments(), kScript);
  EXPECT_EQ(exit.kind, platform::ProcessExit::Kind::Exited);
  EXPECT_EQ(exit.code, 0) << run.Transcript();

  // Levels 4 to 6 add 3 × (10 hit points, 2 force, 1 perk point, 4 skill points); area 3 and perk 3 open at
  // level 5.
  if (const std::optional<JsonValue> dump = run.Dump("bc15_levelup")) {
    const JsonValue* root = LevelupRoot(*dump);
    ASSERT_NE(root, nullptr);
    const struct {
      const char* gift;
      const char* text;
      const char* title;
    } gifts[] = {{"gift1", "+30", "Hit points"},
                 {"gift2", "+6", "Carried weight"},
                 {"gift3", "+3", "Perk points"},
                 {"gift4", "+12", "Skill points"}};
    for (const auto& gift : gifts) {
      const JsonValue* slot = FindAwardsComponent(*root, gift.gift);
      ASSERT_NE(slot, nullptr) << gift.gift;
      EXPECT_TRUE((*slot)["shown"].AsBool()) << gift.gift;
      EXPECT_EQ((*slot)["text"].AsString(), gift.text) << gift.gift;
      const JsonValue* title = FindAwardsComponent(*slot, "gifttitle");
      ASSERT_NE(title, nullptr) << gift.gift;
      EXPECT_EQ((*title)["text"].AsString(), gift.title) << gift.gift;
    }
    const JsonValue* headline = FindAwardsComponent(*root, "levelmessage");
    ASSERT_NE(headline, nullptr);
    EXPECT_EQ((*headline)["text"].AsString(), "Level 6 reached!");
    const JsonValue* centre = FindAwardsComponent(*root, "giftcenter");
    ASSERT_NE(centre, nullptr);
    const std::string text = (*centre)["text"].AsString();
    EXPECT_NE(text.find("New areas:\nStone Ford"), std::string::npos) << text;
    EXPECT_NE(text.find("New perks:\nSteady Hand"), std::string::npos) << text;
  } else {
    ADD_FAILURE() << "no bc15_levelup dump";
  }

  // One arrangement of clan 45 (int16), four medals (uint16), each id (int32), prototype and order (int16):
  // 601 goes after 121 as order 2, and 901 moves from 3 to 4, keeping its row.
  const EnteredRequests arranged = run.RequestsAfterEntry({{130}, true, 1});
  EXPECT_TRUE(arranged.entered);
  ASSERT_EQ(arranged.requests.size(), 1u);
  EXPECT_EQ(WithoutMedalDates(arranged.requests[0].bodyHex),
            "2D 00 04 00 "
            "65 00 00 00 65 00 00 00 [date] "
            "79 00 00 00 79 00 01 00 [date] "
            "59 02 00 00 59 02 02 00 [date] "
            "85 03 00 00 85 03 04 00 [date] ")
      << arranged.requests[0].bodyHex;

  EXPECT_EQ(run.Servers().CheckFailures(), std::vector<std::string>());
  EXPECT_EQ(run.LogText().find("Stream has unprocessed data"), std::string::npos);
  for (const char* picture :
       {"bc15_levelup.png", "bc15_awards.png", "bc15_award_hint.png", "bc15_arrange.png"})
    EXPECT_TRUE(run.HasArtifact(picture)) << picture;
  EXPECT_FALSE(run.HasArtifact("fail.png"));
}

TEST(E2eAwardsGl, LevelUpAwardsAndTheClansAwardArrangement) {
  QLX_REQUIRE_DISPLAY();
  ASSERT_TRUE(ClientRun::HasProgram());
  ClientRun run(std::make_unique<AwardsScenario>());
  PlayAndCheck(run);
}

// The same run at other window sizes, so that its screens are looked at there too.
class E2eAwardsAtSizeGl : public testing::TestWithParam<WindowSize> {};

TEST_P(E2eAwardsAtSizeGl, LevelUpAwardsAndTheClansAwardArrangement) {
  QLX_REQUIRE_DISPLAY();
  ASSERT_TRUE(ClientRun::HasProgram());
  ClientRun run(std::make_unique<AwardsScenario>(), GetParam());
  PlayAndCheck(run);
}

INSTANTIATE_TEST_SUITE_P(Sizes, E2eAwardsAtSizeGl, testing::Values(WindowSize{1024, 600}), WindowSizeName());

}  // namespace
}  // namespace qlx::test::e2e_awards_test
