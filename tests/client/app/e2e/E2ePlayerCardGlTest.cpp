/*
 * Opens player cards in the lobby, from the player list and by a chat command, and uses their
 * buttons on other players and on the own card. The script checks the screens as it goes and
 * leaves dumps and pictures. The test then compares the requests that reached the peer with an
 * exact, ordered list, and reads from the dumps what the script does not check: how many cards are
 * stacked, a button's hint and where the unit figures lie. The figures are then counted in the
 * pixels of the picture taken right after the dump.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/system/builtin_settings.h"
#include "tests/client/app/e2e/ClientRun.h"
#include "tests/client/app/e2e/DumpBoxes.h"
#include "tests/client/app/e2e/ScreenshotPixels.h"
#include "tests/support/Display.h"
#include "tests/support/JsonValue.h"
#include "tools/testpeer/PlayerCardScenario.h"

namespace qlx::test::e2e_player_card_test {
namespace {

using testpeer::PlayerCardScenario;

// Into the lobby as "Alpha1"; Bravo2's card from the player list, its second sheet; Carol3's card after
// Bravo2's from a chat command, on the remembered sheet; a friend request and a trade invitation; the own
// card: the information message, the statistics toggle, a unit's new name and the own clan's information
// with its wait sign. A chat line sent within the chat's flood interval (500 ms on the client's clock) of the
// one before is refused, so the script lets that interval pass before each line that follows another.
const std::string kScript = std::string("# The player card.\n") + kPickedNickIntoLobby +
                            R"(expect LocationScreen/playerlist0 item[1].text ~ "Bravo2"
click LocationScreen/playerlist0#1
click LocationScreen/playerinfobutton
wait_top PlayerInfoScreen
expect title text ~ "Bravo2"
expect playerlevelvalue text == "5"
expect gamewinsvalue text == "20"
expect tradebtn enabled == true
expect givemoneybtn shown == true
expect friendbtn tag == 0
expect clanbtn tag == 4
expect claninfobtn shown == false
expect adminpanel shown == false
screenshot card_bravo
hover PlayerInfoScreen/friendbtn
sleep 400
screenshot card_hint
click sheet2
wait page2 shown == true
expect sheet2 enabled == false
click okbutton
wait_top LocationScreen
click LocationScreen/inputbox
type "/whois Carol3"
sleep 600
click LocationScreen/saybutton
wait_top PlayerInfoScreen
expect title text ~ "Carol3"
expect page2 shown == true
expect tradebtn enabled == false
expect friendbtn shown == false
dump card_carol
screenshot card_carol
click okbutton
wait_top LocationScreen
click LocationScreen/playerlist0#1
click LocationScreen/playerinfobutton
wait_top PlayerInfoScreen
click friendbtn
wait_top confirmscreen
click confirmscreen/yesbutton
wait_top LocationScreen
sleep 600
click LocationScreen/playerinfobutton
wait_top PlayerInfoScreen
click tradebtn
frames 10
click LocationScreen/inputbox
type "/whois Alpha1"
sleep 600
click LocationScreen/saybutton
wait_top PlayerInfoScreen
expect unhidestatsbtn shown == true
expect infoeditbtn shown == true
expect clanbtn shown == false
expect saybtn shown == false
click infoeditbtn
wait_top inputscreen
type "Hold \"the\" line"
sleep 600
click inputscreen/yesbutton
wait_top PlayerInfoScreen
wait info text ~ "Hold the line"
screenshot card_own
click unhidestatsbtn
sleep 600
click confirmscreen/yesbutton
wait_top PlayerInfoScreen
dump card_hint
click PlayerInfoScreen/unitpanel1/renamebtn
wait_top inputscreen
# The box holds the unit's name "Ash": three back steps empty it.
key back back back
type "Rex-2"
sleep 600
click inputscreen/yesbutton
wait_top LocationScreen
sleep 600
click LocationScreen/inputbox
type "/whois Alpha1"
click LocationScreen/saybutton
wait_top PlayerInfoScreen
# The own clan's information: the card closes, the wait sign stands until the held answer comes.
expect claninfobtn shown == true
sleep 600
click claninfobtn
wait_top ClanInfoWaitScreen
expect messagetext text == "Please wait..."
frames 5
screenshot card_clan_wait
click ClanInfoWaitScreen/okbutton
wait_top LocationScreen
sleep 600
click LocationScreen/inputbox
type "/testpeer claninfo"
click LocationScreen/saybutton
wait_top ClanInfoScreen
frames 5
screenshot card_clan_info
expect_no_log "Error: "
exit 0
)";

// The hint of the first component of that name below the component, or none.
std::optional<std::string> HintOf(const JsonValue& component, const std::string& name) {
  // Depth first, a component before its children, so the outermost match on the first matching
  // branch wins.
  if (component["name"].AsString() == name) return component["hint"].AsString();
  for (const JsonValue& child : component["children"].Items())
    if (std::optional<std::string> hint = HintOf(child, name)) return hint;
  // No match below this component; the caller's loop then goes on with the next sibling.
  return std::nullopt;
}

TEST(E2ePlayerCardGl, CardsFromTheListAndFromChatActOnOthersAndOnTheOwnCard) {
  QLX_REQUIRE_DISPLAY();
  ASSERT_TRUE(ClientRun::HasProgram());
  ClientRun run(std::make_unique<PlayerCardScenario>());
  // Has to be written before the run: on a fresh storage the area tab's help opens once over the
  // lobby, where the script waits for LocationScreen on top.
  ASSERT_TRUE(run.WriteLobbyHelpSeen("Alpha1"));
  // The password is handed over in the environment, the login name as a launcher argument.
  const platform::ProcessExit exit =
      run.Run(run.LauncherArguments("tester01"), kScript,
              {std::string(builtin::kAuthSecretVariable) + "=" + PlayerCardScenario::kPassword});
  EXPECT_EQ(exit.kind, platform::ProcessExit::Kind::Exited);
  EXPECT_EQ(exit.code, 0) << run.Transcript();

  std::vector<std::pair<uint16_t, std::string>> requests;
  // Asks for the two ids that the expected list consists of: 204 for chat lines, 301 for the trade
  // invitation.
  const EnteredRequests after = run.RequestsAfterEntry({{204, 301}});
  for (const testpeer::JournalEntry& entry : after.requests) requests.emplace_back(*entry.id, entry.bodyHex);
  EXPECT_TRUE(after.entered);
  // Follows the script step by step, so a step that sends something needs its line here. Each
  // opening of Bravo2's card asks for it anew, hence three equal /whois lines. The typed message
  // Hold "the" line loses its inner quotes, as the outer pair encloses the argument. The first
  // unit panel is unit 0 in /renameunit. The body of 301 is the length 6 in two bytes, low byte
  // first, then the six letters of Bravo2.
  const std::vector<std::pair<uint16_t, std::string>> expected = {
      {204, ChatRequestHex("/whois Bravo2")},
      {204, ChatRequestHex("/whois Carol3")},
      {204, ChatRequestHex("/whois Bravo2")},
      {204, ChatRequestHex("/friend Bravo2 1")},
      {204, ChatRequestHex("/whois Bravo2")},
      {301, "06 00 42 72 61 76 6F 32"},
      {204, ChatRequestHex("/whois Alpha1")},
      {204, ChatRequestHex("/setinfomsg Alpha1 \"Hold the line\"")},
      {204, ChatRequestHex("/statsvisible 0")},
      {204, ChatRequestHex("/renameunit Alpha1 0 Rex-2")},
      {204, ChatRequestHex("/whois Alpha1")},
      {204, ChatRequestHex("/claninfo 45")},
      {204, ChatRequestHex("/testpeer claninfo")},
  };
  // Compares order and number as well: a chat line refused for coming too soon would be missing
  // and shift the ones after it.
  EXPECT_EQ(requests, expected);

  // Carol3's card was opened after Bravo2's had been closed, so the stack may hold the screen only
  // once. Without the dump the count stays 0 and the check fails too.
  size_t cards = 0;
  if (const std::optional<JsonValue> json = run.Dump("card_carol")) {
    for (const JsonValue& name : (*json)["stack"].Items())
      if (name.AsString() == "PlayerInfoScreen") ++cards;
  }
  EXPECT_EQ(cards, 1u);
  // Stays empty when the dump, the screen or the button is missing, which fails the comparison
  // below without a dereference.
  std::optional<std::string> hint;
  if (const std::optional<JsonValue> json = run.Dump("card_hint")) {
    for (const JsonValue& screen : (*json)["screens"].Items())
      if (screen["name"].AsString() == "PlayerInfoScreen") hint = HintOf(screen["root"], "unhidestatsbtn");
  }
  // The dump was taken after /statsvisible 0 had been confirmed, so the button now offers the
  // opposite.
  EXPECT_EQ(hint, std::optional<std::string>("Show your statistics to other players"));

  // Every unit of Carol3's Squad page stands as a figure, the two without outfit pictures as the neutral one.
  if (const std::optional<JsonValue> json = run.Dump("card_carol")) {
    // The script takes dump and picture one after the other with the same card open, so boxes from
    // the dump can be laid over the picture.
    const std::optional<ScreenshotPixels> shot = ScreenshotPixels::Load(run.Artifacts() + "/card_carol.png");
    const JsonValue* root = DumpScreenRoot(*json, "PlayerInfoScreen");
    ASSERT_TRUE(shot && root);
    for (int32_t slot = 1; slot <= 3; ++slot) {
      // Each panel has a unitface of its own, so the face is looked up below its panel and not
      // from the screen's root.
      const JsonValue* panel = FindDumpComponent(*root, "unitpanel" + std::to_string(slot));
      const JsonValue* face = panel ? FindDumpComponent(*panel, "unitface") : nullptr;
      // A missing panel, face or rectangle ends up as no box, so the one assertion below covers
      // all three and names the slot.
      const std::optional<ScreenshotPixels::Box> box = face ? DumpBoxOf(*face) : std::nullopt;
      ASSERT_TRUE(box) << "unitpanel" << slot;
      // Takes the colour two pixels inside the top left corner as the background; this relies on
      // the figure leaving that corner free.
      const ScreenshotPixels::Rgb ground = shot->At(box->left + 2, box->top + 2);
      // Counts pixels whose channel differences from the background add up to more than 90. On a
      // ground of 40, 40, 40 a pixel of 70, 70, 70 differs by exactly 90 and is not counted, while
      // 71, 70, 70 is.
      const int32_t figure = shot->Count(*box, [&ground](const ScreenshotPixels::Rgb& p) {
        return std::abs(p[0] - ground[0]) + std::abs(p[1] - ground[1]) + std::abs(p[2] - ground[2]) > 90;
      });
      // An evenly coloured box counts 0; the threshold also keeps a few stray pixels from passing
      // as a figure.
      EXPECT_GT(figure, 150) << "unit " << slot << " draws no figure";
    }
  } else {
    // Without this branch a missing dump would skip the figure checks and let the test pass them
    // unnoticed.
    ADD_FAILURE() << "no card_carol dump";
  }

  EXPECT_EQ(run.Servers().CheckFailures(), std::vector<std::string>());
  // The script's own log check looks only for "Error: ", so this line has to be searched for
  // separately.
  EXPECT_EQ(run.LogText().find("Stream has unprocessed data"), std::string::npos);
  for (const char* picture :
       {"card_bravo.png", "card_carol.png", "card_own.png", "card_clan_wait.png", "card_clan_info.png"})
    EXPECT_TRUE(run.HasArtifact(picture)) << picture;
  EXPECT_FALSE(run.HasArtifact("fail.png"));
}

}  // namespace
}  // namespace qlx::test::e2e_player_card_test
