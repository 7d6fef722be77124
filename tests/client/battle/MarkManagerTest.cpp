/*
 * Runs the battle's player marks on a headless scene graph and checks what one placement leaves
 * behind: a square on the mini map, a pole on the battle map and an entry in the map's cell marks.
 * A test writes a cell into a player item and hands the item to the manager, then reads the nodes
 * and the map's list back. The manager, the fixture and the code under test meet through the
 * battle session singleton, so the map, the players and the own player must be in place before the
 * first mark is set.
 */
#include "client/battle/MarkManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/battle/BattleMapView.h"
#include "client/battle/BattleSession.h"
#include "client/battle/VisualMap.h"
#include "client/battle/VisualMark.h"
#include "client/net/GameClient.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/scene/node/SceneNode.h"
#include "game/battle/CellMark.h"
#include "game/battle/GameTurnManager.h"
#include "game/battle/Map.h"
#include "game/model/Player.h"
#include "game/model/PlayerItem.h"
#include "tests/client/battle/MapViewFixture.h"
#include "tests/support/RecordingLogTarget.h"

namespace qlx::test::mark_manager_test {
namespace {

constexpr int64_t kOwnId = 77;

class HintLocalizer : public TextLocalizer {
 public:
  // The template takes a number and then a string, so a hint test can see both the colour and the
  // nick that were filled in; other texts pass through unchanged.
  std::u16string Localize(std::u16string_view text) override {
    return text == u"$hierarchy.hint.flagofplayer" ? u"#{!%u}%s" : std::u16string(text);
  }
};

// A 20 × 20 battle of the own player 77 (colour 3) and players 88 (colour 1) and 99 (colour 2).
class MarkManagerTest : public MapViewFixture {
 protected:
  void SetUp() override {
    MapViewFixture::SetUp();
    log = AttachRecordingLog();
    View().Init(20, 20, nullptr);
    auto own = MakeIntrusive<Player>(0, "Alpha1");
    own->id = kOwnId;
    GameClient::Instance().SetPlayer(own);
    BattleSession& session = BattleSession::Instance();
    session.visualMap = MakeIntrusive<VisualMap>(MakeIntrusive<Map>(20, 20));
    // The second nick carries colour markup in its middle, which the hint test expects to be gone
    // from the result.
    players = {Item(kOwnId, "Alpha1", 3), Item(88, "Enemy#{!0xFFFF0000}8", 1), Item(99, "Other9", 2)};
    session.turnManager = MakeIntrusive<GameTurnManager>(players);
  }
  void TearDown() override {
    // The session outlives the test, so it lets go of the players and the map before the base
    // class destroys the view and the graph.
    BattleSession::Instance().turnManager = nullptr;
    BattleSession::Instance().visualMap = nullptr;
    MapViewFixture::TearDown();
  }

  static IntrusivePtr<PlayerItem> Item(int64_t id, const std::string& nick, int8_t colour) {
    auto record = MakeIntrusive<Player>(0, nick);
    record->id = id;
    auto item = MakeIntrusive<PlayerItem>(record);
    item->colour = colour;
    return item;
  }
  static IntrusivePtr<VisualMark> Mark(MarkManager& marks, const IntrusivePtr<PlayerItem>& item,
                                       CellPoint cell) {
    // The manager reads the cell from the item, so it has to be written before the call. The
    // result is null when the item's colour is refused.
    item->mapMark = cell;
    return marks.SetPlayerMark(*item);
  }
  static const std::vector<CellMark>& CellMarks() {
    return BattleSession::Instance().visualMap->GetMap()->GetCellMarks();
  }
  // Finds a cell mark by its radius, which for player marks serves as a key: -1000 less the
  // colour, so colour 3 gives -1003 and colour 1 gives -1001. Such whole numbers are exact in a
  // float, so == is enough. The fallback (-9, -9) differs from (-1, -1), the cell that the entry
  // of a hidden mark holds.
  static CellPoint KeyedCell(float key) {
    for (const CellMark& mark : CellMarks())
      if (mark.radius == key) return mark.cell;
    return CellPoint(-9, -9);
  }
  // Flashes that the square holds.
  static size_t Flashes(const VisualMark& mark) { return mark.GetMiniMapNode()->ChildSnapshot().size(); }

