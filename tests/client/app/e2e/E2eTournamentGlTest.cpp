#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/system/builtin_settings.h"
#include "tests/client/app/e2e/ClientRun.h"
#include "tests/client/app/e2e/ScreenshotPixels.h"
#include "tests/support/Display.h"
#include "tests/support/JsonValue.h"
#include "tools/testpeer/TournamentScenario.h"

namespace qlx::test::e2e_tournament_test {
namespace {

using testpeer::TournamentScenario;

// Each "sleep 600" lets the chat's flood interval pass before the next line goes out.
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
hover TournamentScreen/match0_0
sleep 400
screenshot tour_bracket_hint
click findnextbutton
dump tour_next
dclick match1_0@-100,0
wait matchpanel shown == true
expect m1 text ~ "Alpha1"
expect m2 text ~ "Dave4"
expect match_applybtn enabled == false
expect TournamentScreen/m1state1/switch hint ~ "loser"
expect TournamentScreen/m2state4/switch hint ~ "next round"
frames 5
screenshot tour_match_panel
hover TournamentScreen/m1state2/switch
sleep 400
screenshot tour_match_hint
# Every result box takes its own click, none the bracket's frame behind the panel: OK is enabled exactly
# when both sides have a result and not both go on; a second click on a box clears its side.
click TournamentScreen/m1state1/switch
expect match_applybtn enabled == false
click TournamentScreen/m2state2/switch
expect match_applybtn enabled == true
click TournamentScreen/m1state1/switch
expect match_applybtn enabled == false
click TournamentScreen/m1state2/switch
expect match_applybtn enabled == true
click TournamentScreen/m2state2/switch
expect match_applybtn enabled == false
click TournamentScreen/m2state3/switch
expect match_applybtn enabled == true
click TournamentScreen/m1state2/switch
expect match_applybtn enabled == false
click TournamentScreen/m1state3/switch
expect match_applybtn enabled == true
click TournamentScreen/m2state3/switch
expect match_applybtn enabled == false
click TournamentScreen/m2state4/switch
expect match_applybtn enabled == true
click TournamentScreen/m1state3/switch
expect match_applybtn enabled == false
click TournamentScreen/m1state4/switch
expect match_applybtn enabled == false
click TournamentScreen/m2state1/switch
expect match_applybtn enabled == true
click match_applybtn
wait matchpanel shown == false
wait nextbutton enabled == true
sleep 600
click nextbutton
sleep 600
dclick match0_1@0,-10
sleep 600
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
expect_no_log "Error: "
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

// The competitor grid of the screen in the dump.
std::optional<JsonValue> GridIn(const std::optional<JsonValue>& dump) {
  std::optional<JsonValue> found;
  VisitScreen(dump, [&](const JsonValue& component) {
    if (!found && component["widget"]["kind"].AsString() == "grid") found = component;
  });
  return found;
}

// A component's rect in the dump as left, top, width, height; none when it has no area.
std::optional<std::vector<int64_t>> RectOf(const JsonValue& component) {
  const auto& items = component["rect"].Items();
  if (items.size() != 4) return std::nullopt;
  return std::vector<int64_t>{items[0].AsInt(), items[1].AsInt(), items[2].AsInt(), items[3].AsInt()};
}

// The marker is shown with its centre on the frame's.
bool MarkerOn(const std::optional<JsonValue>& dump, const std::string& frame) {
  const std::optional<JsonValue> marker = ComponentIn(dump, "searchmarker");
  const std::optional<JsonValue> target = ComponentIn(dump, frame);
  if (!marker || !target || !(*marker)["shown"].AsBool()) return false;
  const auto a = RectOf(*marker);
  const auto b = RectOf(*target);
  return a && b && (*a)[0] + (*a)[2] / 2 == (*b)[0] + (*b)[2] / 2 &&
         (*a)[1] + (*a)[3] / 2 == (*b)[1] + (*b)[3] / 2;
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
  const EnteredRequests chat = run.RequestsAfterEntry({{204}});
  for (const testpeer::JournalEntry& entry : chat.requests) {
    // A double click the driver presses again may reach the program twice.
    if (said.empty() || said.back() != entry.bodyHex) said.push_back(entry.bodyHex);
  }
  EXPECT_TRUE(chat.entered);
  EXPECT_EQ(said,
            (std::vector<std::string>{ChatRequestHex("/tournament"), ChatRequestHex("/tournament 4 0 4 1"),
                                      ChatRequestHex("/tournament 3"), ChatRequestHex("/whois Dave4"),
                                      ChatRequestHex("/whois Gus7")}));

  // The list: the own row first; the search selects "Dave4". The dump shows the rows without markup.
  const std::optional<JsonValue> grid = GridIn(run.Dump("tour_list"));
  ASSERT_TRUE(grid);
  const JsonValue& items = (*grid)["widget"]["items"];
  ASSERT_EQ(items.Items().size(), 8u);
  EXPECT_EQ(items.Items()[0]["text"].AsString().rfind("Alpha1", 0), 0u);
  const std::optional<JsonValue> searched = GridIn(run.Dump("tour_search"));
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
  // The first round's title and dates lie on its header's blue: no white glyph pixel beside or below it
  // within the header's border.
  const std::optional<ScreenshotPixels> shot = ScreenshotPixels::Load(run.Artifacts() + "/tour_bracket.png");
  ASSERT_TRUE(shot);
  const std::optional<ScreenshotPixels::Box> blue = shot->BoundsOf({0x22, 0x44, 0x88}, {0, 40, 250, 140});
  ASSERT_TRUE(blue);
  const auto white = [](const ScreenshotPixels::Rgb& p) { return p[0] >= 220 && p[1] >= 220 && p[2] >= 220; };
  const ScreenshotPixels::Box header{blue->left - 12, blue->top - 4, blue->right + 12, blue->bottom + 10};
  EXPECT_GT(shot->Count(*blue, white), 10);
  EXPECT_EQ(shot->Count(header, white) - shot->Count(*blue, white), 0);
  EXPECT_TRUE(MarkerOn(run.Dump("tour_next"), "match1_0"));

  // The match panel is opaque: its side margins, where it has no text of its own, are its colour alone,
  // with nothing of the bracket behind them.
  const std::optional<ScreenshotPixels> panel =
      ScreenshotPixels::Load(run.Artifacts() + "/tour_match_panel.png");
  ASSERT_TRUE(panel);
  const ScreenshotPixels::Rgb panelColour{0x20, 0x28, 0x38};
  const std::optional<ScreenshotPixels::Box> box =
      panel->BoundsOf(panelColour, {panel->Width() / 2 - 300, panel->Height() / 2 - 170,
                                    panel->Width() / 2 + 300, panel->Height() / 2 + 170});
  ASSERT_TRUE(box);
  EXPECT_EQ(box->right - box->left, 560);
  EXPECT_EQ(box->bottom - box->top, 300);
  const auto other = [&](const ScreenshotPixels::Rgb& p) { return p != panelColour; };
  for (const ScreenshotPixels::Box& margin :
       {ScreenshotPixels::Box{box->left, box->top, box->left + 16, box->bottom},
        ScreenshotPixels::Box{box->right - 16, box->top, box->right, box->bottom}})
    EXPECT_EQ(panel->Count(margin, other), 0) << margin.left;

  // The wheel: the first frame moved down by the turns the clamp let through, every frame inside the view.
  const std::optional<JsonValue> before = ComponentIn(run.Dump("tour_before_wheel"), "match0_0");
  const std::optional<JsonValue> wheeled = run.Dump("tour_wheel");
  const std::optional<JsonValue> after = ComponentIn(wheeled, "match0_0");
  ASSERT_TRUE(before && after);
  const auto from = RectOf(*before);
  const auto to = RectOf(*after);
  ASSERT_TRUE(from && to);
  const int64_t moved = (*to)[1] - (*from)[1];
  // Down by three turns less what the clamp held of the turn up.
  EXPECT_LE(moved, 3 * 68);
  EXPECT_GE(moved, 2 * 68);
  int32_t frames = 0;
  const auto& window = (*wheeled)["window"].Items();
  ASSERT_EQ(window.size(), 2u);
  const int64_t windowWidth = window[0].AsInt();
  const int64_t windowHeight = window[1].AsInt();
  VisitScreen(wheeled, [&](const JsonValue& component) {
    const std::string name = component["name"].AsString();
    if (name.size() < 6 || name.rfind("match", 0) != 0 || name[5] < '0' || name[5] > '9') return;
    ++frames;
    const auto rect = RectOf(component);
    ASSERT_TRUE(rect) << name;
    // The view in window pixels: 10 from the left, 125 from the top, 35 from the right, 65 from the bottom.
    EXPECT_GE((*rect)[0], 10) << name;
    EXPECT_GE((*rect)[1], 125) << name;
    EXPECT_LE((*rect)[0] + (*rect)[2], windowWidth - 35) << name;
    EXPECT_LE((*rect)[1] + (*rect)[3], windowHeight - 65) << name;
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
