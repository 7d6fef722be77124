#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/client/app/e2e/ClientRun.h"
#include "tests/client/app/e2e/ScreenshotPixels.h"
#include "tests/support/Display.h"
#include "tests/support/JsonValue.h"
#include "tools/testpeer/BattleScenario.h"
#include "tools/testpeer/ResultsVariant.h"

namespace qlx::test::e2e_results_test {
namespace {

using testpeer::BattleScenario;

// Signs in and plays into the lobby, where the server's battle result is waiting (the lobby may be replaced
// within the frame it starts, so the script waits for the results screen alone): the results screen
// counts its rows (a picture while it counts, without a look: which rows show depends on the clock; then
// hurried by a click on the panel), shows the player list on its second tab and, once
// closed, lets the location list the server sent at once bring the lobby back.
const std::string kScript =
    std::string("# From the login through the results of a battle back into the lobby.\n") +
    kTypedSignInAndPlay + R"(wait_top GameFinishScreen 40000
screenshot h1_first
expect title text ~ "Victory"
frames 5
look off
screenshot h1_counting
look on
click panel
wait okbutton shown == true
frames 5
dump h1_results
screenshot h1_results
expect cancelbutton hint == "Close the results and return to the lobby, as OK does"
expect exp_penaltylimit hint ~ "Less experience: the daily limit is reached"
expect exp_doubleexp hint ~ "Double experience"
hover exp_penaltylimit
screenshot h1_modifier_hint
click tabs#1
wait page2 shown == true
frames 5
dump h1_players
screenshot h1_players
click okbutton
wait_top LocationScreen 3000
expect_no_log "Error: "
exit 0
)";

// The first component of that name below the value (depth first), or null.
const JsonValue* FindNamed(const JsonValue& component, const std::string& name) {
  if (component["name"].AsString() == name) return &component;
  for (const JsonValue& child : component["children"].Items()) {
    if (const JsonValue* found = FindNamed(child, name)) return found;
  }
  return nullptr;
}

// The root of the named screen in a dump, or null.
const JsonValue* ScreenRoot(const JsonValue& dump, const std::string& screen) {
  for (const JsonValue& one : dump["screens"].Items()) {
    if (one["name"].AsString() == screen) return &one["root"];
  }
  return nullptr;
}

std::string ValueText(const JsonValue& root, const std::string& row) {
  const JsonValue* found = FindNamed(root, row);
  const JsonValue* value = found ? FindNamed(*found, "value") : nullptr;
  return value ? (*value)["text"].AsString() : "<missing " + row + ">";
}

// The children without a name: rows and icons built in code.
size_t Unnamed(const JsonValue* component) {
  size_t count = 0;
  if (component == nullptr) return count;
  for (const JsonValue& child : (*component)["children"].Items())
    count += child["name"].AsString().empty() ? 1 : 0;
  return count;
}

TEST(E2eResultsGl, ShowsTheBattleResultThenTheLobbyComesBack) {
  QLX_REQUIRE_DISPLAY();
  ASSERT_TRUE(ClientRun::HasProgram());
  auto scenario = std::make_unique<BattleScenario>();
  ASSERT_TRUE(scenario->UseVariant(testpeer::kResultsVariant));
  ClientRun run(std::move(scenario));
  ASSERT_TRUE(run.WriteLobbyHelpSeen("Alpha1"));
  const platform::ProcessExit exit = run.Run(run.LauncherArguments(), kScript);
  EXPECT_EQ(exit.kind, platform::ProcessExit::Kind::Exited);
  EXPECT_EQ(exit.code, 0) << run.Transcript();
  for (const char* picture : {"h1_first.png", "h1_results.png", "h1_modifier_hint.png", "h1_players.png"})
    EXPECT_TRUE(run.HasArtifact(picture)) << picture;
  EXPECT_FALSE(run.HasArtifact("fail.png"));
  EXPECT_EQ(run.Servers().CheckFailures(), std::vector<std::string>());

  // The first frame shows the panel on an even ground: below its buttons (which end 254 pixels below the
  // middle) no picture shows through the background while it fades in.
  const std::optional<ScreenshotPixels> first = ScreenshotPixels::Load(run.Artifacts() + "/h1_first.png");
  ASSERT_TRUE(first);
  const ScreenshotPixels::Rgb ground = first->At(0, first->Height() - 1);
  const ScreenshotPixels::Box below{0, first->Height() / 2 + 260, first->Width(), first->Height()};
  EXPECT_EQ(first->Count(below,
                         [&ground](const ScreenshotPixels::Rgb& c) {
                           for (size_t i = 0; i < 3; ++i) {
                             if (std::abs(int32_t(c[i]) - int32_t(ground[i])) > 8) return true;
                           }
                           return false;
                         }),
            0);

  const std::optional<JsonValue> results = run.Dump("h1_results");
  ASSERT_TRUE(results);
  // The location list arrived at once, but the dispatcher waits while the results are shown: no second
  // lobby was built. (The first one stays beneath when its fade was still running as the results came.)
  size_t lobbies = 0;
  for (const JsonValue& screen : (*results)["stack"].Items())
    lobbies += screen.AsString() == "LocationScreen" ? 1 : 0;
  EXPECT_LE(lobbies, 1u);
  ASSERT_FALSE((*results)["stack"].Items().empty());
  EXPECT_EQ((*results)["stack"].Items().back().AsString(), "GameFinishScreen");
  const JsonValue* root = ScreenRoot(*results, "GameFinishScreen");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(ValueText(*root, "unitskilled"), "2");
  EXPECT_EQ(ValueText(*root, "elapsed"), "0:02:05");
  EXPECT_EQ(ValueText(*root, "gameexp"), "1500");
  EXPECT_EQ(ValueText(*root, "exp"), "1500");
  EXPECT_EQ(ValueText(*root, "rawexperience"), "1500");  // 700 + 800
  // The modifiers' row lines up with the rows above it: its label ends where theirs do, its icons (each named
  // by its kind, with its hint) stand in the values' column.
  const JsonValue* modifiers = FindNamed(*root, "expmodifiers");
  ASSERT_NE(modifiers, nullptr);
  std::vector<std::string> icons;
  for (const JsonValue& icon : (*modifiers)["children"].Items()) icons.push_back(icon["name"].AsString());
  EXPECT_EQ(icons, (std::vector<std::string>{"exp_penaltylimit", "exp_doubleexp"}));
  const JsonValue* modifiersLabel = FindNamed(*root, "expmodifierslabel");
  const JsonValue* gameExp = FindNamed(*root, "gameexp");
  const JsonValue* gameExpLabel = gameExp ? FindNamed(*gameExp, "label") : nullptr;
  const JsonValue* gameExpValue = gameExp ? FindNamed(*gameExp, "value") : nullptr;
  ASSERT_TRUE(modifiersLabel && gameExpLabel && gameExpValue);
  const auto rect = [](const JsonValue& component) {
    std::vector<int64_t> values;
    for (const JsonValue& value : component["rect"].Items()) values.push_back(value.AsInt());
    return values;
  };
  const std::vector<int64_t> labelRect = rect(*modifiersLabel);
  const std::vector<int64_t> aboveRect = rect(*gameExpLabel);
  const std::vector<int64_t> valueRect = rect(*gameExpValue);
  ASSERT_EQ(labelRect.size(), 4u);
  ASSERT_EQ(aboveRect.size(), 4u);
  ASSERT_EQ(valueRect.size(), 4u);
  EXPECT_EQ(labelRect[0], aboveRect[0]);
  EXPECT_EQ(labelRect[2], aboveRect[2]);
  for (const JsonValue& icon : (*modifiers)["children"].Items()) {
    const std::vector<int64_t> iconRect = rect(icon);
    ASSERT_EQ(iconRect.size(), 4u);
    EXPECT_GE(iconRect[0], valueRect[0]) << icon["name"].AsString();
    EXPECT_LE(iconRect[0] + iconRect[2], valueRect[0] + valueRect[2]) << icon["name"].AsString();
  }
  const JsonValue* levelUp = FindNamed(*root, "levelup");
  ASSERT_NE(levelUp, nullptr);
  EXPECT_TRUE((*levelUp)["shown"].AsBool());  // 1000 + 1500 passes level 2 at 1200

  const std::optional<JsonValue> players = run.Dump("h1_players");
  ASSERT_TRUE(players);
  const JsonValue* page2 = ScreenRoot(*players, "GameFinishScreen");
  ASSERT_NE(page2, nullptr);
  page2 = FindNamed(*page2, "page2");
  ASSERT_NE(page2, nullptr);
  EXPECT_TRUE((*page2)["shown"].AsBool());
  EXPECT_EQ(Unnamed(page2), 2u);
}

}  // namespace
}  // namespace qlx::test::e2e_results_test
