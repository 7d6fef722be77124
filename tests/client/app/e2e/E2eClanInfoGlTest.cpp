#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/system/builtin_settings.h"
#include "tests/client/app/e2e/ClientRun.h"
#include "tests/support/Display.h"
#include "tests/support/JsonValue.h"
#include "tools/testpeer/ClanScenario.h"

namespace qlx::test::e2e_clan_info_test {
namespace {

using testpeer::ClanScenario;

// Into the lobby as the clan's leader; the own clan's information from the clan page: its members with
// their faces, the bonus page and a bonus's hint, page stepping with Ctrl+Tab; then a dormant clan asked for
// by a chat command, whose hidden pages are skipped.
const std::string kScript = std::string("# The clan information screen.\n") + kPickedNickIntoLobby +
                            R"(click LocationScreen/clanbutton
click LocationScreen/claninfobutton
wait_top ClanInfoScreen
expect title text ~ "Own"
expect clanmates items == 8
expect clanmates item[7].text ~ "Hotel8"
expect clanfeatures text ~ "+25%"
expect clanfeatures text ~ "Members: 8 of 12"
expect clanfeatures text ~ "Awards: 4 "
frames 5
dump clan_members
screenshot clan_members
click tab2
wait bonusroot shown == true
expect ClanInfoScreen/bonusroot/icon0 exists == true
expect ClanInfoScreen/bonusroot/icon1 exists == true
expect awardtitle shown == true
expect awardicon0 exists == true
frames 5
screenshot clan_bonuses
hover ClanInfoScreen/bonusroot/icon0
sleep 400
screenshot clan_bonus_hint
hover title
key ctrl+tab ctrl+tab
expect page4 shown == true
frames 5
dump clan_tabs_page4
screenshot clan_tabs_page4
key ctrl+shift+tab
expect page3 shown == true
frames 5
dump clan_tabs_page3
screenshot clan_tabs_page3
click okbutton
wait_top LocationScreen
click LocationScreen/inputbox
type "/claninfo 46"
click LocationScreen/saybutton
wait_top ClanInfoScreen
expect tab3 shown == false
expect tab4 shown == false
expect page1 shown == true
key ctrl+tab
expect page2 shown == true
key ctrl+tab
expect page1 shown == true
frames 5
screenshot clan_dormant
expect_no_log "Error: "
exit 0
)";

// The top edges of the dumped components named "memberface<i>", i from 0, in the order of i.
void CollectFaceTops(const JsonValue& component, std::map<int32_t, int64_t>& tops) {
  const std::string name = component["name"].AsString();
  const std::string prefix = "memberface";
  if (name.rfind(prefix, 0) == 0 && name.size() > prefix.size() && component["rect"].Items().size() == 4)
    tops[std::stoi(name.substr(prefix.size()))] = component["rect"].Items()[1].AsInt();
  for (const JsonValue& child : component["children"].Items()) CollectFaceTops(child, tops);
}

TEST(E2eClanInfoGl, TheOwnClanFromTheClanPageThenADormantClanFromAChatCommand) {
  QLX_REQUIRE_DISPLAY();
  ASSERT_TRUE(ClientRun::HasProgram());
  ClientRun run(std::make_unique<ClanScenario>());
  ASSERT_TRUE(run.WriteLobbyHelpSeen("Alpha1"));
  const platform::ProcessExit exit =
      run.Run(run.LauncherArguments("tester01"), kScript,
              {std::string(builtin::kAuthSecretVariable) + "=" + ClanScenario::kPassword});
  EXPECT_EQ(exit.kind, platform::ProcessExit::Kind::Exited);
  EXPECT_EQ(exit.code, 0) << run.Transcript();

  std::vector<std::string> said;
  const EnteredRequests chat = run.RequestsAfterEntry({{204}});
  for (const testpeer::JournalEntry& entry : chat.requests) said.push_back(entry.bodyHex);
  EXPECT_TRUE(chat.entered);
  EXPECT_EQ(said, (std::vector<std::string>{ChatRequestHex("/claninfo 45"), ChatRequestHex("/claninfo 46")}));

  // Seven online members in rows of 6 and 1, the hidden one alone in the offline block below.
  std::map<int32_t, int64_t> tops;
  if (const std::optional<JsonValue> json = run.Dump("clan_members")) {
    for (const JsonValue& screen : (*json)["screens"].Items()) {
      if (screen["name"].AsString() == "ClanInfoScreen") CollectFaceTops(screen["root"], tops);
    }
  }
  ASSERT_EQ(tops.size(), 8u);
  for (int32_t i = 1; i < 6; ++i) EXPECT_EQ(tops[i], tops[0]) << i;
  EXPECT_GT(tops[6], tops[0]);
  EXPECT_GT(tops[7], tops[6]);

  EXPECT_EQ(run.Servers().CheckFailures(), std::vector<std::string>());
  EXPECT_EQ(run.LogText().find("Stream has unprocessed data"), std::string::npos);
  for (const char* picture : {"clan_members.png", "clan_bonuses.png", "clan_tabs_page4.png",
                              "clan_tabs_page3.png", "clan_dormant.png"})
    EXPECT_TRUE(run.HasArtifact(picture)) << picture;
  EXPECT_FALSE(run.HasArtifact("fail.png"));
}

}  // namespace
}  // namespace qlx::test::e2e_clan_info_test
