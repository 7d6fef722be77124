/*
 * Drives the tournament screen with scripted mouse, wheel and key frames and with direct calls,
 * then checks its widgets, the chat lines it says and the view it saves. A test first fills the
 * shared tournament and then opens the screen; after a later change it calls SetTournament to
 * rebuild the widgets. The page, the tree position and the list position outlive a screen in
 * static state, so both fixtures reset them before and after each test. The last test draws the
 * bracket through the graphics fixture and counts pixels.
 */
#include "client/social/tournament/TournamentScreen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "client/app/ClientScreenPort.h"
#include "client/net/GameClient.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Vector3f.h"
#include "engine/core/window/KeyCodes.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/component/GUIEventNames.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/widget/GUIEditBox.h"
#include "engine/gui/widget/GUIGrid.h"
#include "engine/gui/widget/GUIGridItem.h"
#include "engine/gui/widget/GUIScrollBar.h"
#include "engine/scene/ReferenceSize.h"
#include "game/model/Player.h"
#include "game/model/Tournament.h"
#include "tests/client/social/tournament/TourScreenFixture.h"
#include "tests/client/social/tournament/TournamentTestData.h"
#include "tests/support/Display.h"
#include "tests/support/gui/GuiGlFixture.h"

namespace qlx::test::tournament_screen_test {
namespace {

// The tournament screen on its real layout in a 1280 × 1024 window; the signed-in player is "Owner1".
class TournamentScreenFixture : public TourScreenFixture {
 protected:
  // Static state is cleared before the base class sets anything up, so no page or position left by
  // an earlier test reaches the first screen.
  void SetUp() override {
    qlx::TournamentScreen::ResetStateForTest();
    TourScreenFixture::SetUp();
    ReferenceSize::Set(1280.0f, 1024.0f);
  }
  // The reset follows the base tear-down because a screen writes its list position to the static
  // state when it is destroyed; reset earlier, that write could leak into the next test.
  void TearDown() override {
    TourScreenFixture::TearDown();
    qlx::TournamentScreen::ResetStateForTest();
    ReferenceSize::ResetForTest();
  }

  // Eight competitors; round 0 decided, round 1 Alpha1–Dave4 (slot 2) and Carol3–Erin5 open.
  void UseEightCompetitors(uint16_t state = 0x0003) {
    *tournament =
        MakeTestTournament({"Alpha1", "Bravo2", "Carol3", "Dave4", "Erin5", "Frank6", "Gus7", "Hal8"},
                           {{{{0, 4}, {7, 1}}, {{3, 4}, {6, 1}}, {{2, 4}, {5, 1}}, {{4, 4}, {1, 1}}},
                            {{{0, 0}, {3, 0}, 2}, {{2, 0}, {4, 0}}}},
                           state);
    // Neither place points at a competitor, so list order and texts depend on the matches alone.
    tournament->settings.prizeStuff = {-1, -1};
  }
  // Overwrites the whole flags value, so any other flag set before is lost.
  void MakeModerator(bool on) { player->flags = on ? 0x80 : 0; }

  // The screen builds its widgets from the tournament as it is now, so fill the tournament and set
  // the moderator flag first.
  IntrusivePtr<qlx::TournamentScreen> OpenScreen() { return PushScreen<qlx::TournamentScreen>(); }