  std::shared_ptr<RecordingLogTarget> log;
  std::vector<IntrusivePtr<PlayerItem>> players;
};

using MarkManager = MarkManagerTest;

TEST_F(MarkManager, ASecondUpdateMovesTheMarkAndKeepsItsColour) {
  // The qualified name is needed: in this namespace the plain one is an alias of the fixture.
  qlx::MarkManager marks(true);
  const IntrusivePtr<VisualMark> own = Mark(marks, players[0], CellPoint(2, 3));
  const IntrusivePtr<VisualMark> other = Mark(marks, players[1], CellPoint(5, 5));
  ASSERT_TRUE(own && other);
  // The own square is white although its player has colour 3; another player's square takes the
  // colour of its index.
  EXPECT_EQ(own->GetMiniMapNode()->GetVisualProperties()->color[0], 0xFFFFFFFFu);
  EXPECT_EQ(other->GetMiniMapNode()->GetVisualProperties()->color[0], 0xFF2C95FEu);
  EXPECT_EQ(KeyedCell(-1003.0f), CellPoint(2, 3));

  // The colour index is fixed when the mark is made. The later 5 changes neither the index nor the
  // key, so the moved mark is still found under -1003.
  players[0]->colour = 5;
  EXPECT_EQ(Mark(marks, players[0], CellPoint(6, 7)), own);
  EXPECT_EQ(marks.GetMarks().size(), 2u);
  EXPECT_EQ(own->GetCell(), CellPoint(6, 7));
  EXPECT_EQ(own->GetColorIndex(), 3);
  EXPECT_EQ(own->GetMiniMapNode()->GetVisualProperties()->color[0], 0xFFFFFFFFu);
  EXPECT_EQ(KeyedCell(-1003.0f), CellPoint(6, 7));
  // The square sits at the cell less half the map, in front of the mini map.
  const Vector3f at = *own->GetMiniMapNode()->GetPosition();
  // Half of the 20 × 20 map is 10, so cell (6, 7) gives 6 - 10 = -4 and 7 - 10 = -3.
  EXPECT_EQ(at, Vector3f(-4.0f, -3.0f, -2.0f));
  const Vector2f screen = View().CellToScreen(CellPoint(6, 7), false);
  // The pole's depth follows its screen row: y = 0 would give -23, and y = 60 would give -83.
  EXPECT_EQ(*own->GetPoleNode()->GetPosition(), Vector3f(screen.x, screen.y, -screen.y - 23.0f));
}

TEST_F(MarkManager, ShowAllDecidesWhoseMarksAreVisible) {
  qlx::MarkManager marks(false);
  const IntrusivePtr<VisualMark> own = Mark(marks, players[0], CellPoint(1, 1));
  const IntrusivePtr<VisualMark> first = Mark(marks, players[1], CellPoint(2, 2));
  const IntrusivePtr<VisualMark> second = Mark(marks, players[2], CellPoint(3, 3));
  struct Step {
    bool showAll;
    bool own, first, second;
    CellPoint firstKeyed;  // (-9, -9): no cell mark yet
  };
  // The rows run in order on the same marks. A mark that was never shown has no cell mark; showing
  // it adds one at (2, 2), and hiding it again keeps the entry but moves it to (-1, -1).
  const Step steps[] = {{false, true, false, false, CellPoint(-9, -9)},
                        {true, true, true, true, CellPoint(2, 2)},
                        {false, true, false, false, CellPoint(-1, -1)}};
  for (const Step& step : steps) {
    marks.SetShowAll(step.showAll);
    EXPECT_EQ(own->IsShown(), step.own) << step.showAll;
    EXPECT_EQ(first->IsShown(), step.first) << step.showAll;
    EXPECT_EQ(second->IsShown(), step.second) << step.showAll;
    EXPECT_EQ(first->GetPoleNode()->IsVisible(), step.first) << step.showAll;
    EXPECT_EQ(first->GetMiniMapNode()->IsVisible(), step.first) << step.showAll;
    EXPECT_EQ(KeyedCell(-1001.0f), step.firstKeyed) << step.showAll;
  }
}

TEST_F(MarkManager, AMarkOffTheMapIsHiddenUnkeyedAndNotFound) {
  qlx::MarkManager marks(true);
  const IntrusivePtr<VisualMark> mark = Mark(marks, players[1], CellPoint(4, 4));
  EXPECT_EQ(marks.FindShownMarkAt(CellPoint(4, 4)), mark);
  Mark(marks, players[1], CellPoint(-1, -1));
  // Being visible and being shown are separate: the mark stays allowed to show, but without a cell
  // on the map neither of its nodes is drawn.
  EXPECT_TRUE(mark->IsVisible());
  EXPECT_FALSE(mark->IsShown());
  EXPECT_FALSE(mark->GetPoleNode()->IsVisible());
  EXPECT_FALSE(mark->GetMiniMapNode()->IsVisible());
  EXPECT_EQ(KeyedCell(-1001.0f), CellPoint(-1, -1));
  EXPECT_EQ(marks.FindShownMarkAt(CellPoint(4, 4)), nullptr);
  // The mark's own cell is now (-1, -1), yet asking for that cell must not find it.
  EXPECT_EQ(marks.FindShownMarkAt(CellPoint(-1, -1)), nullptr);
  EXPECT_EQ(mark->GetHint(), u"");
}

TEST_F(MarkManager, TheFlashShowsOnlyWhereAMarkIsShown) {
  qlx::MarkManager marks(false);
  // The mini map on the battle screen's layer: the flash takes it, so a screen pushed above covers it.
  auto miniMap = MakeIntrusive<SceneNode>();
  miniMap->SetLayer(8, true);
  marks.AttachMiniMap(miniMap);
  const IntrusivePtr<VisualMark> own = Mark(marks, players[0], CellPoint(1, 1));
  const IntrusivePtr<VisualMark> hidden = Mark(marks, players[1], CellPoint(2, 2));
  EXPECT_EQ(Flashes(*own), 1u);
  EXPECT_EQ(Flashes(*hidden), 0u);
  Mark(marks, players[1], CellPoint(3, 3));
  EXPECT_EQ(Flashes(*hidden), 0u);
  // Leaving the map adds no flash, and the first one is still there because the clock has not
  // moved. The return to (4, 4) then makes two.
  Mark(marks, players[0], CellPoint(-1, -1));
  EXPECT_EQ(Flashes(*own), 1u);
  Mark(marks, players[0], CellPoint(4, 4));
  ASSERT_EQ(Flashes(*own), 2u);
  // The newest flash is the last child.
  auto* flash = static_cast<SceneNode*>(own->GetMiniMapNode()->ChildSnapshot().back().get());
  EXPECT_EQ(flash->GetLayer(), 8);
  EXPECT_FLOAT_EQ(flash->GetScale()->x, 0.3f);
  EXPECT_EQ(flash->GetDeathTime(), flash->Now() + 600);
}

TEST_F(MarkManager, TheLowerPlayerIdWinsACell) {
  qlx::MarkManager marks(true);
  // The higher id, 99, is placed first, so taking the earliest mark in the cell would give the
  // wrong one.
  Mark(marks, players[2], CellPoint(5, 5));
  const IntrusivePtr<VisualMark> lower = Mark(marks, players[1], CellPoint(5, 5));
  EXPECT_EQ(marks.FindShownMarkAt(CellPoint(5, 5)), lower);
  EXPECT_EQ(marks.FindShownMarkAt(CellPoint(5, 6)), nullptr);
}

TEST_F(MarkManager, TheHintNamesThePlayerOfTheColourWithoutMarkup) {
  TextLocalizerRegistry::Set(std::make_shared<HintLocalizer>());
  qlx::MarkManager marks(true);
  const IntrusivePtr<VisualMark> mark = Mark(marks, players[1], CellPoint(5, 5));
  // 4281112062 is 0xFF2C95FE in decimal, the colour of this player's square.
  EXPECT_EQ(mark->GetHint(), u"#{!4281112062}Enemy8");
  // The colour's player left the battle.
  players[1]->colour = 9;
  // The hint looks its player up by the mark's colour on each call. The mark keeps colour 1, which
  // no player has now, so the text is empty.
  EXPECT_EQ(mark->GetHint(), u"");
  // The registry is global, so later tests would otherwise get this localizer.
  TextLocalizerRegistry::Set(nullptr);
}

TEST_F(MarkManager, AColourByteOutsideTheTableMakesNoMark) {
  qlx::MarkManager marks(true);
  players[2]->colour = 14;
  EXPECT_EQ(Mark(marks, players[2], CellPoint(5, 5)), nullptr);
  // The repeated attempt is refused as well but adds no second log line.
  EXPECT_EQ(Mark(marks, players[2], CellPoint(6, 6)), nullptr);
  EXPECT_TRUE(marks.GetMarks().empty());
  EXPECT_EQ(log->CountLinesWith("MarkManager::SetPlayerMark: invalid colour byte: 14"), 1u);
  EXPECT_TRUE(CellMarks().empty());
}

TEST_F(MarkManager, SquaresMadeBeforeTheMiniMapHangUnderItOnceAttached) {
  qlx::MarkManager marks(true);
  const IntrusivePtr<VisualMark> early = Mark(marks, players[1], CellPoint(5, 5));
  // Without a mini map the square is made all the same and waits with no parent; attaching one
  // later gives it both the parent and the layer.
  EXPECT_EQ(early->GetMiniMapNode()->GetParent(), nullptr);
  auto miniMap = MakeIntrusive<SceneNode>();
  miniMap->SetLayer(42, false);
  marks.AttachMiniMap(miniMap);
  const IntrusivePtr<VisualMark> late = Mark(marks, players[2], CellPoint(6, 6));
  EXPECT_EQ(early->GetMiniMapNode()->GetParent().get(), miniMap.get());
  EXPECT_EQ(late->GetMiniMapNode()->GetParent().get(), miniMap.get());
  EXPECT_EQ(early->GetMiniMapNode()->GetLayer(), 42);
  EXPECT_EQ(late->GetMiniMapNode()->GetLayer(), 42);
}

}  // namespace
}  // namespace qlx::test::mark_manager_test
