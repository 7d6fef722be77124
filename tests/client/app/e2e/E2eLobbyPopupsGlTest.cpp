#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/client/app/e2e/ClientRun.h"
#include "tests/client/app/e2e/ScreenshotPixels.h"
#include "tests/client/app/e2e/WindowSize.h"
#include "tests/support/Display.h"
#include "tests/support/JsonValue.h"
#include "tools/testpeer/LobbyPopupsScenario.h"

namespace qlx::test::e2e_lobby_popups_test {
namespace {

using testpeer::LobbyPopupsScenario;

// Into the lobby, where two prizes and an open tournament wait: the reward popups one after the other,
// then the choice of the battle times, which does not come back once sent; the organiser then raises the
// first prize on the tournament page's settings screen; the quit question is answered no.
const std::string kScript =
    std::string("# The lobby's own popups: two rewards, then the tournament times.\n") + kTypedSignInAndPlay +
    R"(wait_top RewardScreen 30000
dump reward_prize
expect prizemsg text == "Tournament: first place"
expect prizeicon caption == "5000#{ec}"
expect award shown == false
frames 5
screenshot reward_prize
click okbutton
wait award shown == true
expect prizemsg shown == false
frames 5
screenshot reward_award
click okbutton
wait_top TourTimeScreen
expect okbutton enabled == false
# The first fifth of the first day-long round: its middle, 2 h 24 min after the start (and the seconds the
# server's clock runs behind).
expect time1 text ~ "17/12/2026 14:24:"
click TourTimeScreen/time1/switch
click TourTimeScreen/time3/switch
click TourTimeScreen/time4/switch
expect counter text ~ "3/3"
expect counter caption ~ "0xFF00FF00"
expect okbutton enabled == true
frames 5
screenshot tour_time
click okbutton
wait_top LocationScreen
frames 60
expect TourTimeScreen/okbutton exists == false
# A tab switch lays the tabs out anew, the tournament's among them.
click LocationScreen/locationbutton
wait LocationScreen/tournamentbutton shown == true
wait locationpage shown == true
frames 5
screenshot lobby_location
click LocationScreen/tournamentbutton
wait tournamentpage shown == true
frames 5
screenshot lobby_tournament
click LocationScreen/tour_settingsbutton
wait_top TourSettingsScreen
expect tour_create enabled == false
expect top/tour_level/incbutton1 shown == false
expect top/tour_prize1/incbutton1 shown == true
click TourSettingsScreen/tour_prize1/incbutton1
wait top/tour_prize1/value caption == "1000#{ec}"
frames 5
screenshot tour_settings
dump tour_settings
click tour_setprizes
wait_top LocationScreen
click LocationScreen/quitbutton
wait_top confirmscreen
frames 5
screenshot lobby_quit_question
click top/nobutton
wait_top LocationScreen
expect_no_log "Error: "
exit 0
)";

// The named component's box in the lobby of the dump; none when it is missing or has no area.
std::optional<ScreenshotPixels::Box> LobbyBoxOf(const JsonValue& component, const std::string& name) {
  const auto& rect = component["rect"].Items();
  if (component["name"].AsString() == name && rect.size() == 4) {
    const auto left = static_cast<int32_t>(rect[0].AsInt());
    const auto top = static_cast<int32_t>(rect[1].AsInt());
    return ScreenshotPixels::Box{left, top, left + static_cast<int32_t>(rect[2].AsInt()),
                                 top + static_cast<int32_t>(rect[3].AsInt())};
  }
  for (const JsonValue& child : component["children"].Items()) {
    if (std::optional<ScreenshotPixels::Box> found = LobbyBoxOf(child, name)) return found;
  }
  return std::nullopt;
}

// The run's steps and checks, at the run's window size.
void PlayAndCheck(ClientRun& run) {
  ASSERT_TRUE(run.WriteLobbyHelpSeen("Alpha1"));
  const platform::ProcessExit exit = run.Run(run.LauncherArguments(), kScript);
  EXPECT_EQ(exit.kind, platform::ProcessExit::Kind::Exited);
  EXPECT_EQ(exit.code, 0) << run.Transcript();

  // The chat lines: key "", then "/tournament 10 13" and "/tournament 2 1000 0 1 0 0 0 1 0" in UTF-16.
  std::vector<std::string> said;
  for (const testpeer::JournalEntry& entry : run.Journal("game")) {
    if (entry.id && *entry.id == 204) said.push_back(entry.bodyHex);
  }
  EXPECT_EQ(said,
            (std::vector<std::string>{
                "00 00 11 00 2F 00 74 00 6F 00 75 00 72 00 6E 00 61 00 6D 00 65 00 6E 00 74 00 20 00 31 "
                "00 30 00 20 00 31 00 33 00",
                "00 00 20 00 2F 00 74 00 6F 00 75 00 72 00 6E 00 61 00 6D 00 65 00 6E 00 74 00 20 00 32 00 "
                "20 00 31 00 30 00 30 00 30 00 20 00 30 00 20 00 31 00 20 00 30 00 20 00 30 00 20 00 30 00 "
                "20 00 31 00 20 00 30 00"}));
  EXPECT_EQ(run.Servers().CheckFailures(), std::vector<std::string>());
  // The tournament settings cover the lobby's lines that lie under them whole: no light (text) pixel of the
  // tournament page right above the popup, nor of the chat's lines right beside it.
  const std::optional<ScreenshotPixels> shot = ScreenshotPixels::Load(run.Artifacts() + "/tour_settings.png");
  ASSERT_TRUE(shot);
  const std::optional<ScreenshotPixels::Box> popup =
      shot->BoundsOf({0x18, 0x20, 0x30}, {0, 0, shot->Width(), shot->Height()});
  ASSERT_TRUE(popup);
  const std::optional<JsonValue> dump = run.Dump("tour_settings");
  ASSERT_TRUE(dump);
  std::optional<ScreenshotPixels::Box> chat;
  for (const JsonValue& screen : (*dump)["screens"].Items()) {
    if (screen["name"].AsString() == "LocationScreen") chat = LobbyBoxOf(screen["root"], "messagelist_root");
  }
  ASSERT_TRUE(chat);
  const auto light = [](const ScreenshotPixels::Rgb& p) { return ScreenshotPixels::Luminance(p) >= 0.35; };
  EXPECT_EQ(shot->Count({popup->left, popup->top - 3, popup->right, popup->top}, light), 0);
  EXPECT_EQ(shot->Count({popup->left - 3, chat->top, popup->left, chat->bottom}, light), 0);
  EXPECT_EQ(shot->Count({popup->right, chat->top, popup->right + 3, chat->bottom}, light), 0);
  for (const char* picture : {"reward_prize.png", "reward_award.png", "tour_time.png", "lobby_location.png",
                              "lobby_tournament.png", "tour_settings.png", "lobby_quit_question.png"})
    EXPECT_TRUE(run.HasArtifact(picture)) << picture;
  EXPECT_TRUE(run.HasArtifact("reward_prize.json"));
  EXPECT_FALSE(run.HasArtifact("fail.png"));
}

TEST(E2eLobbyPopupsGl, RewardsOneAfterTheOtherThenTheTournamentTimes) {
  QLX_REQUIRE_DISPLAY();
  ASSERT_TRUE(ClientRun::HasProgram());
  ClientRun run(std::make_unique<LobbyPopupsScenario>());
  PlayAndCheck(run);
}

// The same run at other window sizes, so that its screens are looked at there too.
class E2eLobbyPopupsAtSizeGl : public testing::TestWithParam<WindowSize> {};

TEST_P(E2eLobbyPopupsAtSizeGl, RewardsOneAfterTheOtherThenTheTournamentTimes) {
  QLX_REQUIRE_DISPLAY();
  ASSERT_TRUE(ClientRun::HasProgram());
  ClientRun run(std::make_unique<LobbyPopupsScenario>(), GetParam());
  PlayAndCheck(run);
}

INSTANTIATE_TEST_SUITE_P(Sizes, E2eLobbyPopupsAtSizeGl, testing::Values(WindowSize{1024, 600}),
                         WindowSizeName());

}  // namespace
}  // namespace qlx::test::e2e_lobby_popups_test