  // The frame of the tag's match, found by its driver name.
  static IntrusivePtr<GUIComponent> MatchFrame(const IntrusivePtr<qlx::TournamentScreen>& screen,
                                               int32_t round, int32_t match) {
    // Names are built from indices counted from 0: round 1, match 0 is "match1_0".
    return Find(screen, "match" + std::to_string(round) + "_" + std::to_string(match));
  }
  static bool Shown(const IntrusivePtr<qlx::TournamentScreen>& screen, const std::string& name) {
    // A component that does not exist counts as not shown, so a false result does not prove that
    // it is there but hidden.
    const IntrusivePtr<GUIComponent> found = Find(screen, name);
    return found && found->IsVisible();
  }
};

using TournamentScreen = TournamentScreenFixture;

TEST_F(TournamentScreen, ARebuildClosesTheMatchPanelAndEnablesTheTree) {
  UseEightCompetitors();
  MakeModerator(true);
  const auto screen = OpenScreen();
  ASSERT_TRUE(screen->IsLoaded());
  screen->SelectPage(1);
  // A double click on the frame's left strip.
  const Vector3f frame = MatchFrame(screen, 1, 0)->GetWorldPosition();
  // The frame's box reaches 110 to the left of its position, so 100 to the left is still inside,
  // close to the edge.
  const auto x = static_cast<int32_t>(frame.x) - 100;
  const auto y = static_cast<int32_t>(frame.y);
  // Two presses at the same point, each followed by a frame with the button up, make the double
  // click. The first frame only brings the pointer there.
  script->Run({Frame(x, y), Frame(x, y, true), Frame(x, y), Frame(x, y, true), Frame(x, y)});
  ASSERT_TRUE(Shown(screen, "matchpanel"));
  // While the panel is open the tree is both disabled and hidden; the rebuild at the end has to
  // undo both.
  EXPECT_FALSE(screen->GetTreeRoot()->IsEnabled());
  EXPECT_FALSE(screen->GetTreeRoot()->IsVisible());
  // The panel keeps the bracket still: a wheel turn leaves the tree where it is.
  const Vector3f still = screen->GetTreeRoot()->GetPosition();
  script->Run(Frame(x, y).Wheel(-1));
  EXPECT_EQ(screen->GetTreeRoot()->GetPosition().y, still.y);
  EXPECT_EQ(WideToUtf8(Find(screen, "m1")->GetCaption()), "Alpha1");
  EXPECT_EQ(WideToUtf8(Find(screen, "m2")->GetCaption()), "Dave4");
  // Both codes are still 0, so there is no result to apply yet.
  EXPECT_FALSE(Find(screen, "match_applybtn")->IsEnabled());

  // The names hold the side and the code: m1state4 gives Alpha1 code 4, and m2state1 gives Dave4
  // code 1. These become the "4 1" at the end of the command.
  Find(screen, "m1state4/switch")->FireClick(true);
  Find(screen, "m2state1/switch")->FireClick(true);
  // A chosen switch shows the check mark over its box, while another switch of the same side stays
  // empty.
  EXPECT_EQ(WideToUtf8(Find(screen, "m1state4/switch")->GetCaption()), "#{checkbox}#{<-32}#{btn_ok}");
  EXPECT_EQ(WideToUtf8(Find(screen, "m1state1/switch")->GetCaption()), "#{checkbox}");
  ASSERT_TRUE(Find(screen, "match_applybtn")->IsEnabled());
  AdvanceTime(1000);
  // Only lines said after the mark are compared, so anything said while opening the screen does
  // not matter.
  const size_t mark = Mark();
  Find(screen, "match_applybtn")->FireClick(true);
  EXPECT_EQ(SaidSince(mark), (std::vector<SaidLine>{{"", u"/tournament 4 0 4 1"}}));
  // The panel waits for the server's answer.
  EXPECT_TRUE(Shown(screen, "matchpanel"));

  // Plays the part of the server's answer: the screen is rebuilt from the tournament, which closes
  // the panel and gives the tree back.
  screen->SetTournament();
  EXPECT_FALSE(Shown(screen, "matchpanel"));
  EXPECT_TRUE(screen->GetTreeRoot()->IsEnabled());
  EXPECT_TRUE(screen->GetTreeRoot()->IsVisible());
}

// The same strip opens the result panel for a moderator. Without the flag the double click asks
// for a player's card instead and leaves the tree enabled.
TEST_F(TournamentScreen, TheLeftStripOfALastRoundFrameAsksForTheCardOfANonModerator) {
  UseEightCompetitors();
  MakeModerator(false);
  const auto screen = OpenScreen();
  screen->SelectPage(1);
  const IntrusivePtr<GUIComponent> frame = MatchFrame(screen, 1, 0);
  ASSERT_TRUE(frame);
  const Vector3f at = frame->GetWorldPosition();
  AdvanceTime(1000);
  const size_t mark = Mark();
  // Calls the handler directly, with no mouse script. The point lies 10 below the frame's middle,
  // in the half of the second side, so the card asked for is that of Dave4 and not Alpha1.
  qlx::TournamentScreen::OnMatchDoubleClick(frame, static_cast<int32_t>(at.x) - 100,
                                            static_cast<int32_t>(at.y) + 10);
  EXPECT_FALSE(Shown(screen, "matchpanel"));
  EXPECT_TRUE(screen->GetTreeRoot()->IsEnabled());
  EXPECT_EQ(SaidSince(mark), (std::vector<SaidLine>{{"", u"/whois Dave4"}}));
}

TEST_F(TournamentScreen, DraggingAsksForTheDragCursorUntilTheRelease) {
  UseEightCompetitors();
  const auto screen = OpenScreen();
  screen->SelectPage(1);
  const Vector3f before = screen->GetTreeRoot()->GetPosition();
  // The drag starts with the press itself, before the pointer has moved.
  script->Run({Frame(0, 0), Frame(0, 0, true)});
  EXPECT_TRUE(screen->IsDragging());
  EXPECT_EQ(screen->GetRequestedCursor(), 2);
  // The tree lies on the view's left edge: a move to the right is taken, one to the left is clamped.
  script->Run(Frame(40, -10, true));
  EXPECT_EQ(screen->GetRequestedCursor(), 2);
  EXPECT_FLOAT_EQ(screen->GetTreeRoot()->GetPosition().x, before.x + 40.0f);
  // The pointer goes from 40 to -40, which would carry the tree 40 to the left of its start. The
  // view's edge holds it at the start position.
  script->Run(Frame(-40, -10, true));
  EXPECT_FLOAT_EQ(screen->GetTreeRoot()->GetPosition().x, before.x);
  script->Run(Frame(-40, -10));
  EXPECT_FALSE(screen->IsDragging());
  EXPECT_EQ(screen->GetRequestedCursor(), 0);
  // A press outside the view and the header row does not drag.
  script->Run({Frame(0, -472), Frame(0, -472, true), Frame(60, -472, true), Frame(60, -472)});
  EXPECT_FALSE(screen->IsDragging());
  EXPECT_FLOAT_EQ(screen->GetTreeRoot()->GetPosition().x, before.x);
}

TEST_F(TournamentScreen, TheBracketStartsOnTheViewsEdgesAndTheNextScreenKeepsItsPlace) {
  UseEightCompetitors();
  auto screen = OpenScreen();
  // Shown first from the list page: the tree's place there was (0, 0), so a narrow tree goes to the top
  // left corner of the view.
  screen->SelectPage(1);
  const BracketGeometry& geometry = screen->GetGeometry();
  // Positive slack on both axes means the tree is smaller than the view, which the corner position
  // and the hidden scroll bar below rely on.
  ASSERT_GT(geometry.Slack().x, 0.0f);
  ASSERT_GT(geometry.Slack().y, 0.0f);
  Vector3f at = screen->GetTreeRoot()->GetPosition();
  // treeMin is the tree's own upper left bound, so the position plus treeMin gives the corner as
  // it lies in the view.
  EXPECT_FLOAT_EQ(at.x + geometry.treeMin.x, geometry.viewMin.x);
  EXPECT_FLOAT_EQ(at.y + geometry.treeMin.y, geometry.viewMin.y);
  EXPECT_FALSE(screen->GetScrollBar()->IsVisible());
  // Two rounds: headers, frames and no place boxes.
  EXPECT_TRUE(Find(screen, "roundhead1"));
  EXPECT_TRUE(MatchFrame(screen, 0, 3));
  EXPECT_FALSE(Find(screen, "place1"));

  // A wheel turn down by one step, then the wheel far up is held by the view's top.
  script->Run({Frame(0, 0).Wheel(1), Frame(0, 0)});
  EXPECT_FLOAT_EQ(screen->GetTreeRoot()->GetPosition().y, at.y + 68.0f);
  // Three steps back would go 3 * 68 = 204 up from a place only 68 below the top, so the tree
  // stops at its first position.
  script->Run({Frame(0, 0).Wheel(-3), Frame(0, 0)});
  EXPECT_FLOAT_EQ(screen->GetTreeRoot()->GetPosition().y, at.y);
  script->Run({Frame(0, 0).Wheel(2), Frame(0, 0)});
  // The new place is read back because the next screen has to restore this one, which differs from
  // the default corner.
  at = screen->GetTreeRoot()->GetPosition();
  // The saved place holds whole numbers, so the comparison with the next screen needs a tree
  // position without a fraction.
  EXPECT_EQ(qlx::TournamentScreen::GetSavedTreePosition(),
            Vector2i(static_cast<int32_t>(at.x), static_cast<int32_t>(at.y)));
  screen->Close(nullptr);
  // The test's own reference has to go as well, or the closed screen would stay alive.
  screen = nullptr;
  RunUntilGone(qlx::TournamentScreen::kName);

  const auto again = OpenScreen();
  // The page comes back without a call to SelectPage, as it is static and not part of a screen.
  EXPECT_EQ(qlx::TournamentScreen::GetPage(), 1);
  EXPECT_FLOAT_EQ(again->GetTreeRoot()->GetPosition().x, at.x);
  EXPECT_FLOAT_EQ(again->GetTreeRoot()->GetPosition().y, at.y);
}

TEST_F(TournamentScreen, SearchAndFindNextMoveTheMarkerFromRoundToRound) {
  UseEightCompetitors();
  const auto screen = OpenScreen();
  const auto box = DynamicPointerCast<GUIEditBox>(screen->FindBaseObject("searcheditbox", nullptr));
  ASSERT_TRUE(box);
  // Setting the text starts the search. Alpha1 and Dave4 head the list because their open match
  // has a slot, which puts Dave4 on row 1, while his competitor index is 3.
  box->SetText(u"da");
  EXPECT_EQ(screen->GetGrid()->GetSelectedIndex(), 1);
  EXPECT_EQ(screen->GetFoundCompetitor(), 3);
  screen->SelectPage(1);
  ASSERT_TRUE(screen->GetMarker());
  ASSERT_TRUE(screen->GetMarker()->IsVisible());
  const auto markerAt = [&] { return screen->GetMarker()->GetPosition(); };
  // Dave4 plays match 1 of round 0 and match 0 of round 1. Showing the bracket puts the marker on
  // the earlier one.
  EXPECT_FLOAT_EQ(markerAt().x, MatchFrame(screen, 0, 1)->GetPosition().x);
  EXPECT_FLOAT_EQ(markerAt().y, MatchFrame(screen, 0, 1)->GetPosition().y);
  screen->FindNext();
  EXPECT_FLOAT_EQ(markerAt().x, MatchFrame(screen, 1, 0)->GetPosition().x);
  EXPECT_FLOAT_EQ(markerAt().y, MatchFrame(screen, 1, 0)->GetPosition().y);
  // There is no round after round 1, so the search wraps to round 0.
  screen->FindNext();
  EXPECT_FLOAT_EQ(markerAt().x, MatchFrame(screen, 0, 1)->GetPosition().x);
  // An empty text clears the result, so the marker has no competitor to follow and is hidden.
  screen->Search("");
  EXPECT_FALSE(screen->GetMarker()->IsVisible());
  EXPECT_EQ(screen->GetFoundCompetitor(), -1);
}

TEST_F(TournamentScreen, TheDestructorKeepsTheListPositionForTheNextScreen) {
  std::vector<std::string> names;
  // Numbers from 100 to 179 all have three digits, so sorting by nick gives the same order as
  // counting and row 70 is Player170.
  for (int32_t i = 0; i < 80; ++i) names.push_back("Player" + std::to_string(100 + i));
  *tournament = Tournament();
  tournament->settings.state = 0x0001;
  for (const std::string& name : names) {
    auto competitor = MakeIntrusive<Competitor>();
    competitor->tag->nick = name;
    tournament->competitors.push_back(competitor);
  }
  auto screen = OpenScreen();
  ASSERT_EQ(screen->GetGrid()->GetItemCount(), 80);
  screen->GetGrid()->ScrollTo(70);
  screen->GetGrid()->Select(70);
  // The offset is read back after both calls and not taken as 70, because the grid may limit how
  // far it scrolls.
  const int32_t offset = screen->GetGrid()->GetScrollOffset();
  ASSERT_GT(offset, 0);
  screen->Close(nullptr);
  // The list position is saved by the destructor, so the last reference held here must be dropped
  // before the saved values are read.
  screen = nullptr;
  RunUntilGone(qlx::TournamentScreen::kName);
  script->Idle(2);
  EXPECT_EQ(qlx::TournamentScreen::GetSavedSelectedRow(), 70);
  EXPECT_EQ(qlx::TournamentScreen::GetSavedScrollOffset(), offset);

  const auto again = OpenScreen();
  EXPECT_EQ(again->GetGrid()->GetSelectedIndex(), 70);
  EXPECT_EQ(again->GetGrid()->GetScrollOffset(), offset);
}

TEST_F(TournamentScreen, AMissingLayoutClosesAtTheFirstUpdate) {
  auto broken = MakeIntrusive<qlx::TournamentScreen>("/-gui/no-such-tournament.xml");
  // A failed load still leaves a usable object. It is pushed like any other screen and closes
  // itself at its first update.
  EXPECT_FALSE(broken->IsLoaded());
  GUIManager::Instance().PushScreen(broken, 0, true);
  broken = nullptr;
  RunUntilGone(qlx::TournamentScreen::kName);
  EXPECT_FALSE(Open(qlx::TournamentScreen::kName));
  // Exactly one warning: the screen must not go on reporting the missing layout frame after frame.
  EXPECT_EQ(WarningsWith("TournamentScreen::Update: no layout"), 1);
}

TEST_F(TournamentScreen, ShowingTheTournamentTwiceKeepsOneScreen) {
  UseEightCompetitors();
  ClientScreenPort port;
  port.ShowTournamentScreen();
  // The idle run lets the first screen get into the manager's list before the second request
  // arrives.
  script->Idle();
  port.ShowTournamentScreen();
  script->Idle();
  int32_t count = 0;
  for (const IntrusivePtr<Screen>& open : GUIManager::Instance().GetScreenList())
    count += open && open->GetName() == qlx::TournamentScreen::kName ? 1 : 0;
  EXPECT_EQ(count, 1);
}

TEST_F(TournamentScreen, ABracketTabHiddenByTheStateKeepsTheListPage) {
  UseEightCompetitors(0x0001);
  // Renamed before the screen opens so that the list is built with the signed-in player's nick on
  // competitor 7.
  tournament->competitors[7]->tag->nick = "Owner1";
  const auto screen = OpenScreen();
  // The own row in the own colour.
  bool own = false;
  for (int32_t i = 0; i < screen->GetGrid()->GetItemCount(); ++i) {
    const IntrusivePtr<GUIGridItem> item = screen->GetGrid()->GetItem(i);
    // An item's value is the competitor's index, not its row, so the row is found wherever sorting
    // has put it.
    if (item->GetValue() != 7) continue;
    own = true;
    const std::string text = WideToUtf8(item->GetText());
    // rfind with start 0 can match only at the beginning, so this tests for a prefix: the colour
    // mark must come before everything else in the row.
    EXPECT_EQ(text.rfind("#{!0xFFFFFF00}", 0), 0u) << text;
    EXPECT_NE(text.find("Owner1"), std::string::npos) << text;
  }
  // Without this check the test would pass even if no row belonged to competitor 7.
  EXPECT_TRUE(own);
  EXPECT_FALSE(Shown(screen, "tab2"));
  EXPECT_TRUE(Shown(screen, "page1"));
  // The second frame releases the keys, so that the next Ctrl+Tab counts as a new press.
  script->Run({Frame(0, 0).Hold({kKeyLeftControl, kKeyTab}), Frame(0, 0)});
  EXPECT_EQ(qlx::TournamentScreen::GetPage(), 0);
  EXPECT_TRUE(Shown(screen, "page1"));
  // With the bracket: Ctrl+Tab goes to the bracket and back.
  tournament->settings.state = 0x0003;
  // The open screen was built while the tab was hidden; this call makes it take in the new state.
  screen->SetTournament();
  script->Run({Frame(0, 0).Hold({kKeyLeftControl, kKeyTab}), Frame(0, 0)});
  EXPECT_EQ(qlx::TournamentScreen::GetPage(), 1);
  EXPECT_TRUE(Shown(screen, "page2"));
}

TEST_F(TournamentScreen, HostileRecordsGiveDefinedRowsAndFrames) {
  // 300 competitors without nicks (as a record without tags), indices outside the list, places outside,
  // an empty round and a time slot of 9.
  *tournament = Tournament();
  tournament->settings.state = 0x0003;
  tournament->settings.roundHours = 24;
  tournament->settings.prizeStuff = {990, -3};
  for (int32_t i = 0; i < 300; ++i) tournament->competitors.push_back(MakeIntrusive<Competitor>());
  // Round 0 starts with a match whose two sides both lie outside the list. It still gets a frame,
  // and an empty round may not disturb the frames after it.
  tournament->rounds.push_back({MakeTestMatch({{500, 4}, {-7, 1}}), MakeTestMatch({{0, 0}, {1, 0}, 9})});
  tournament->rounds.push_back({});
  tournament->rounds.push_back({MakeTestMatch({{2, 0}, {500, 0}})});
  MakeModerator(true);
  const auto screen = OpenScreen();
  EXPECT_EQ(screen->GetGrid()->GetItemCount(), 300);
  screen->SelectPage(1);
  EXPECT_TRUE(MatchFrame(screen, 0, 0));
  EXPECT_TRUE(MatchFrame(screen, 0, 1));
  EXPECT_TRUE(MatchFrame(screen, 2, 0));
  EXPECT_TRUE(Find(screen, "roundhead1"));
  EXPECT_FALSE(Find(screen, "place1"));
  EXPECT_FALSE(Find(screen, "place2"));
  // The panel opens on the lone competitor's match but has nothing to apply.
  screen->SelectMatch(0);
  AdvanceTime(1000);
  const size_t mark = Mark();
  Find(screen, "match_applybtn")->FireClick(true);
  // Neither side of this match exists, so there is no nick to ask for.
  qlx::TournamentScreen::OnMatchDoubleClick(MatchFrame(screen, 0, 0), 0, 10);
  Find(screen, "tab1")->FireClick(true);
  screen->GetGrid()->Select(0);
  qlx::TournamentScreen::OnListDoubleClick(screen->GetGrid(), 0);
  // Covers every action since the mark: applying without a second side, the empty match and the
  // double click on a row without a nick must all stay silent.
  EXPECT_EQ(SaidSince(mark), (std::vector<SaidLine>{}));
}

// The bracket drawn on the real scene graph: round 0 holds four decided matches, round 1 two open ones.
class TournamentScreenGl : public GuiGlFixture {
 protected:
  // The tournament is handed to GameClient here because the test creates its screen without
  // passing one.
  void SetUp() override {
    QLX_REQUIRE_DISPLAY();
    qlx::TournamentScreen::ResetStateForTest();
    // A fatal failure inside StartGui would only leave that function; the macro makes SetUp return
    // as well.
    ASSERT_NO_FATAL_FAILURE(StartGui());
    tournament = MakeIntrusive<Tournament>(
        MakeTestTournament({"Alpha1", "Bravo2", "Carol3", "Dave4", "Erin5", "Frank6", "Gus7", "Hal8"},
                           {{{{0, 4}, {7, 1}}, {{3, 4}, {6, 1}}, {{2, 4}, {5, 1}}, {{4, 4}, {1, 1}}},
                            {{{0, 0}, {3, 0}, 2}, {{2, 0}, {4, 0}}}}));
    tournament->settings.prizeStuff = {-1, -1};
    GameClient::Instance().SetTournament(tournament);
  }
  // Screens go first, while the tournament and the GUI still exist. The static state is reset
  // last, after any destroyed screen has saved its list position.
  void TearDown() override {
    PopScreens();
    GameClient::Instance().SetTournament(nullptr);
    StopGui();
    qlx::TournamentScreen::ResetStateForTest();
  }

