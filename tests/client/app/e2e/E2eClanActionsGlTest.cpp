#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/system/builtin_settings.h"
#include "tests/client/app/e2e/ClientRun.h"
#include "tests/client/app/e2e/ScreenshotPixels.h"
#include "tests/support/Display.h"
#include "tests/support/JsonValue.h"
#include "tools/testpeer/ClanScenario.h"
#include "tools/testpeer/PeerServer.h"

namespace qlx::test::e2e_clan_actions_test {
namespace {

using testpeer::ClanScenario;

// The leader, an administrator too, acts on the own clan: a role, the slogan, a blank and a real message;
// then proposes a truce on the diplomacy page, opens the other clan from the list and a member's card.
// Each "sleep 600" lets the chat's flood interval pass before the next command goes out; a row is
// selected before its double click, which then only asks.
const std::string kScript =
    std::string("# Clan actions and diplomacy.\n") + kPickedNickIntoLobby + R"(click LocationScreen/clanbutton
click LocationScreen/claninfobutton
wait_top ClanInfoScreen
expect ownerbutton shown == true
expect ownerbutton enabled == false
expect clanmates item[1].text ~ "Bravo2"
click clanmates#1
expect toolpanel shown == true
expect statusbtn0 enabled == false
expect statusbtn3 enabled == true
expect clandelbtn enabled == true
frames 5
screenshot clan_tools
click statusbtn3
sleep 600
click confirmscreen/yesbutton
wait_top ClanInfoScreen
wait clanmates selected == 1
wait clanmates item[1].hint ~ "diplomat"
click infoeditbtn
wait_top inputscreen
key ctrl+a
type "  Stand \"firm\"  "
sleep 600
click inputscreen/yesbutton
wait_top ClanInfoScreen
wait slogan text ~ "Stand firm"
click clanmessagebutton
wait_top inputscreen
type "   "
click inputscreen/yesbutton
wait_top ClanInfoScreen
click clanmessagebutton
wait_top inputscreen
type "Meet at 8"
sleep 600
click inputscreen/yesbutton
wait_top ClanInfoScreen
click tab4
wait diplomacyroot items == 2
expect diplomacyroot item[0].text ~ "Rival"
click diplomacyroot#1
expect dipbtn3 enabled == true
expect dipbtn2 shown == false
click dipbtn3
sleep 600
click confirmscreen/yesbutton
wait_top ClanInfoScreen
wait diplomacyroot item[0].text ~ "Friend"
frames 5
dump clan_diplomacy
screenshot clan_diplomacy
click diplomacyroot#0
sleep 600
dclick diplomacyroot#0
wait title text ~ "Friend"
expect dipbtn2 shown == true
expect dipbtn4 shown == true
frames 5
dump clan_foreign
screenshot clan_foreign
click clanmates#0
sleep 600
dclick clanmates#0
wait_top LocationScreen
expect_no_log "Error: "
exit 0
)";

// The first component of that name below the value, depth first; with `grid` only one that is a grid (the
// grid built in the layout's holder dumps as "<holder>_root").
const JsonValue* FindClanComponent(const JsonValue& component, const std::string& name, bool grid = false) {
  if (component["name"].AsString() == name && (!grid || component["widget"]["kind"].AsString() == "grid"))
    return &component;
  for (const JsonValue& child : component["children"].Items()) {
    if (const JsonValue* found = FindClanComponent(child, name, grid)) return found;
  }
  return nullptr;
}

// The named component of the clan screen in a dump, or null.
const JsonValue* ClanDumpComponent(const JsonValue& dump, const std::string& name, bool grid = false) {
  for (const JsonValue& screen : dump["screens"].Items()) {
    if (screen["name"].AsString() == "ClanInfoScreen") return FindClanComponent(screen["root"], name, grid);
  }
  return nullptr;
}

// The dumped text of the diplomacy row of that clan.
std::string DiplomacyRowText(const JsonValue& dump, int64_t clanId) {
  const JsonValue* grid = ClanDumpComponent(dump, "diplomacyroot_root", true);
  if (grid == nullptr) return "<no grid>";
  for (const JsonValue& item : (*grid)["widget"]["items"].Items()) {
    if (item["value"].AsInt() == clanId) return item["text"].AsString();
  }
  return "<no row>";
}

// Pixels of the own clan's yellow row text (red and green high, blue low).
int32_t YellowPixels(const std::string& path) {
  const std::optional<ScreenshotPixels> shot = ScreenshotPixels::Load(path);
  if (!shot) return -1;
  return shot->Count({0, 0, shot->Width(), shot->Height()},
                     [](const ScreenshotPixels::Rgb& p) { return p[0] > 200 && p[1] > 200 && p[2] < 80; });
}

TEST(E2eClanActionsGl, RolesSloganMessagesAndAProposalFromTheClanScreen) {
  QLX_REQUIRE_DISPLAY();
  ASSERT_TRUE(ClientRun::HasProgram());
  auto scenario = std::make_unique<ClanScenario>();
  scenario->MakeLeaderAdministrator();
  ClientRun run(std::move(scenario));
  ASSERT_TRUE(run.WriteLobbyHelpSeen("Alpha1"));
  const platform::ProcessExit exit =
      run.Run(run.LauncherArguments("tester01"), kScript,
              {std::string(builtin::kAuthSecretVariable) + "=" + ClanScenario::kPassword});
  EXPECT_EQ(exit.kind, platform::ProcessExit::Kind::Exited);
  EXPECT_EQ(exit.code, 0) << run.Transcript();

  const std::vector<std::string> expected = {
      ChatRequestHex("/claninfo 45"), ChatRequestHex("/clanpermission 45 Bravo2 3"),
      ChatRequestHex("/claninfo 45"), ChatRequestHex("/clanslogan 45 \"Stand firm\""),
      ChatRequestHex("/claninfo 45"), ChatRequestHex("/clanmessage 45 \"Meet at 8\""),
      ChatRequestHex("/claninfo 45"), ChatRequestHex("/clandiplomacy 47 3"),
      ChatRequestHex("/claninfo 47"), ChatRequestHex("/whois Erin5")};
  std::vector<std::string> said;
  // The last line may still be on its way to the peer when the program has ended.
  for (const testpeer::JournalEntry& entry : run.RequestsAfterEntry({{204}, true, expected.size()}).requests)
    said.push_back(entry.bodyHex);
  EXPECT_EQ(said, expected);

  if (const std::optional<JsonValue> dump = run.Dump("clan_diplomacy")) {
    const JsonValue* counter = ClanDumpComponent(*dump, "dipcounter");
    ASSERT_NE(counter, nullptr);
    // One alliance (46), no war left: 47 is in state 3 now.
    EXPECT_EQ((*counter)["text"].AsString(), "Alliances: 1  Wars: 0");
    EXPECT_NE(DiplomacyRowText(*dump, 47).find("Truce"), std::string::npos) << DiplomacyRowText(*dump, 47);
  } else {
    ADD_FAILURE() << "no clan_diplomacy dump";
  }
  if (const std::optional<JsonValue> dump = run.Dump("clan_foreign")) {
    // The own clan's row shows the own view (truce), not the other clan's war.
    const std::string own = DiplomacyRowText(*dump, 45);
    EXPECT_NE(own.find("Own"), std::string::npos) << own;
    EXPECT_NE(own.find("Truce"), std::string::npos) << own;
  } else {
    ADD_FAILURE() << "no clan_foreign dump";
  }
  // Only the foreign page has the own clan's row, drawn in yellow.
  const int32_t ownPage = YellowPixels(run.Artifacts() + "/clan_diplomacy.png");
  EXPECT_GE(ownPage, 0);
  EXPECT_GT(YellowPixels(run.Artifacts() + "/clan_foreign.png"), ownPage + 20);

  EXPECT_EQ(run.Servers().CheckFailures(), std::vector<std::string>());
  EXPECT_EQ(run.LogText().find("Stream has unprocessed data"), std::string::npos);
  for (const char* picture : {"clan_tools.png", "clan_diplomacy.png", "clan_foreign.png"})
    EXPECT_TRUE(run.HasArtifact(picture)) << picture;
  EXPECT_FALSE(run.HasArtifact("fail.png"));
}

}  // namespace
}  // namespace qlx::test::e2e_clan_actions_test
