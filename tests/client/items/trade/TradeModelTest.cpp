/*
 * Tests the rules behind the trade window without any GUI. The model has three grids: 0 for the
 * own items, 1 for the own offer and 2 for the partner's offer. Presses, quick moves and drops
 * return a TradeStep that tells the caller what to do next, such as sending a proposal or ending
 * the drag. ApplyProposal brings in the partner's side, RunDelay counts down the wait after it,
 * and the state and size checks decide whether a deal is possible. Time is passed in as a number,
 * so no test has to wait.
 */
#include "client/items/trade/TradeModel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/model/GameContainer.h"
#include "game/model/PlayerTag.h"
#include "game/model/Stuff.h"

namespace qlx::test::trade_model_test {
namespace {

constexpr int16_t kCapacity = 50;

// Id and count are all the model needs here; no prototype is set or loaded.
IntrusivePtr<Stuff> TradeItem(int64_t id) {
  auto stuff = MakeIntrusive<Stuff>();
  stuff->id = id;
  stuff->count = 1;
  return stuff;
}

// The owner defaults to 77 for the player's own items; the partner's offers are built with 78.
GameContainer Items(const std::vector<int64_t>& ids, int64_t owner = 77) {
  GameContainer container(owner, kCapacity);
  for (int64_t id : ids) container.Add(TradeItem(id));
  return container;
}

std::vector<int64_t> Ids(const IntrusivePtr<GameContainer>& container) {
  std::vector<int64_t> ids;
  for (const IntrusivePtr<Stuff>& item : container->GetItems()) ids.push_back(item->id);
  return ids;
}

IntrusivePtr<PlayerTag> Tag(const std::string& nick) {
  auto tag = MakeIntrusive<PlayerTag>();
  tag->nick = nick;
  return tag;
}

// A model with own items 70001..70003 (70003 on the market), an optional own offer, and the partner
// "Bravo2".
struct TradeSetup {
  explicit TradeSetup(int16_t capacity = kCapacity, std::vector<int64_t> own = {70001, 70002, 70003})
      : model(
            capacity, [](int64_t id) { return id == 70003; }, "Bravo2") {
    model.SetOwnContainer(Items(own));
  }
  // Fills the offer directly, without a pick or a proposal step, so neither hold nor state is
  // touched.
  void Offer(const std::vector<int64_t>& ids) {
    for (int64_t id : ids) model.GetContainer(1)->Add(TradeItem(id));
  }
  void Propose(const std::vector<int64_t>& ids, int32_t freePlaces = 10, int64_t now = 1000) {
    // ASSERT_TRUE leaves only this helper when it fails; the calling test goes on.
    ASSERT_TRUE(model.ApplyProposal(Tag("Bravo2"), Items(ids, 78), freePlaces, now));
  }
  // Own items 1 and two of id 7, told apart by their counts 1 and 2; the offer holds 8.
  void TakeTwins() {
    GameContainer own = Items({1, 7, 7});
    // The count is the sole difference between the twins, and Names uses it to tell which of them
    // moved.
    own.GetAt(2)->count = 2;
    // Setting the own container empties the offer, so item 8 must be offered after it and not
    // before.
    model.SetOwnContainer(own);
    Offer({8});
  }
  // The items of a grid: the twins as "7 first" and "7 second", any other item by its id.
  std::vector<std::string> Names(int32_t grid) const {
    std::vector<std::string> names;
    for (const IntrusivePtr<Stuff>& item : model.GetContainer(grid)->GetItems()) {
      if (item->id != 7) {
        names.push_back(std::to_string(item->id));
      } else {
        names.push_back(item->count == 1 ? "7 first" : "7 second");
      }
    }
    return names;
  }
  TradeModel model;
};

TEST(TradeModel, APressOnAnEmptyCellOrAMarketItemHoldsNothing) {
  TradeSetup setup;
  // The pairs are, in order: past the three own items, a negative cell, the empty offer, the
  // market item 70003, and the partner's grid. None of them may start a hold.
  for (const auto& [grid, cell] :
       std::vector<std::pair<int32_t, int32_t>>{{0, 3}, {0, -1}, {1, 0}, {0, 2}, {2, 0}}) {
    const TradeStep step = setup.model.PickOrPlace(grid, cell);
    EXPECT_FALSE(step.picked) << grid << "/" << cell;
    EXPECT_FALSE(setup.model.IsHolding()) << grid << "/" << cell;
  }
}

TEST(TradeModel, APickKeepsTheItemInItsContainerAndRemembersWhere) {
  TradeSetup setup;
  const TradeStep step = setup.model.PickOrPlace(0, 1);
  EXPECT_TRUE(step.picked);
  // A pick alone changes no container, so there is nothing to tell the partner yet.
  EXPECT_FALSE(step.sendProposal);
  EXPECT_EQ(setup.model.GetHold().item->id, 70002);
  EXPECT_EQ(setup.model.GetHold().grid, 0);
  EXPECT_EQ(setup.model.GetHold().cell, 1);
  EXPECT_EQ(Ids(setup.model.GetContainer(0)), (std::vector<int64_t>{70001, 70002, 70003}));
}

// One pick followed by one placement. The capacity applies to the own grid and to the offer alike,
// and placed being false means that the item stays in hand and both lists stay as they were.
struct PlaceCase {
  const char* name;
  int16_t capacity;
  std::vector<int64_t> own;
  std::vector<int64_t> offer;
  int32_t pickGrid;
  int32_t pickCell;
  int32_t placeGrid;
  int32_t placeCell;
  bool placed;
  std::vector<int64_t> ownAfter;
  std::vector<int64_t> offerAfter;
};

// The target cell is limited to the grid: -5 inserts at the front, 7 in a grid of two items
// appends. Moving within a full grid works because its count does not grow, as in 1, 2, 3 with
// capacity 3, where the first item put at cell 5 gives 2, 3, 1. Only a move into another full grid
// lacks room.
TEST(TradeModel, PlacingMovesToTheCellsPositionOrKeepsTheItemHeldWithoutRoom) {
  const std::vector<PlaceCase> cases = {
      {"into the offer, front", 50, {1, 2, 3}, {8, 9}, 0, 1, 1, 0, true, {1, 3}, {2, 8, 9}},
      {"into the offer, negative cell", 50, {1, 2, 3}, {8, 9}, 0, 1, 1, -5, true, {1, 3}, {2, 8, 9}},
      {"into the offer, middle", 50, {1, 2, 3}, {8, 9}, 0, 0, 1, 1, true, {2, 3}, {8, 1, 9}},
      {"into the offer, past the end", 50, {1, 2, 3}, {8, 9}, 0, 0, 1, 7, true, {2, 3}, {8, 9, 1}},
      {"into the full offer", 2, {1, 2}, {8, 9}, 0, 0, 1, 0, false, {1, 2}, {8, 9}},
      {"reorder in the full own grid", 3, {1, 2, 3}, {}, 0, 0, 0, 5, true, {2, 3, 1}, {}},
      {"back from the offer", 50, {1}, {8, 9}, 1, 1, 0, 0, true, {9, 1}, {8}},
      {"onto the partner's grid", 50, {1}, {}, 0, 0, 2, 0, false, {1}, {}},
  };
  for (const PlaceCase& c : cases) {
    // With no market function given, no item counts as being on the market.
    TradeModel model(c.capacity, nullptr, "Bravo2");
    model.SetOwnContainer(Items(c.own));
    for (int64_t id : c.offer) model.GetContainer(1)->Add(TradeItem(id));
    ASSERT_TRUE(model.PickOrPlace(c.pickGrid, c.pickCell).picked) << c.name;
    const TradeStep step = model.PickOrPlace(c.placeGrid, c.placeCell);
    // A finished placement asks for a proposal even when the item stayed within the own grid.
    EXPECT_EQ(step.sendProposal, c.placed) << c.name;
    EXPECT_EQ(step.released, c.placed) << c.name;
    EXPECT_EQ(model.IsHolding(), !c.placed) << c.name;
    EXPECT_EQ(Ids(model.GetContainer(0)), c.ownAfter) << c.name;
    EXPECT_EQ(Ids(model.GetContainer(1)), c.offerAfter) << c.name;
  }
}

TEST(TradeModel, QuickMoveIgnoresRoomButNeverMovesAMarketItemOrWhileHolding) {
  TradeModel model(
      2, [](int64_t id) { return id == 3; }, "Bravo2");
  model.SetOwnContainer(Items({1, 2, 3}));
  model.GetContainer(1)->Add(TradeItem(8));
  model.GetContainer(1)->Add(TradeItem(9));
  // The offer already holds 2 of 2, and the quick move still adds a third. The own grid is then 2
  // and 3, which is why cell 1 below is the market item and cell 2 is past the end.
  EXPECT_TRUE(model.QuickMove(0, 0).sendProposal);
  EXPECT_EQ(Ids(model.GetContainer(1)), (std::vector<int64_t>{8, 9, 1}));
  EXPECT_FALSE(model.QuickMove(0, 1).sendProposal);  // 3 is on the market
  EXPECT_FALSE(model.QuickMove(0, 2).sendProposal);  // past the count
  EXPECT_FALSE(model.QuickMove(2, 0).sendProposal);
  ASSERT_TRUE(model.PickOrPlace(1, 0).picked);
  // With item 8 in hand a quick move is refused, so that the remembered cell of the hold cannot
  // shift.
  EXPECT_FALSE(model.QuickMove(1, 1).sendProposal);
  EXPECT_EQ(Ids(model.GetContainer(0)), (std::vector<int64_t>{2, 3}));
  EXPECT_EQ(Ids(model.GetContainer(1)), (std::vector<int64_t>{8, 9, 1}));
}

TEST(TradeModel, MoveAllStopsAtTheTargetsCapacityAndSkipsMarketItems) {
  TradeModel model(
      3, [](int64_t id) { return id == 1 || id == 4; }, "Bravo2");
  model.SetOwnContainer(Items({1, 2, 3, 4, 5, 6}));
  model.GetContainer(1)->Add(TradeItem(9));
  // The offer has room for two. Item 1 is skipped as a market item, 2 and 3 move and fill it, and
  // 5 and 6 stay behind although they are free to go.
  const TradeStep step = model.MoveAll(0);
  EXPECT_TRUE(step.sendProposal);
  EXPECT_EQ(Ids(model.GetContainer(0)), (std::vector<int64_t>{1, 4, 5, 6}));
  EXPECT_EQ(Ids(model.GetContainer(1)), (std::vector<int64_t>{9, 2, 3}));

  TradeModel onlyMarket(
      50, [](int64_t) { return true; }, "Bravo2");
  onlyMarket.SetOwnContainer(Items({1, 2}));
  onlyMarket.MoveAll(0);
  EXPECT_EQ(Ids(onlyMarket.GetContainer(0)), (std::vector<int64_t>{1, 2}));
  EXPECT_EQ(onlyMarket.GetContainer(1)->GetCount(), 0);

  TradeModel back(50, nullptr, "Bravo2");
  back.SetOwnContainer(Items({1}));
  back.GetContainer(1)->Add(TradeItem(8));
  back.GetContainer(1)->Add(TradeItem(9));
  // The way back appends the offered items behind the own ones and keeps their order.
  back.MoveAll(1);
  EXPECT_EQ(Ids(back.GetContainer(0)), (std::vector<int64_t>{1, 8, 9}));
}

TEST(TradeModel, DropRemovesTheHeldItemOnceAndAnswersItsId) {
  TradeSetup setup;
  ASSERT_TRUE(setup.model.PickOrPlace(0, 1).picked);
  const TradeStep step = setup.model.Drop();
  ASSERT_TRUE(step.droppedId.has_value());
  EXPECT_EQ(*step.droppedId, 70002);
  EXPECT_TRUE(step.released);
  EXPECT_TRUE(step.sendProposal);
  EXPECT_TRUE(step.rebuild[0]);
  EXPECT_FALSE(setup.model.IsHolding());
  EXPECT_EQ(Ids(setup.model.GetContainer(0)), (std::vector<int64_t>{70001, 70003}));
  // The first drop ended the hold, so a repeated one finds nothing and names no id that could be
  // reported twice.
  EXPECT_FALSE(setup.model.Drop().droppedId.has_value());
}

// The model must follow the very item that was taken and not search for its id: a search for 7
// would always find the first twin. This has to hold on each way an item can leave a grid.
TEST(TradeModel, TheItemTakenMovesWhenTwoShareAnId) {
  enum class Act { kPress, kQuickMove, kMoveAll, kDrop };
  struct Step {
    Act act;
    int32_t grid;
    int32_t cell;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::string> ownAfter;
    std::vector<std::string> offerAfter;
    std::optional<int64_t> dropped;
  };
  // Own: 1, 7 first, 7 second; offer: 8.
  const std::vector<Case> cases = {
      {"right click on the second", {{Act::kQuickMove, 0, 2}}, {"1", "7 first"}, {"8", "7 second"}, {}},
      {"the second put into the offer",
       {{Act::kPress, 0, 2}, {Act::kPress, 1, 0}},
       {"1", "7 first"},
       {"7 second", "8"},
       {}},
      {"the second put to the front of its grid",
       {{Act::kPress, 0, 2}, {Act::kPress, 0, 0}},
       {"7 second", "1", "7 first"},
       {"8"},
       {}},
      {"the second dropped", {{Act::kPress, 0, 2}, {Act::kDrop, 0, 0}}, {"1", "7 first"}, {"8"}, 7},
      {"both offered, the second taken back",
       {{Act::kQuickMove, 0, 1}, {Act::kQuickMove, 0, 1}, {Act::kPress, 1, 2}, {Act::kPress, 0, 0}},
       {"7 second", "1"},
       {"8", "7 first"},
       {}},
      {"both offered, the second dropped",
       {{Act::kQuickMove, 0, 1}, {Act::kQuickMove, 0, 1}, {Act::kPress, 1, 2}, {Act::kDrop, 0, 0}},
       {"1"},
       {"8", "7 first"},
       7},
      {"the second offered, then all moved back",
       {{Act::kQuickMove, 0, 2}, {Act::kMoveAll, 1, 0}},
       {"1", "7 first", "8", "7 second"},
       {},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TradeSetup setup;
    setup.TakeTwins();
    std::optional<int64_t> dropped;
    for (const Step& step : c.steps) {
      switch (step.act) {
        case Act::kPress:
          setup.model.PickOrPlace(step.grid, step.cell);
          break;
        case Act::kQuickMove:
          EXPECT_TRUE(setup.model.QuickMove(step.grid, step.cell).sendProposal);
          break;
        case Act::kMoveAll:
          setup.model.MoveAll(step.grid);
          break;
        case Act::kDrop:
          // A drop works on whatever is held; the grid and cell of this step are just fillers.
          dropped = setup.model.Drop().droppedId;
          break;
      }
    }
    EXPECT_FALSE(setup.model.IsHolding());
    EXPECT_EQ(setup.Names(0), c.ownAfter);
    EXPECT_EQ(setup.Names(1), c.offerAfter);
    EXPECT_EQ(dropped, c.dropped);
  }
}

TEST(TradeModel, AnItemPutOnTheMarketWhileHeldIsNotDropped) {
  bool market = false;
  // The function reads the flag by reference, so the item's market status can change between pick
  // and drop.
  TradeModel model(
      50, [&market](int64_t) { return market; }, "Bravo2");
  model.SetOwnContainer(Items({5, 6}));
  ASSERT_TRUE(model.PickOrPlace(0, 0).picked);
  market = true;
  // The market is asked again at the drop; a check made only at the pick would lose an item that
  // is now for sale.
  EXPECT_FALSE(model.Drop().droppedId.has_value());
  EXPECT_EQ(Ids(model.GetContainer(0)), (std::vector<int64_t>{5, 6}));
}

TEST(TradeModel, ANewOwnContainerCancelsTheHoldEmptiesTheOfferAndTakesTheTradeCapacity) {
  TradeSetup setup;
  setup.Offer({70009});
  ASSERT_TRUE(setup.model.PickOrPlace(0, 0).picked);
  GameContainer fromServer = Items({70004, 70005}, 99);
  // A capacity different from the trade's own shows below which of the two wins: the model keeps
  // its 50.
  fromServer.capacity = 7;
  const TradeStep step = setup.model.SetOwnContainer(fromServer);
  EXPECT_TRUE(step.released);
  EXPECT_FALSE(setup.model.IsHolding());
  EXPECT_EQ(Ids(setup.model.GetContainer(0)), (std::vector<int64_t>{70004, 70005}));
  EXPECT_EQ(setup.model.GetContainer(0)->capacity, 50);
  EXPECT_EQ(setup.model.GetContainer(1)->GetCount(), 0);
  // The container passed in is left as it was; emptying or moving things in the model does not
  // reach back to it.
  EXPECT_EQ(Ids(MakeIntrusive<GameContainer>(fromServer)), (std::vector<int64_t>{70004, 70005}));
}

// The result is -1 without a proposal, 0 when both sides fit, 1 when the own storage is too small
// and 2 when the partner's is. The excess says how many places are lacking.
struct SizeCase {
  const char* name;
  int32_t own;
  int32_t offer;
  bool proposed;
  int32_t partnerFree;
  int32_t partnerOffer;
  int32_t result;
  int32_t excess;
};

// Own side: 48 items and 3 coming in make 51, one more than 50. Partner's side: 4 offered, less
// the 1 the partner gives and the 2 free places, leaves 1 too many. With -2 free places it is 1 -
// 1 + 2 = 2. Exactly 47 + 3 = 50 still fits.
TEST(TradeModel, CheckContainerSizes) {
  const std::vector<SizeCase> cases = {
      {"no proposal yet", 3, 1, false, 0, 0, -1, 0},     {"own storage too small", 48, 0, true, 10, 3, 1, 1},
      {"partner too small", 3, 4, true, 2, 1, 2, 1},     {"fitting", 3, 2, true, 1, 1, 0, 0},
      {"negative free places", 3, 1, true, -2, 1, 2, 2}, {"exactly full", 47, 0, true, 0, 3, 0, 0},
  };
  for (const SizeCase& c : cases) {
    std::vector<int64_t> own;
    for (int32_t i = 0; i < c.own; ++i) own.push_back(1000 + i);
    TradeModel model(kCapacity, nullptr, "Bravo2");
    model.SetOwnContainer(Items(own));
    for (int32_t i = 0; i < c.offer; ++i) model.GetContainer(1)->Add(TradeItem(2000 + i));
    if (c.proposed) {
      std::vector<int64_t> partner;
      for (int32_t i = 0; i < c.partnerOffer; ++i) partner.push_back(3000 + i);
      ASSERT_TRUE(model.ApplyProposal(Tag("Bravo2"), Items(partner, 78), c.partnerFree, 5)) << c.name;
    }
    // Starts at a value no case expects, so the check fails if the call leaves it unwritten, also
    // for the results -1 and 0.
    int32_t excess = -99;
    EXPECT_EQ(model.CheckContainerSizes(excess), c.result) << c.name;
    EXPECT_EQ(excess, c.excess) << c.name;
  }
}

TEST(TradeModel, TheDealButtonWaitsForAProposalAnOfferAndTheDelay) {
  TradeSetup setup;
  TradeContainerError error = setup.model.ContainerError();
  EXPECT_TRUE(error.decided);
  EXPECT_FALSE(error.tradeEnabled);
  EXPECT_EQ(error.text, u"$hierarchy.Screen.Trade.WaitingOpponent");

  setup.Propose({90001}, 10, 10000);
  error = setup.model.ContainerError();
  EXPECT_EQ(error.text, u"");
  EXPECT_FALSE(error.tradeEnabled);  // empty offer and delay

  struct DelayRow {
    int64_t at;
    bool running;
    bool expired;
    std::u16string caption;
  };
  // The own offer is empty: the delay runs without a caption.
  EXPECT_EQ(setup.model.RunDelay(10600).caption, u"");
  setup.Offer({70009});
  // The delay lasts 3000 ms from the proposal at 10000. With 2400 ms left the caption is 2, with
  // 400 ms left it is 0. At 13000 the delay reports its end exactly once, still as running, and
  // one millisecond later it no longer runs.
  const std::vector<DelayRow> rows = {{10000, true, false, u"3"}, {10600, true, false, u"2"},
                                      {11600, true, false, u"1"}, {12600, true, false, u"0"},
                                      {12999, true, false, u"0"}, {13000, true, true, u""},
                                      {13001, false, false, u""}};
  for (const DelayRow& row : rows) {
    const TradeDelay delay = setup.model.RunDelay(row.at);
    EXPECT_EQ(delay.running, row.running) << row.at;
    EXPECT_EQ(delay.expired, row.expired) << row.at;
    EXPECT_EQ(delay.caption, row.caption) << row.at;
  }
  // A time of 0 stands for no waiting delay; the end of the countdown puts it back to that.
  EXPECT_EQ(setup.model.GetProposalTime(), 0);
  EXPECT_TRUE(setup.model.ContainerError().tradeEnabled);
  EXPECT_TRUE(setup.model.CanDeal());
}

TEST(TradeModel, AnEmptyOfferKeepsTheDealButtonDisabledEvenWhenEverythingFits) {
  TradeSetup setup;
  setup.Propose({90001}, 10, 10000);
  // Ends the delay and leaves the empty offer as the only thing that still blocks the deal.
  setup.model.RunDelay(13000);
  EXPECT_EQ(setup.model.ContainerError().result, 0);
  EXPECT_FALSE(setup.model.ContainerError().tradeEnabled);
  EXPECT_FALSE(setup.model.CanDeal());
}

TEST(TradeModel, AProposalAtTimerZeroStillStartsTheDelay) {
  TradeSetup setup;
  setup.Offer({70009});
  setup.Propose({90001}, 10, 0);
  // As 0 means that no delay is waiting, a proposal arriving at clock value 0 must be stored under
  // another value, or the deal would be open at once.
  EXPECT_NE(setup.model.GetProposalTime(), 0);
  EXPECT_FALSE(setup.model.CanDeal());
}

TEST(TradeModel, TheStateTable) {
  struct Row {
    int32_t state;
    std::u16string info;
    bool own, trade, agree, disagree;
  };
  const std::vector<Row> rows = {
      {0, u"$hierarchy.Screen.Trade.PutYourStuff", true, true, false, false},
      {2, u"$hierarchy.Screen.Trade.WaitingOpponentAgree", false, false, false, true},
      {3, u"$hierarchy.Screen.Trade.MakeDealQuery", false, false, true, true},
  };
  for (const Row& row : rows) {
    // The look depends on the state number alone, so it is asked of the class and needs no model.
    const TradeStateLook look = TradeModel::StateLook(row.state);
    EXPECT_EQ(look.info, row.info) << row.state;
    EXPECT_EQ(look.ownEnabled, row.own) << row.state;
    EXPECT_EQ(look.tradeVisible, row.trade) << row.state;
    EXPECT_EQ(look.agreeVisible, row.agree) << row.state;
    EXPECT_EQ(look.disagreeVisible, row.disagree) << row.state;
  }
}

TEST(TradeModel, OnlyStatesZeroToThreeAreTaken) {
  TradeModel model(kCapacity, nullptr, "Bravo2");
  EXPECT_TRUE(model.SetState(3));
  EXPECT_FALSE(model.SetState(4));
  EXPECT_FALSE(model.SetState(-1));
  // A refused state changes nothing; the last accepted one stays.
  EXPECT_EQ(model.GetState(), 3);
}

TEST(TradeModel, AnswersAreCheckedAgainstTheState) {
  TradeModel model(kCapacity, nullptr, "Bravo2");
  struct Row {
    int32_t state;
    bool agree, refuse;
  };
  // In state 2 the player can only refuse, in state 3 do both. This matches the buttons the state
  // table shows for these states.
  for (const Row& row :
       std::vector<Row>{{0, false, false}, {1, false, false}, {2, false, true}, {3, true, true}}) {
    ASSERT_TRUE(model.SetState(row.state));
    EXPECT_EQ(model.CanAnswer(true), row.agree) << row.state;
    EXPECT_EQ(model.CanAnswer(false), row.refuse) << row.state;
  }
}

TEST(TradeModel, TheDealSumAddsTheIdsOfBothOffersAndWraps) {
  TradeSetup setup;
  setup.Offer({70001});
  setup.Propose({90001, 90002});
  // The own offer and the partner's are added: 70001 + 90001 + 90002 = 250004. The own items that
  // are not offered do not count.
  EXPECT_EQ(setup.model.DealSum(), 250004);

  TradeModel wrapping(kCapacity, nullptr, "Bravo2");
  wrapping.GetContainer(1)->Add(TradeItem(std::numeric_limits<int64_t>::max()));
  ASSERT_TRUE(wrapping.ApplyProposal(Tag("Bravo2"), Items({1}, 78), 10, 5));
  // The largest value plus 1 has to wrap to the smallest. Signed overflow is undefined in C++, so
  // a plain int64_t addition would not guarantee this result.
  EXPECT_EQ(wrapping.DealSum(), std::numeric_limits<int64_t>::min());
}

TEST(TradeModel, ValidateProposalRefusesForeignOrForgedOffers) {
  struct Row {
    const char* name;
    std::string nick;
    std::vector<int64_t> offer;
    bool applied;
  };
  const std::vector<Row> rows = {
      {"another nick", "Mallory9", {90001}, false},
      {"id 0", "Bravo2", {90001, 0}, false},
      {"a repeated id", "Bravo2", {90001, 90001}, false},
      {"an own item", "Bravo2", {70002}, false},
      {"an item of the own offer", "Bravo2", {70009}, false},
      {"upper case nick", "BRAVO2", {90001, 90002}, true},
      {"an empty offer", "bravo2", {}, true},
  };
  for (const Row& row : rows) {
    TradeSetup setup;
    setup.Offer({70009});
    // A first valid proposal and state 2 give each row something to lose, so a refused proposal
    // can be seen to leave items, state, time and free places alone.
    setup.Propose({90005}, 4, 100);
    ASSERT_TRUE(setup.model.SetState(2));
    // The nick is compared without regard to case. Ids must be above the invalid 0, differ from
    // one another, and occur neither among the own items nor in the own offer.
    const bool applied = setup.model.ApplyProposal(Tag(row.nick), Items(row.offer, 78), 9, 777);
    EXPECT_EQ(applied, row.applied) << row.name;
    if (row.applied) {
      EXPECT_EQ(Ids(setup.model.GetContainer(2)), row.offer) << row.name;
      // An accepted proposal sets the state back to 0, because an agreement reached so far was
      // about another offer.
      EXPECT_EQ(setup.model.GetState(), 0) << row.name;
      EXPECT_EQ(setup.model.GetProposalTime(), 777) << row.name;
      EXPECT_EQ(setup.model.GetPartnerFreePlaces(), 9) << row.name;
    } else {
      EXPECT_EQ(Ids(setup.model.GetContainer(2)), (std::vector<int64_t>{90005})) << row.name;
      EXPECT_EQ(setup.model.GetState(), 2) << row.name;
      EXPECT_EQ(setup.model.GetProposalTime(), 100) << row.name;
      EXPECT_EQ(setup.model.GetPartnerFreePlaces(), 4) << row.name;
    }
  }
}

TEST(TradeModel, AProposalWhileAnItemIsHeldLeavesTheHoldAndTheOwnItems) {
  TradeSetup setup;
  ASSERT_TRUE(setup.model.PickOrPlace(0, 0).picked);
  // The proposal replaces grid 2 only. The item in hand comes from grid 0, so its hold stays valid
  // and the next press can still place it.
  setup.Propose({90001});
  EXPECT_TRUE(setup.model.IsHolding());
  EXPECT_TRUE(setup.model.PickOrPlace(1, 0).sendProposal);
  EXPECT_EQ(Ids(setup.model.GetContainer(0)), (std::vector<int64_t>{70002, 70003}));
  EXPECT_EQ(Ids(setup.model.GetContainer(1)), (std::vector<int64_t>{70001}));
}

TEST(TradeModel, CountersShowCountAndCapacityInOrangeWhenFull) {
  TradeModel model(2, nullptr, "Bravo2");
  model.SetOwnContainer(Items({1, 2}));
  EXPECT_EQ(model.CountText(0), u"2/2");
  // The colour turns once the count reaches the capacity, here 2 of 2; the empty offer keeps plain
  // white.
  EXPECT_EQ(model.CountColor(0), 0xFFFF7711u);
  EXPECT_EQ(model.CountText(1), u"0/2");
  EXPECT_EQ(model.CountColor(1), 0xFFFFFFFFu);
}

}  // namespace
}  // namespace qlx::test::trade_model_test
