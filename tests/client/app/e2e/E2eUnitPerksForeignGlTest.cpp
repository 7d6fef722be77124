#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/system/builtin_settings.h"
#include "tests/client/app/e2e/ClientRun.h"
#include "tests/support/Display.h"
#include "tests/support/JsonValue.h"
#include "tools/testpeer/PerksScenario.h"

namespace qlx::test::e2e_unit_perks_foreign_test {
namespace {

using testpeer::PerksScenario;

// Into the lobby as the administrator "Alpha1"; Bravo2's card comes from a chat command and its skills
// button opens Bravo2's unit 0 (the only unit with a point left) on the perks screen; pistol is raised and
// saved, which closes the screen.
const std::string kScript = std::string("# A foreign unit's perks.\n") + kPickedNickIntoLobby +
                            R"(click LocationScreen/inputbox
type "/whois Bravo2"
click LocationScreen/saybutton
wait_top PlayerInfoScreen
expect adminpanel shown == true
screenshot card_admin
click skillbtn
wait_top UnitPercScreen
expect title text ~ "Bravo2:   "
expect freeskillvalue text == "1"
click UnitPercScreen/skill_pistol/incbtn
expect freeskillvalue text == "0"
expect okbutton shown == true
dump perks_foreign
screenshot perks_foreign
click okbutton
wait_top confirmscreen
expect confirmscreen/messagetext text ~ "Skill points spent x 1"
click confirmscreen/yesbutton
wait_top LocationScreen
expect_no_log "Error: "
exit 0
)";

// The lobby's help pages and the perks screen's help have been seen.
constexpr char kHelpSeen[] = R"(<userconfig>
    <screen_description_welcome>1</screen_description_welcome>
    <screen_description_stats>1</screen_description_stats>
    <screen_description_lp_gamelist>1</screen_description_lp_gamelist>
    <screen_description_lp_newgame>1</screen_description_lp_newgame>
    <screen_description_lp_units>1</screen_description_lp_units>
    <screen_description_lp_clan>1</screen_description_lp_clan>
    <screen_description_lp_rank>1</screen_description_lp_rank>
    <screen_description_lp_location>1</screen_description_lp_location>
</userconfig>
)";

// The shown texts under the component that start with "Level ", in tree order.
void CollectLevelTexts(const JsonValue& component, std::vector<std::string>& texts) {
  const std::string text = component["text"].AsString();
  if (component["shown"].AsBool() && text.rfind("Level ", 0) == 0) texts.push_back(text);
  for (const JsonValue& child : component["children"].Items()) CollectLevelTexts(child, texts);
}

TEST(E2eUnitPerksForeignGl, TheAdministratorRaisesAForeignUnitsSkillFromThePlayerCard) {
  QLX_REQUIRE_DISPLAY();
  ASSERT_TRUE(ClientRun::HasProgram());
  ClientRun run(std::make_unique<PerksScenario>());
  run.Scenario<PerksScenario>().UseAdminKnob();
  ASSERT_TRUE(run.WriteStorageFile("Alpha1.cfg", kHelpSeen));
  const platform::ProcessExit exit =
      run.Run(run.LauncherArguments("tester01"), kScript,
              {std::string(builtin::kAuthSecretVariable) + "=" + PerksScenario::kPassword});
  EXPECT_EQ(exit.kind, platform::ProcessExit::Kind::Exited);
  EXPECT_EQ(exit.code, 0) << run.Transcript();

  // The card's request, then unit 0 of player 78: melee 4, pistol 1, shotgun 3, perks 1 and 2.
  std::vector<std::pair<uint16_t, std::string>> requests;
  const EnteredRequests after = run.RequestsAfterEntry({{110, 204}, false, 2});
  for (const testpeer::JournalEntry& entry : after.requests) requests.emplace_back(*entry.id, entry.bodyHex);
  EXPECT_TRUE(after.entered);
  const std::vector<std::pair<uint16_t, std::string>> expected = {
      {204, ChatRequestHex("/whois Bravo2")},
      {110,
       "00 4E 00 00 00 00 00 00 00 "
       "04 00 01 00 03 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
       "02 00 01 00 02 00"},
  };
  EXPECT_EQ(requests, expected);

  // The perks screen's gauge reads the level the card gives (3) from the experience that level starts at:
  // the bounds of levels 3 and 4.
  std::vector<std::string> levels;
  if (const std::optional<JsonValue> dump = run.Dump("perks_foreign")) {
    for (const JsonValue& screen : (*dump)["screens"].Items())
      if (screen["name"].AsString() == "UnitPercScreen") CollectLevelTexts(screen["root"], levels);
  }
  EXPECT_EQ(levels, (std::vector<std::string>{"Level 3: 3960 exp", "Level 4: 8280 exp"}));

  EXPECT_EQ(run.Servers().CheckFailures(), std::vector<std::string>());
  EXPECT_EQ(run.LogText().find("Stream has unprocessed data"), std::string::npos);
  EXPECT_FALSE(run.HasArtifact("fail.png"));
}

}  // namespace
}  // namespace qlx::test::e2e_unit_perks_foreign_test
