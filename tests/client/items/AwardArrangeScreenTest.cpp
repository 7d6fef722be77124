/*
 * Runs the award arranging screen through its handlers, scripted keys and mouse, and checks which
 * medals are placed, which are listed and what is sent. A medal with an order of 0 or more lies in
 * the holder, one with a negative order in the list grid. The screen edits a copy of the clan's
 * list; apply writes it back and sends message 130, while cancel drops it. The fixture supplies
 * the icons, a fake for the clan screen and an observer that records outgoing messages.
 */
#include "client/items/AwardArrangeScreen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "client/net/DataGram.h"
#include "client/net/OutgoingObserver.h"
#include "engine/core/files/MemoryFile.h"
#include "engine/core/window/KeyCodes.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/widget/GUIGrid.h"
#include "engine/gui/widget/GUIGridItem.h"
#include "engine/gui/widget/GUIScrollBar.h"
#include "engine/scene/registry/Icon.h"
#include "engine/scene/registry/IconManager.h"
#include "game/model/ClanMedal.h"
#include "game/model/ClanMedalList.h"
#include "tests/client/net/FakeScreens.h"
#include "tests/engine/gui/PopupFixture.h"
#include "tests/engine/gui/TestScreen.h"

namespace qlx::test::award_arrange_screen_test {
namespace {

constexpr int32_t kClan = 45;
constexpr int32_t kTall = 601;    // an icon of 40 x 60
constexpr int32_t kNoIcon = 999;  // a prototype without icon
constexpr int32_t kHuge = 602;    // an icon of 40 x 200

// The body of every 130 the game client was handed, as hex.
class ArrangeRequests : public OutgoingObserver {
 public:
  void OnSend(Server server, const DataGram& message) override {
    // Traffic to other servers and other messages are left out, so an empty list of bodies means
    // that no arrangement was sent.
    if (server != Server::kGame || message.id != 130) return;
    std::string hex;
    for (int32_t i = 0; i < message.BodySize(); ++i) {
      // Two hex digits, a space and the terminating zero.
      char byte[4];
      std::snprintf(byte, sizeof byte, "%02X ", message.body->GetData()[i]);
      hex += byte;
    }
    // Removes the last space so that expected texts can end on a digit. An empty body has nothing
    // to remove but is still recorded.
    if (!hex.empty()) hex.pop_back();
    bodies.push_back(hex);
  }
  std::vector<std::string> bodies;
};

// One medal of a test list; a negative order means that it is not placed.
struct MedalSpec {
  int32_t id;
  int32_t proto;
  int16_t order;
  int64_t date = 0;
};

class AwardArrangeScreenTest : public PopupFixture {
 protected:
  void SetUp() override {
    PopupFixture::SetUp();
    screens = FakeScreens::Install();
    // The shown clan supplies the id that is sent on apply, so it must be set before a screen is
    // opened.
    screens->shownClanId = kClan;
    requests = std::make_shared<ArrangeRequests>();
    OutgoingObserver::Set(requests);
    AddIcon(kTall, 40, 60);
    AddIcon(kHuge, 40, 200);
  }
  void TearDown() override {
    // The observer is global and would otherwise go on recording after this test.
    OutgoingObserver::Set(nullptr);
    PopupFixture::TearDown();
  }

  // The screen looks up an icon by "clanaward" and the prototype id. The mesh size given here is
  // the one the rows are laid out with.
  static void AddIcon(int32_t proto, int32_t width, int32_t height) {
    IconManager::Instance().AddIcon(MakeIntrusive<Icon>(TestScreen::ParseLayout(
        "<icon name=\"clanaward" + std::to_string(proto) + "\"><node><mesh width=\"" + std::to_string(width) +
        "\" height=\"" + std::to_string(height) + "\"/></node></icon>")));
  }
  static IntrusivePtr<ClanMedalList> List(const std::vector<MedalSpec>& specs) {
    auto list = MakeIntrusive<ClanMedalList>();
    for (const MedalSpec& spec : specs)
      list->medals.push_back(MakeIntrusive<ClanMedal>(spec.id, 0, spec.date, spec.order));
    // Prototypes are filled in by index, not by id, so lists with duplicate ids come out as
    // specified.
    for (size_t i = 0; i < specs.size(); ++i) list->medals[i]->protoId = specs[i].proto;
    return list;
  }

