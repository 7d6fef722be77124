#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/system/builtin_settings.h"
#include "tests/client/app/e2e/ClientRun.h"
#include "tests/support/Display.h"
#include "tests/support/JsonValue.h"
#include "tools/testpeer/TournamentScenario.h"

namespace qlx::test::e2e_tournament_test {
namespace {

using testpeer::TournamentScenario;

// Into the lobby as a tournament moderator; the tournament from the lobby's tournament page: the list, a
// search, the bracket with its marker, find-next, the match panel's results, the next round, two cards
// from a bracket frame, the wheel and Ctrl+Tab back to the list.
const std::string kScript = std::string("# The tournament screen.\n") + kPickedNickIntoLobby +
                            R"(wait LocationScreen/tournamentbutton shown == true
click LocationScreen/tournamentbutton
wait LocationScreen/tour_getinfobutton shown == true
click LocationScreen/tour_getinfobutton
wait_top TournamentScreen
expect competitorlist items == 8
dump tour_list
expect nextbutton shown == true
expect nextbutton enabled == false
frames 5
screenshot tour_list
click searcheditbox
type "da"
dump tour_search
click tab2
wait searchmarker shown == true
dump tour_bracket
frames 5
screenshot tour_bracket
click findnextbutton
dump tour_next
dclick match1_0@-100,0
wait matchpanel shown == true
expect m1 text ~ "Alpha1"
expect m2 text ~ "Dave4"
expect match_applybtn enabled == false
click m1state4/switch
click m2state1/switch
expect match_applybtn enabled == true
click match_applybtn
wait matchpanel shown == false
wait nextbutton enabled == true
click nextbutton
dclick match0_1@0,-10
dclick match0_1@0,10
dump tour_before_wheel
wheel treeroot -1
wheel treeroot 1
wheel treeroot 1
wheel treeroot 1
dump tour_wheel
key ctrl+tab
expect page1 shown == true
click okbutton
wait_top LocationScreen
exit 0
)";

// Calls visit on every component of the screen's tree in the dump.
void VisitComponents(const JsonValue& component, const std::function<void(const JsonValue&)>& visit) {
  visit(component);
  for (const JsonValue& child : component["children"].Items()) VisitComponents(child, visit);
}

void VisitScreen(const std::optional<JsonValue>& dump, const std::function<void(const JsonValue&)>& visit) {
  if (!dump) return;
  for (const JsonValue& screen : (*dump)["screens"].Items()) {
    if (screen["name"].AsString() == "TournamentScreen") VisitComponents(screen["root"], visit);
  }
}

// The named component of the screen in the dump.
std::optional<JsonValue> ComponentIn(const std::optional<JsonValue>& dump, const std::string& name) {
  std::optional<JsonValue> found;
  VisitScreen(dump, [&](const JsonValue& component) {
    if (!found && component["name"].AsString() == name) found = component;
  });
  return found;
}

// The centre of the marker lies on the frame's: the marker is placed on the frame's own position.
bool MarkerOn(const std::optional<JsonValue>& dump, const std::string& frame) {
  const std::optional<JsonValue> marker = ComponentIn(dump, "searchmarker");
  const std::optional<JsonValue> target = ComponentIn(dump, frame);
  if (!marker || !target || !marker->operator[]("shown").AsBool()) return false;
  const auto centre = [](const JsonValue& c, size_t axis) {
    return (c["rect"].Items()[axis].AsInt() + c["rect"].Items()[axis + 2].AsInt()) / 2;
  };
  return centre(*marker, 0) == centre(*target, 0) && centre(*marker, 1) == centre(*target, 1);
}

TEST(E2eTournamentGl, ListSearchBracketResultsAndCardsOfARunningTournament) {
  QLX_REQUIRE_DISPLAY();
  ASSERT_TRUE(ClientRun::HasProgram());
  ClientRun run(std::make_unique<TournamentScenario>());
  ASSERT_TRUE(run.WriteLobbyHelpSeen("Alpha1"));
  const platform::ProcessExit exit =
      run.Run(run.LauncherArguments("tester01"), kScript,
              {std::string(builtin::kAuthSecretVariable) + "=" + TournamentScenario::kPassword});
  EXPECT_EQ(exit.kind, platform::ProcessExit::Kind::Exited);
  EXPECT_EQ(exit.code, 0) << run.Transcript();

  std::vector<std::string> said;
  bool entered = false;
  for (const testpeer::JournalEntry& entry : run.Journal("game")) {
    if (entry.keepAlive || !entry.id) continue;
    if (*entry.id == 103) entered = true;
    if (entered && *entry.id == 204) said.push_back(entry.bodyHex);
  }
  EXPECT_TRUE(entered);
  EXPECT_EQ(said,
            (std::vector<std::string>{ChatRequestHex("/tournament"), ChatRequestHex("/tournament 4 0 4 1"),
                                      ChatRequestHex("/tournament 3"), ChatRequestHex("/whois Dave4"),
                                      ChatRequestHex("/whois Gus7")}));

  // The list: the own row first, marked in the own colour; the search selects "Dave4".
  const std::optional<JsonValue> list = run.Dump("tour_list");
  const std::optional<JsonValue> grid = ComponentIn(list, "competitorlist");
  ASSERT_TRUE(grid);
  const JsonValue& items = (*grid)["widget"]["items"];
  ASSERT_EQ(items.Items().size(), 8u);
  EXPECT_EQ(items.Items()[0]["text"].AsString().rfind("Alpha1", 0), 0u);
  bool ownColour = false;
  VisitScreen(list, [&](const JsonValue& component) {
    ownColour = ownColour || component["caption"].AsString().rfind("#{!0xFFFFFF00}Alpha1", 0) == 0;
  });
  EXPECT_TRUE(ownColour);
  const std::optional<JsonValue> searched = ComponentIn(run.Dump("tour_search"), "competitorlist");
  ASSERT_TRUE(searched);
  const int64_t selected = (*searched)["widget"]["selected"].AsInt();
  ASSERT_GE(selected, 0);
  EXPECT_EQ((*searched)["widget"]["items"].Items()[static_cast<size_t>(selected)]["text"].AsString().rfind(
                "Dave4", 0),
            0u);

  // The bracket: the marker on Dave4's first match, the round's time span in its header; then on the next.
  const std::optional<JsonValue> bracket = run.Dump("tour_bracket");
  EXPECT_TRUE(MarkerOn(bracket, "match0_1"));
  const std::optional<JsonValue> head = ComponentIn(bracket, "roundhead0");
  ASSERT_TRUE(head);
  bool span = false;
  VisitComponents(*head, [&](const JsonValue& component) {
    span = span || (component["name"].AsString() == "timelabel" &&
                    component["text"].AsString().find(" - ") != std::string::npos);
  });
  EXPECT_TRUE(span);
  EXPECT_TRUE(MarkerOn(run.Dump("tour_next"), "match1_0"));

  // The wheel: the first frame moved by whole steps or was held, every frame inside the view.
  const std::optional<JsonValue> before = ComponentIn(run.Dump("tour_before_wheel"), "match0_0");
  const std::optional<JsonValue> wheeled = run.Dump("tour_wheel");
  const std::optional<JsonValue> after = ComponentIn(wheeled, "match0_0");
  ASSERT_TRUE(before && after);
  const int64_t moved = (*after)["rect"].Items()[1].AsInt() - (*before)["rect"].Items()[1].AsInt();
  EXPECT_EQ(moved % 68, 0) << moved;
  int32_t frames = 0;
  VisitScreen(wheeled, [&](const JsonValue& component) {
    if (component["name"].AsString().rfind("match", 0) != 0 || component["name"].AsString() == "matchpanel")
      return;
    ++frames;
    const auto& rect = component["rect"].Items();
    ASSERT_EQ(rect.size(), 4u);
    // The view of a 1280 × 1024 window in window pixels.
    EXPECT_GE(rect[0].AsInt(), 10);
    EXPECT_GE(rect[1].AsInt(), 125);
    EXPECT_LE(rect[2].AsInt(), 1245);
    EXPECT_LE(rect[3].AsInt(), 959);
  });
  EXPECT_EQ(frames, 6);

  EXPECT_EQ(run.Servers().CheckFailures(), std::vector<std::string>());
  EXPECT_EQ(run.LogText().find("Stream has unprocessed data"), std::string::npos);
  for (const char* picture : {"tour_list.png", "tour_bracket.png"})
    EXPECT_TRUE(run.HasArtifact(picture)) << picture;
  EXPECT_FALSE(run.HasArtifact("fail.png"));
}

}  // namespace
}  // namespace qlx::test::e2e_tournament_test
