#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/system/builtin_settings.h"
#include "tests/client/app/e2e/ClientRun.h"
#include "tests/client/app/e2e/WindowSize.h"
#include "tests/support/Display.h"
#include "tests/support/JsonValue.h"
#include "tools/testpeer/PerksScenario.h"

namespace qlx::test::e2e_unit_perks_test {
namespace {

using testpeer::PerksScenario;

// Into the lobby as "Alpha1" (level 3); the perks screen opens on unit 2, the only one with points left.
// Pistol is raised twice and the next rank of its perk chain is taken; switching to unit 0 saves unit 2
// after the question; unit 0's points are all taken back; then the screen closes.
const std::string kScript = std::string("# The unit perks screen.\n") + kPickedNickIntoLobby +
                            R"(click LocationScreen/unitsbutton
click LocationScreen/skillsbtn
wait_top HintScreen
click HintScreen/okbutton
wait_top UnitPercScreen
expect freeskillvalue text == "2"
expect freefeaturevalue text == "1"
dump perks_open
screenshot perks_open
click UnitPercScreen/skill_pistol/incbtn
click UnitPercScreen/skill_pistol/incbtn
expect freeskillvalue text == "0"
expect okbutton shown == true
expect UnitPercScreen/skill_pistol/incbtn shown == false
click addperkbutton
wait_top UnitPercAddScreen
expect perklist item[0].text ~ "Quick Draw"
click perklist#0
click UnitPercAddScreen/okbutton
wait_top UnitPercScreen
dump perks_edited
screenshot perks_edited
hover UnitPercScreen/featuregrid#0
sleep 400
screenshot perks_hint
click face0
wait_top confirmscreen
expect confirmscreen/messagetext text ~ "Skill points spent x 2"
expect confirmscreen/messagetext text ~ "Perks taken x 1"
click confirmscreen/yesbutton
wait_top UnitPercScreen
dump perks_unit0
click resetstats
wait_top confirmscreen
click confirmscreen/yesbutton
wait_top UnitPercScreen
click closebutton
wait_top LocationScreen
expect_no_log "Error: "
exit 0
)";

// The first component of that name below the value, depth first.
const JsonValue* FindPerksComponent(const JsonValue& component, const std::string& name) {
  if (component["name"].AsString() == name) return &component;
  for (const JsonValue& child : component["children"].Items()) {
    if (const JsonValue* found = FindPerksComponent(child, name)) return found;
  }
  return nullptr;
}

const JsonValue* PerksScreenRoot(const JsonValue& dump) {
  for (const JsonValue& screen : dump["screens"].Items()) {
    if (screen["name"].AsString() == "UnitPercScreen") return &screen["root"];
  }
  return nullptr;
}

// The rectangle [x, y, w, h] of the named component of the perks screen in the dump, or none.
std::optional<std::vector<int64_t>> PerksRect(const JsonValue& dump, const std::string& name) {
  const JsonValue* root = PerksScreenRoot(dump);
  const JsonValue* component = root ? FindPerksComponent(*root, name) : nullptr;
  if (component == nullptr) return std::nullopt;
  std::vector<int64_t> rect;
  for (const JsonValue& v : (*component)["rect"].Items()) rect.push_back(v.AsInt());
  return rect;
}

// The first grid widget at or below the component, depth first.
const JsonValue* FirstPerksGrid(const JsonValue& component) {
  if (component["widget"]["kind"].AsString() == "grid") return &component["widget"];
  for (const JsonValue& child : component["children"].Items()) {
    if (const JsonValue* found = FirstPerksGrid(child)) return found;
  }
  return nullptr;
}

// The feature grid's items (text and value), from the grid under "featurelisttitle".
std::vector<std::pair<std::string, int64_t>> FeatureItems(const JsonValue& dump) {
  std::vector<std::pair<std::string, int64_t>> items;
  const JsonValue* root = PerksScreenRoot(dump);
  const JsonValue* owner = root ? FindPerksComponent(*root, "featurelisttitle") : nullptr;
  const JsonValue* grid = owner ? FirstPerksGrid(*owner) : nullptr;
  if (grid == nullptr) return items;
  for (const JsonValue& item : (*grid)["items"].Items())
    items.emplace_back(item["text"].AsString(), item["value"].AsInt());
  return items;
}

// The run's steps and checks, at the run's window size.
void PlayAndCheck(ClientRun& run) {
  ASSERT_TRUE(run.WriteLobbyHelpSeen("Alpha1"));
  const platform::ProcessExit exit =
      run.Run(run.LauncherArguments("tester01"), kScript,
              {std::string(builtin::kAuthSecretVariable) + "=" + PerksScenario::kPassword});
  EXPECT_EQ(exit.kind, platform::ProcessExit::Kind::Exited);
  EXPECT_EQ(exit.code, 0) << run.Transcript();

  // The unit selector frames the shown unit's face: unit 2 on opening, unit 0 after the switch.
  for (const auto& [dumpName, face] : {std::pair<const char*, const char*>{"perks_open", "face2"},
                                       std::pair<const char*, const char*>{"perks_unit0", "face0"}}) {
    const std::optional<JsonValue> dump = run.Dump(dumpName);
    if (!dump) {
      ADD_FAILURE() << "no " << dumpName << " dump";
      continue;
    }
    const std::optional<std::vector<int64_t>> selector = PerksRect(*dump, "unitselector");
    const std::optional<std::vector<int64_t>> shown = PerksRect(*dump, face);
    ASSERT_TRUE(selector && shown) << dumpName;
    ASSERT_EQ(selector->size(), 4u);
    ASSERT_EQ(shown->size(), 4u);
    // The selector's centre lies on the face.
    const int64_t cx = (*selector)[0] + (*selector)[2] / 2;
    const int64_t cy = (*selector)[1] + (*selector)[3] / 2;
    EXPECT_TRUE(cx >= (*shown)[0] && cx < (*shown)[0] + (*shown)[2] && cy >= (*shown)[1] &&
                cy < (*shown)[1] + (*shown)[3])
        << dumpName;
  }
  if (const std::optional<JsonValue> dump = run.Dump("perks_edited")) {
    // One group for the chain, at its second rank.
    const std::vector<std::pair<std::string, int64_t>> expectedFeatures = {{"Quick Draw", 41}};
    EXPECT_EQ(FeatureItems(*dump), expectedFeatures);
  } else {
    ADD_FAILURE() << "no perks_edited dump";
  }

  // Unit 2's record: slot 2, player id 0, melee 4 and pistol 4, perks 12 and 41; then unit 0's take-back.
  std::vector<std::pair<uint16_t, std::string>> requests;
  const EnteredRequests after = run.RequestsAfterEntry({{110, 204}, false, 2});
  for (const testpeer::JournalEntry& entry : after.requests) requests.emplace_back(*entry.id, entry.bodyHex);
  EXPECT_TRUE(after.entered);
  const std::vector<std::pair<uint16_t, std::string>> expected = {
      {110,
       "02 00 00 00 00 00 00 00 00 "
       "04 00 04 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
       "02 00 0C 00 29 00"},
      {204, ChatRequestHex("/dropskill Alpha1 0")},
  };
  EXPECT_EQ(requests, expected);

  EXPECT_EQ(run.Servers().CheckFailures(), std::vector<std::string>());
  EXPECT_EQ(run.LogText().find("Stream has unprocessed data"), std::string::npos);
  for (const char* picture : {"perks_open.png", "perks_edited.png"})
    EXPECT_TRUE(run.HasArtifact(picture)) << picture;
  EXPECT_FALSE(run.HasArtifact("fail.png"));
}

TEST(E2eUnitPerksGl, RaiseASkillTakeAPerkSaveOnSwitchAndTakeEverythingBack) {
  QLX_REQUIRE_DISPLAY();
  ASSERT_TRUE(ClientRun::HasProgram());
  ClientRun run(std::make_unique<PerksScenario>());
  PlayAndCheck(run);
}

// The same run at other window sizes, so that its screens are looked at there too.
class E2eUnitPerksAtSizeGl : public testing::TestWithParam<WindowSize> {};

TEST_P(E2eUnitPerksAtSizeGl, RaiseASkillTakeAPerkSaveOnSwitchAndTakeEverythingBack) {
  QLX_REQUIRE_DISPLAY();
  ASSERT_TRUE(ClientRun::HasProgram());
  ClientRun run(std::make_unique<PerksScenario>(), GetParam());
  PlayAndCheck(run);
}

INSTANTIATE_TEST_SUITE_P(Sizes, E2eUnitPerksAtSizeGl,
                         testing::Values(WindowSize{1024, 600}, WindowSize{2560, 1600}), WindowSizeName());

}  // namespace
}  // namespace qlx::test::e2e_unit_perks_test