  IntrusivePtr<AwardArrangeScreen> Open(const IntrusivePtr<ClanMedalList>& list) {
    // Keeps the list that was handed in, so that a test can tell the clan's own orders from the
    // edited ones.
    clanList = list;
    auto screen = MakeIntrusive<AwardArrangeScreen>(list);
    GUIManager::Instance().PushScreen(screen, 0, true);
    script->Idle();
    return screen;
  }
  static std::vector<int64_t> PlacedIds(const AwardArrangeScreen& screen) {
    std::vector<int64_t> ids;
    // A placed component carries its medal's id as its tag.
    for (const auto& component : screen.GetPlacedComponents()) ids.push_back(component->GetTag());
    return ids;
  }
  static std::vector<float> PlacedY(const AwardArrangeScreen& screen) {
    std::vector<float> ys;
    for (const auto& component : screen.GetPlacedComponents()) ys.push_back(component->GetPosition().y);
    return ys;
  }
  static std::vector<int64_t> ListIds(const AwardArrangeScreen& screen) {
    std::vector<int64_t> ids;
    const IntrusivePtr<GUIGrid>& grid = screen.GetListGrid();
    // Without a medal list the screen has no grid, and the result is then empty.
    for (int32_t i = 0; grid && i < grid->GetItemCount(); ++i) ids.push_back(grid->GetItem(i)->GetValue());
    return ids;
  }
  static int16_t OrderOf(const AwardArrangeScreen& screen, int32_t id) {
    const IntrusivePtr<ClanMedal> medal = screen.GetEditedList()->FindById(id);
    // The lowest 16-bit value stands for an id that is not in the list.
    return medal ? medal->order : int16_t{-32768};
  }
  // Null if the medal is not placed; with duplicate ids the first one is returned.
  static IntrusivePtr<GUIComponent> Placed(const AwardArrangeScreen& screen, int64_t id) {
    for (const auto& component : screen.GetPlacedComponents())
      if (component->GetTag() == id) return component;
    return nullptr;
  }
  // The key is down for one frame and up in the next, so that each call is one stroke. The cursor
  // stays outside every component meanwhile.
  void Press(int32_t key) { script->Run({Frame(-1000, -1000).Hold({key}), Frame(-1000, -1000)}); }
  void Select(const AwardArrangeScreen& screen, int64_t id) {
    // A right click on a placed award selects it. The medal must be placed, since its component is
    // what the handler is given.
    AwardArrangeScreen::OnPlacedAwardRightClick(Placed(screen, id), 0, 0);
  }
  // The holder's centre in screen-centred pixels.
  static Vector2i HolderCentre(const AwardArrangeScreen& screen) {
    const Vector3f at = screen.GetComponent("awardholder")->GetWorldPosition();
    return Vector2i(static_cast<int32_t>(at.x), static_cast<int32_t>(at.y));
  }
  // The left button, held since a press outside every component, goes up over the point.
  void ReleaseLeftAt(int32_t x, int32_t y) {
    // Drags begun by calling a handler leave the scripted button up, so it is first pressed far
    // outside, then moved while held, and released over the point.
    script->Run({Frame(-1000, -1000, true), Frame(x, y, true), Frame(x, y)});
  }
  void RunUntilGone() {
    // Closing may take several frames. The limit of 100 ends the wait if the screen stays open,
    // and the test's own checks then fail.
    for (int32_t i = 0; i < 100 && GUIManager::Instance().FindScreen(AwardArrangeScreen::kName); ++i)
      script->Idle();
  }
  void Apply(const AwardArrangeScreen& screen) {
    screen.GetComponent("applybutton")->FireClick(true);
    RunUntilGone();
  }