  // Kept by the fixture as well as handed to GameClient, so a test can reach the same object.
  IntrusivePtr<Tournament> tournament;
};

TEST_F(TournamentScreenGl, PlayerTilesLieInsideTheirMatchFrames) {
  // The pixel colour counted below as belonging to a player tile.
  constexpr uint32_t kTile = 0x26303Au;
  auto screen = MakeIntrusive<qlx::TournamentScreen>();
  ASSERT_TRUE(screen->IsLoaded());
  GUIManager::Instance().PushScreen(screen, 0, true);
  screen->SelectPage(1);
  // Pixels can be counted only once the bracket page has been selected and drawn.
  Draw("bracket_tiles");
  // A frame's box runs from 110 left to 110 right of its place; the two tiles lie in the 52 rows around it.
  // The 18 columns on either side of the box belong to no frame.
  for (const char* name : {"match0_0", "match0_1", "match0_2", "match0_3", "match1_0", "match1_1"}) {
    SCOPED_TRACE(name);
    const IntrusivePtr<GUIComponent> frame = screen->GetRoot()->FindComponent(name, true);
    ASSERT_TRUE(frame);
    const Vector3f at = frame->GetWorldPosition();
    const auto x = static_cast<int32_t>(at.x);
    const auto y = static_cast<int32_t>(at.y);
    // The area holds 220 * 52 = 11440 pixels. The limit of about a quarter leaves room for text
    // and borders drawn over the tiles.
    EXPECT_GT(Count(x - 110, y - 26, 220, 52, kTile), 3000);
    // Covers the columns from x - 129 to x - 112. Column x - 111, right beside the box, is left
    // out, as is x + 110 on the other side.
    EXPECT_EQ(Count(x - 129, y - 26, 18, 52, kTile), 0);
    EXPECT_EQ(Count(x + 111, y - 26, 18, 52, kTile), 0);
  }
}

}  // namespace
}  // namespace qlx::test::tournament_screen_test