  std::shared_ptr<FakeScreens> screens;
  std::shared_ptr<ArrangeRequests> requests;
  IntrusivePtr<ClanMedalList> clanList;
};

using AwardArrangeScreen = AwardArrangeScreenTest;

TEST_F(AwardArrangeScreen, GapsInTheOrdersStartRowsAndTheKeysOpenAndCloseThem) {
  // Orders 0 and 1 share a row, the gap before 3 starts a second one, and -1 goes to the list.
  const auto screen = Open(List({{11, kTall, 0}, {12, kTall, 1}, {13, kTall, 3}, {14, kTall, -1}}));
  ASSERT_TRUE(screen->IsLoaded());
  EXPECT_EQ(PlacedIds(*screen), (std::vector<int64_t>{11, 12, 13}));
  EXPECT_EQ(PlacedY(*screen), (std::vector<float>{30, 30, 90}));
  EXPECT_EQ(Placed(*screen, 11)->GetPosition().x, -20.0f);
  EXPECT_EQ(Placed(*screen, 12)->GetPosition().x, 20.0f);
  EXPECT_EQ(Placed(*screen, 13)->GetPosition().x, 0.0f);
  EXPECT_EQ(ListIds(*screen), (std::vector<int64_t>{14}));

  Select(*screen, 12);
  // Return opens a row in front of the selected medal by moving it and the ones after it up by
  // one: 1 becomes 2 and 3 becomes 4.
  Press(kKeyReturn);
  EXPECT_EQ((std::vector<int16_t>{OrderOf(*screen, 11), OrderOf(*screen, 12), OrderOf(*screen, 13)}),
            (std::vector<int16_t>{0, 2, 4}));
  EXPECT_EQ(PlacedY(*screen), (std::vector<float>{30, 90, 150}));

  Press(kKeyRight);
  EXPECT_EQ(screen->GetSelectionFrame()->GetTag(), 13);
  // Backspace closes the gap in front of the selected medal: 13 goes from 4 to 3 and joins the row
  // of 12.
  Press(kKeyBack);
  EXPECT_EQ((std::vector<int16_t>{OrderOf(*screen, 11), OrderOf(*screen, 12), OrderOf(*screen, 13)}),
            (std::vector<int16_t>{0, 2, 3}));
  EXPECT_EQ(PlacedY(*screen), (std::vector<float>{30, 90, 90}));
  // The clan's own list is untouched until apply.
  EXPECT_EQ(clanList->FindById(12)->order, 1);
}

TEST_F(AwardArrangeScreen, WideRowsWrapWithoutAGap) {
  std::vector<MedalSpec> specs;
  // The orders have no gaps, so just the width can break the row: 16 icons of 40 fill the 640
  // exactly and the 17th starts the next.
  for (int16_t i = 0; i < 17; ++i) specs.push_back({100 + i, kTall, i});
  const auto screen = Open(List(specs));
  const std::vector<float> ys = PlacedY(*screen);
  ASSERT_EQ(ys.size(), 17u);
  EXPECT_EQ(ys[15], 30.0f);
  EXPECT_EQ(ys[16], 90.0f);
}

TEST_F(AwardArrangeScreen, TallContentShowsTheScrollBar) {
  // Two rows of 60 make 120, well below the window's 320, so the bar exists but is hidden.
  const auto low = Open(List({{1, kTall, 0}, {2, kTall, 2}}));
  ASSERT_TRUE(low->GetScrollBar());
  EXPECT_FALSE(low->GetScrollBar()->IsVisible());
  GUIManager::Instance().PopAllScreens();
  script->Idle();
  // One row of 200 and three of 60 make 380, which leaves 60 to scroll.
  const auto high = Open(List({{1, kHuge, 0}, {2, kTall, 2}, {3, kTall, 4}, {4, kTall, 6}}));
  EXPECT_TRUE(high->GetScrollBar()->IsVisible());
  const float height = high->GetContentHeight();
  EXPECT_GT(height, 325.0f);
  EXPECT_EQ(high->GetScrollBar()->GetRange(), static_cast<int32_t>(height - 320.0f));
  EXPECT_FLOAT_EQ(high->GetScrollBar()->GetThumbRatio(), 320.0f / height);
  // The wheel over the holder scrolls the awards up and the bar follows; the content stays in the window.
  const Vector2i centre = HolderCentre(*high);
  const float top = high->GetListRoot()->GetPosition().y;
  // One notch moves the content by 50. The second frame has no wheel movement, which ends the
  // notch.
  script->Run({Frame(centre.x, centre.y).Wheel(-1), Frame(centre.x, centre.y)});
  EXPECT_FLOAT_EQ(high->GetListRoot()->GetPosition().y, top - 50.0f);
  EXPECT_EQ(high->GetScrollBar()->GetValue(), 50);
  // Far more notches than the content needs; the bar has to stop at the end of its range.
  for (int32_t i = 0; i < 20; ++i)
    script->Run({Frame(centre.x, centre.y).Wheel(-1), Frame(centre.x, centre.y)});
  EXPECT_EQ(high->GetScrollBar()->GetValue(), high->GetScrollBar()->GetRange());
}

TEST_F(AwardArrangeScreen, TheSelectionFrameFollowsTheArrowsAndDelete) {
  const auto screen = Open(List({{11, kTall, 0}, {12, kTall, 1}, {13, kTall, 2}}));
  const IntrusivePtr<GUIComponent> frame = screen->GetSelectionFrame();
  ASSERT_TRUE(frame);
  EXPECT_FALSE(frame->IsVisible());
  // The frame exists from the start but stays hidden until something is selected.
  Select(*screen, 11);
  EXPECT_TRUE(screen->GetSelectionFrame()->IsVisible());
  struct Step {
    int32_t key;
    int64_t selected;
  };
  // In this single row, right and down both go to the next award, left and up to the one before.
  // At either end the selection stays where it is and does not wrap round.
  const Step steps[] = {{kKeyRight, 12}, {kKeyDown, 13}, {kKeyDown, 13},
                        {kKeyLeft, 12},  {kKeyUp, 11},   {kKeyUp, 11}};
  for (const Step& step : steps) {
    Press(step.key);
    EXPECT_EQ(screen->GetSelectionFrame()->GetTag(), step.selected) << step.key;
    EXPECT_EQ(screen->GetSelectionFrame()->GetPosition().x, Placed(*screen, step.selected)->GetPosition().x);
  }
  // The steps end on 11. Deleting it makes its order negative, which moves it to the list, and
  // clears the selection, shown by the tag -1.
  Press(kKeyDelete);
  EXPECT_LT(OrderOf(*screen, 11), 0);
  EXPECT_EQ(PlacedIds(*screen), (std::vector<int64_t>{12, 13}));
  EXPECT_EQ(ListIds(*screen), (std::vector<int64_t>{11}));
  EXPECT_FALSE(screen->GetSelectionFrame()->IsVisible());
  EXPECT_EQ(screen->GetSelectionFrame()->GetTag(), -1);
}

TEST_F(AwardArrangeScreen, KeysOnAMedalIdOfZeroOrBelowDoNothing) {
  const auto screen = Open(List({{0, kTall, 0}, {-5, kTall, 1}, {13, kTall, 3}}));
  // Such medals can be selected, but the editing keys skip ids that are not positive.
  for (const int64_t id : {0, -5}) {
    Select(*screen, id);
    ASSERT_EQ(screen->GetSelectionFrame()->GetTag(), id);
    for (const int32_t key : {kKeyDelete, kKeyReturn, kKeyBack}) Press(key);
    EXPECT_EQ(PlacedIds(*screen), (std::vector<int64_t>{0, -5, 13}));
    // Opening or closing a row would have shifted this order as well, so it shows that Return and
    // Backspace did nothing.
    EXPECT_EQ(OrderOf(*screen, 13), 3);
  }
}

TEST_F(AwardArrangeScreen, DroppingOnAnEmptyHolderPlacesTheMedalLast) {
  const auto screen = Open(List({{21, kTall, -1}, {22, kTall, -2}}));
  // The list is sorted by ascending order, so -2 comes before -1 and index 1 below is medal 21.
  ASSERT_EQ(ListIds(*screen), (std::vector<int64_t>{22, 21}));
  qlx::AwardArrangeScreen::OnAwardListPressed(screen->GetListGrid(), 1);
  ASSERT_TRUE(screen->GetDraggedMedal());
  EXPECT_TRUE(screen->GetCursorAward());
  // A medal that is picked up leaves the list while it hangs on the cursor.
  EXPECT_EQ(ListIds(*screen), (std::vector<int64_t>{22}));
  const Vector2i centre = HolderCentre(*screen);
  ReleaseLeftAt(centre.x, centre.y);
  EXPECT_FALSE(screen->GetDraggedMedal());
  EXPECT_FALSE(screen->GetCursorAward());
  // With no placed award to drop beside, the medal gets order 10000.
  EXPECT_EQ(OrderOf(*screen, 21), 10000);
  EXPECT_EQ(PlacedIds(*screen), (std::vector<int64_t>{21}));
}

TEST_F(AwardArrangeScreen, DroppingOnThePlacedAwardsGoesBeforeOrAfterTheNearest) {
  const auto screen = Open(List({{11, kTall, 0}, {12, kTall, 1}, {13, kTall, 3}}));
  // Picking up a placed award takes it out of the layout at once, so the drop is measured against
  // the others.
  qlx::AwardArrangeScreen::OnPlacedAwardPressed(Placed(*screen, 13), 0, 0);
  EXPECT_EQ(PlacedIds(*screen), (std::vector<int64_t>{11, 12}));
  // Left of the award 11: in front of it.
  const Vector3f at = Placed(*screen, 11)->GetWorldPosition();
  ReleaseLeftAt(static_cast<int32_t>(at.x) - 5, static_cast<int32_t>(at.y) + 3);
  EXPECT_EQ(PlacedIds(*screen), (std::vector<int64_t>{13, 11, 12}));

  // By the mouse: pressed on 13, released right of 12.
  const Vector3f from = Placed(*screen, 13)->GetWorldPosition();
  // Read before the press, because picking up 13 lays out the remaining awards anew.
  const Vector3f right = Placed(*screen, 12)->GetWorldPosition();
  const int32_t fromX = static_cast<int32_t>(from.x);
  const int32_t fromY = static_cast<int32_t>(from.y);
  // The first frame brings the cursor over the award with the button up, so that the press begins
  // on it.
  script->Run({Frame(fromX, fromY), Frame(fromX, fromY, true)});
  ASSERT_TRUE(screen->GetDraggedMedal());
  EXPECT_EQ(screen->GetDraggedMedal()->id, 13);
  const int32_t toX = static_cast<int32_t>(right.x) + 5;
  const int32_t toY = static_cast<int32_t>(right.y);
  script->Run({Frame(toX, toY, true), Frame(toX, toY)});
  EXPECT_EQ(PlacedIds(*screen), (std::vector<int64_t>{11, 12, 13}));
}

TEST_F(AwardArrangeScreen, APlacedMedalDroppedOnTheListLeavesTheHolder) {
  struct Case {
    const char* name;
    // Cell 0 holds medal 31, the only one listed; cell 7 is past the end. Both must take the
    // dropped medal.
    int32_t cell;
  };
  for (const Case c : {Case{"onto a list medal", 0}, Case{"onto an empty cell", 7}}) {
    const auto screen = Open(List({{11, kTall, 0}, {12, kTall, 1}, {31, kTall, -1}}));
    qlx::AwardArrangeScreen::OnPlacedAwardPressed(Placed(*screen, 12), 0, 0);
    qlx::AwardArrangeScreen::OnAwardListReleased(screen->GetListGrid(), c.cell);
    EXPECT_LT(OrderOf(*screen, 12), 0) << c.name;
    EXPECT_FALSE(screen->GetDraggedMedal()) << c.name;
    EXPECT_EQ(PlacedIds(*screen), (std::vector<int64_t>{11})) << c.name;
    EXPECT_EQ(ListIds(*screen).size(), 2u) << c.name;
    GUIManager::Instance().PopAllScreens();
    script->Idle();
  }
}

TEST_F(AwardArrangeScreen, ARightClickOnTheListPutsTheMedalFirst) {
  const auto screen = Open(List({{11, kTall, 0}, {12, kTall, 1}, {31, kTall, -1}}));
  // The clicked medal goes in front of the placed ones, which keep their sequence.
  qlx::AwardArrangeScreen::OnAwardListRightClick(screen->GetListGrid(), 0);
  EXPECT_EQ(PlacedIds(*screen), (std::vector<int64_t>{31, 11, 12}));
  EXPECT_EQ(ListIds(*screen), (std::vector<int64_t>{}));
  // With nothing placed, the medal takes the last order.
  const auto empty = Open(List({{41, kTall, -1}}));
  qlx::AwardArrangeScreen::OnAwardListRightClick(empty->GetListGrid(), 0);
  EXPECT_EQ(OrderOf(*empty, 41), 10000);
}

TEST_F(AwardArrangeScreen, ARightReleaseCancelsTheDrag) {
  const auto screen = Open(List({{11, kTall, 0}, {12, kTall, 1}}));
  qlx::AwardArrangeScreen::OnPlacedAwardPressed(Placed(*screen, 11), 0, 0);
  ASSERT_TRUE(screen->GetDraggedMedal());
  const Vector2i centre = HolderCentre(*screen);
  // The right button goes down over the holder and up in the next frame. Even there, its release
  // puts the medal back at its old order instead of dropping it.
  script->Run({Frame(centre.x, centre.y, false, true), Frame(centre.x, centre.y)});
  EXPECT_FALSE(screen->GetDraggedMedal());
  EXPECT_EQ(PlacedIds(*screen), (std::vector<int64_t>{11, 12}));
  EXPECT_EQ(OrderOf(*screen, 11), 0);
}

TEST_F(AwardArrangeScreen, AMedalWithoutIconIsSkippedAndDragsWithoutCursor) {
  const auto screen = Open(List({{11, kTall, 0}, {12, kNoIcon, 1}, {13, kNoIcon, -1}}));
  // Without an icon a medal appears neither in the holder nor in the list, whatever its order.
  EXPECT_EQ(PlacedIds(*screen), (std::vector<int64_t>{11}));
  EXPECT_EQ(ListIds(*screen), (std::vector<int64_t>{}));
  // A stale id: nothing happens.
  qlx::AwardArrangeScreen::OnAwardListPressed(screen->GetListGrid(), 3);
  EXPECT_FALSE(screen->GetDraggedMedal());
  qlx::AwardArrangeScreen::OnPlacedAwardPressed(Placed(*screen, 11), 0, 0);
  // A dragged medal is still in the edited list and is the same object, so changing it here also
  // changes what the cursor is asked to show.
  screen->GetEditedList()->FindById(11)->protoId = kNoIcon;
  screen->SetCursorAward(screen->GetDraggedMedal());
  EXPECT_FALSE(screen->GetCursorAward());
  const Vector2i centre = HolderCentre(*screen);
  ReleaseLeftAt(centre.x, centre.y);
  // The drop ends the drag even though nothing hung on the cursor.
  EXPECT_FALSE(screen->GetDraggedMedal());
}

TEST_F(AwardArrangeScreen, ApplyWithoutAChangeSendsNothing) {
  const auto screen = Open(List({{11, kTall, 0}, {12, kTall, 1}}));
  // The orders equal those of the clan's list, so there is nothing to send, but the screen closes
  // all the same.
  Apply(*screen);
  EXPECT_EQ(requests->bodies, std::vector<std::string>{});
  EXPECT_FALSE(GUIManager::Instance().FindScreen(qlx::AwardArrangeScreen::kName));
}

TEST_F(AwardArrangeScreen, ApplySendsTheClanAndEveryMedalAndRebuildsTheClanPage) {
  const auto screen = Open(List({{11, kTall, 0, 1000}, {12, kTall, 1, 2000}}));
  Select(*screen, 12);
  Press(kKeyDelete);
  // Forgets the calls made while opening, so that the rebuild counted below belongs to apply.
  screens->calls.clear();
  // The body is little-endian. Clan id and medal count take two bytes each; a medal then takes
  // four for its id, two for its prototype, two for its order and eight for its date. The bytes 59
  // 02 are 0x0259 = 601, and F0 D8 are 0xD8F0, which is -10000 as a signed 16-bit number. The
  // unchanged medal is sent too.
  Apply(*screen);
  // Clan 45, two medals: 11 (prototype 601, order 0, date 1000) and 12 (601, removed: -10000, 2000).
  EXPECT_EQ(requests->bodies, std::vector<std::string>{"2D 00 02 00 "
                                                       "0B 00 00 00 59 02 00 00 E8 03 00 00 00 00 00 00 "
                                                       "0C 00 00 00 59 02 F0 D8 D0 07 00 00 00 00 00 00"});
  // Apply also carries the new orders into the clan's own list.
  EXPECT_EQ(clanList->FindById(12)->order, -10000);
  EXPECT_EQ(clanList->FindById(11)->order, 0);
  int32_t rebuilds = 0;
  for (const std::string& call : screens->calls) rebuilds += call == "RebuildClanAwardsPage" ? 1 : 0;
  EXPECT_EQ(rebuilds, 1);
}

TEST_F(AwardArrangeScreen, ApplyForAClanTheClanScreenNoLongerShowsSendsNothing) {
  struct Case {
    const char* name;
    int32_t shownAtApply;
  };
  for (const Case c : {Case{"no clan screen", -1}, Case{"another clan", 46}}) {
    // The pass before has changed the shown clan, and the screen must open for clan 45 again.
    screens->shownClanId = kClan;
    const auto screen = Open(List({{11, kTall, 0}, {12, kTall, 1}}));
    Select(*screen, 12);
    Press(kKeyDelete);
    // Changed between opening and apply, as if the player had moved on to another clan meanwhile.
    screens->shownClanId = c.shownAtApply;
    screens->calls.clear();
    Apply(*screen);
    EXPECT_EQ(requests->bodies, std::vector<std::string>{}) << c.name;
    EXPECT_EQ(clanList->FindById(12)->order, 1) << c.name;
    // The shown clan is asked for once and nothing follows, so no page is rebuilt with the
    // discarded orders.
    EXPECT_EQ(screens->calls, std::vector<std::string>{"GetShownClanId"}) << c.name;
    EXPECT_FALSE(GUIManager::Instance().FindScreen(qlx::AwardArrangeScreen::kName)) << c.name;
  }
}

TEST_F(AwardArrangeScreen, CancelSendsNothing) {
  const auto screen = Open(List({{11, kTall, 0}, {12, kTall, 1}}));
  Select(*screen, 12);
  Press(kKeyDelete);
  // The deletion above has changed the edited copy alone, so closing this way leaves the clan's
  // list as it was.
  screen->GetComponent("cancelbutton")->FireClick(true);
  RunUntilGone();
  EXPECT_EQ(requests->bodies, std::vector<std::string>{});
  EXPECT_EQ(clanList->FindById(12)->order, 1);
  EXPECT_FALSE(GUIManager::Instance().FindScreen(qlx::AwardArrangeScreen::kName));
}

TEST_F(AwardArrangeScreen, OddListsBuildSafely) {
  struct Case {
    const char* name;
    std::vector<MedalSpec> specs;
  };
  std::vector<MedalSpec> many;
  // Each seventh medal is unplaced. The orders left, 1 to 6, 8 to 13 and so on, have a gap after
  // every six and thus make many short rows.
  for (int32_t i = 0; i < 300; ++i)
    many.push_back({1000 + i, kTall, static_cast<int16_t>(i % 7 == 0 ? -1 : i)});
  const Case cases[] = {
      {"empty", {}},
      {"one", {{1, kTall, 0}}},
      {"300", many},
      {"duplicate ids", {{5, kTall, 0}, {5, kTall, 1}, {5, kTall, -1}}},
      {"extreme orders", {{1, kTall, -32768}, {2, kTall, 32767}, {3, kTall, 0}}},
      {"unknown prototypes", {{1, kNoIcon, 0}, {2, 0, 1}, {3, -7, -1}}},
  };
  for (const Case& c : cases) {
    const auto screen = Open(List(c.specs));
    EXPECT_TRUE(screen->IsLoaded()) << c.name;
    // Nothing is selected yet at the first key, and some of these lists have nothing that could
    // be.
    for (const int32_t key : {kKeyRight, kKeyDelete, kKeyReturn, kKeyBack}) Press(key);
    qlx::AwardArrangeScreen::OnAwardListRightClick(screen->GetListGrid(), 0);
    // Picks up the first listed medal if there is one; the release over the holder must then leave
    // no drag behind.
    qlx::AwardArrangeScreen::OnAwardListPressed(screen->GetListGrid(), 0);
    const Vector2i centre = HolderCentre(*screen);
    ReleaseLeftAt(centre.x, centre.y);
    EXPECT_FALSE(screen->GetDraggedMedal()) << c.name;
    GUIManager::Instance().PopAllScreens();
    script->Idle();
  }
}

TEST_F(AwardArrangeScreen, WithoutAListTheScreenStaysEmpty) {
  const auto screen = Open(nullptr);
  EXPECT_FALSE(screen->GetEditedList());
  EXPECT_FALSE(screen->GetListGrid());
  screen->GetComponent("applybutton")->FireClick(true);
  // Unlike apply on an unchanged list, apply without a list does not close the screen, so a few
  // frames are run instead of waiting for it to go.
  script->Idle(3);
  EXPECT_TRUE(GUIManager::Instance().FindScreen(qlx::AwardArrangeScreen::kName));
  EXPECT_EQ(requests->bodies, std::vector<std::string>{});
}

}  // namespace
}  // namespace qlx::test::award_arrange_screen_test
