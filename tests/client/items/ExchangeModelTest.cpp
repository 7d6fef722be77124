/*
 * Checks the model behind exchanging items between two containers, side 0 on the left and side 1
 * on the right. Most tests are tables: each case builds fresh containers, hands them to the model
 * with SetSides, performs presses or whole-side actions, and compares the order of the items on
 * both sides. A first press only marks an item as carried, and a later press moves, swaps or keeps
 * it. Carrying is the state the actions share: sorting, packing, moving all and setting new sides
 * end it, while a quick move is refused during it.
 */
#include "client/items/ExchangeModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/model/GameContainer.h"
#include "game/model/PrototypeRepository.h"
#include "game/model/Stuff.h"
#include "tests/support/RecordingLogTarget.h"

namespace qlx::test::exchange_model_test {
namespace {

using Model = ::qlx::ExchangeModel;

constexpr uint16_t kArmour = 10001;   // weight 6
constexpr uint16_t kRifle = 50001;    // weight 5
constexpr uint16_t kAmmo = 49000;     // stacks of 100
constexpr uint16_t kMedikit = 20001;  // stacks of 5, no weight

// The default is a single medikit, which has no weight, so tests that care only about order can
// pass just an id.
IntrusivePtr<Stuff> Item(int64_t id, uint16_t proto = kMedikit, int16_t count = 1) {
  auto stuff = MakeIntrusive<Stuff>();
  stuff->SetPrototype(proto);
  stuff->id = id;
  stuff->count = count;
  return stuff;
}

// The items go in one after another, so cell n holds the n-th id. Equal medikits stay separate
// here, as adding does not merge stacks.
IntrusivePtr<GameContainer> Box(const std::vector<int64_t>& ids, int16_t capacity) {
  auto container = MakeIntrusive<GameContainer>(77, capacity);
  for (int64_t id : ids) container->Add(Item(id));
  return container;
}

// Lists the ids in cell order, so comparing the result checks positions as well as contents.
std::vector<int64_t> Ids(const IntrusivePtr<GameContainer>& container) {
  std::vector<int64_t> ids;
  for (const auto& item : container->GetItems()) ids.push_back(item->id);
  return ids;
}

// The sample prototypes and a recording log.
class ExchangeModel : public testing::Test {
 protected:
  void SetUp() override {
    // Has to come before the items are made, as they take their prototype by number.
    PrototypeRepository::Instance().LoadStuff("data/prototype/-stuff");
    log = AttachRecordingLog();
  }
  std::shared_ptr<RecordingLogTarget> log;
};

TEST_F(ExchangeModel, PressesPickDropAndSwap) {
  struct Press {
    int32_t side;
    int32_t cell;
    ExchangeStep step;
  };
  struct Case {
    std::string name;
    std::vector<int64_t> left;
    int16_t leftCapacity;
    std::vector<int64_t> right;
    int16_t rightCapacity;
    std::vector<Press> presses;
    std::vector<int64_t> leftAfter;
    std::vector<int64_t> rightAfter;
    int64_t carriedId;  // 0: nothing carried
    int32_t carriedSide;
    int32_t carriedIndex;
  };
  using S = ExchangeStep;
  // An item is taken out before it is put back in, so a drop on its own full side works: 1 dropped
  // on cell 2 of {1, 2, 3} gives {2, 3, 1}. A swap puts each item in the other's cell. A full side
  // with an empty cell pressed offers nothing to swap, so the carry stays as it was.
  const std::vector<Case> cases = {
      {"empty cell, nothing carried",
       {},
       5,
       {4},
       5,
       {{0, 0, S::kNothing}, {1, 1, S::kNothing}},
       {},
       {4},
       0,
       -1,
       -1},
      {"negative cell", {1}, 5, {}, 5, {{0, -1, S::kNothing}}, {1}, {}, 0, -1, -1},
      {"bad side", {1}, 5, {}, 5, {{2, 0, S::kNothing}, {-1, 0, S::kNothing}}, {1}, {}, 0, -1, -1},
      {"pick leaves the container alone", {1, 2, 3}, 5, {}, 5, {{0, 1, S::kPicked}}, {1, 2, 3}, {}, 2, 0, 1},
      {"drop past the last item lands at the end",
       {1, 2, 3},
       5,
       {4, 5},
       5,
       {{0, 0, S::kPicked}, {1, 9, S::kMoved}},
       {2, 3},
       {4, 5, 1},
       0,
       -1,
       -1},
      {"drop at the front",
       {1, 2},
       5,
       {4, 5},
       5,
       {{0, 1, S::kPicked}, {1, 0, S::kMoved}},
       {1},
       {2, 4, 5},
       0,
       -1,
       -1},
      {"drop on its own full side moves it",
       {1, 2, 3},
       3,
       {},
       5,
       {{0, 0, S::kPicked}, {0, 2, S::kMoved}},
       {2, 3, 1},
       {},
       0,
       -1,
       -1},
      {"full other side swaps over an occupied cell",
       {1, 2, 3},
       5,
       {4, 5},
       2,
       {{0, 0, S::kPicked}, {1, 1, S::kSwapped}},
       {5, 2, 3},
       {4, 1},
       0,
       -1,
       -1},
      {"full other side keeps the carry over an empty cell",
       {1, 2, 3},
       5,
       {4, 5},
       2,
       {{0, 2, S::kPicked}, {1, 2, S::kKept}},
       {1, 2, 3},
       {4, 5},
       3,
       0,
       2},
      {"the kept item is put down on its own side",
       {1, 2, 3},
       5,
       {4, 5},
       2,
       {{0, 2, S::kPicked}, {1, 5, S::kKept}, {0, 0, S::kMoved}},
       {3, 1, 2},
       {4, 5},
       0,
       -1,
       -1},
      {"from right to left", {}, 5, {4, 5}, 5, {{1, 1, S::kPicked}, {0, 0, S::kMoved}}, {5}, {4}, 0, -1, -1},
  };
  for (const auto& c : cases) {
    Model model;
    auto left = Box(c.left, c.leftCapacity);
    auto right = Box(c.right, c.rightCapacity);
    model.SetSides(left, right, 0, 0);
    for (size_t i = 0; i < c.presses.size(); ++i) {
      // Each step is compared, not just the end, because a refused press and a kept carry can
      // leave the same containers behind.
      EXPECT_EQ(c.presses[i].step, model.Press(c.presses[i].side, c.presses[i].cell))
          << c.name << " press " << i;
    }
    EXPECT_EQ(c.leftAfter, Ids(left)) << c.name;
    EXPECT_EQ(c.rightAfter, Ids(right)) << c.name;
    // The item is read only while something is carried; otherwise 0 stands for no item.
    EXPECT_EQ(c.carriedId, model.IsCarrying() ? model.GetCarry().item->id : 0) << c.name;
    // Side and index are both -1 when nothing is carried, and can be read in that state too.
    EXPECT_EQ(c.carriedSide, model.GetCarry().side) << c.name;
    EXPECT_EQ(c.carriedIndex, model.GetCarry().index) << c.name;
  }
}

TEST_F(ExchangeModel, CarriedItemThatLeftItsContainerIsNotDuplicated) {
  struct Case {
    std::string name;
    int16_t rightCapacity;
    int32_t dropSide;
    int32_t dropCell;
    std::vector<int64_t> leftAfter;
    std::vector<int64_t> rightAfter;
  };
  // The three drops take different paths, but item 1 is already gone, so each must leave {2, 3}
  // and {4, 5}. In the swap case item 4 must not be moved out either.
  const std::vector<Case> cases = {
      {"drop on the other side", 5, 1, 0, {2, 3}, {4, 5}},
      {"drop on its own side", 5, 0, 0, {2, 3}, {4, 5}},
      {"swap on the full other side", 2, 1, 0, {2, 3}, {4, 5}},
  };
  for (const auto& c : cases) {
    Model model;
    auto left = Box({1, 2, 3}, 5);
    auto right = Box({4, 5}, c.rightCapacity);
    model.SetSides(left, right, 0, 0);
    ASSERT_EQ(ExchangeStep::kPicked, model.Press(0, 0)) << c.name;
    // The game client used the item up meanwhile.
    ASSERT_TRUE(left->RemoveById(1));
    EXPECT_EQ(ExchangeStep::kLost, model.Press(c.dropSide, c.dropCell)) << c.name;
    EXPECT_FALSE(model.IsCarrying()) << c.name;
    EXPECT_EQ(c.leftAfter, Ids(left)) << c.name;
    EXPECT_EQ(c.rightAfter, Ids(right)) << c.name;
  }
  // One line per case, counted over the whole test, as the log is attached once in SetUp.
  EXPECT_EQ(3u, log->CountLinesWith("is no longer on its side"));
}

TEST_F(ExchangeModel, TheItemThatMovesLeavesWhenTwoShareAnId) {
  struct Press {
    int32_t side;
    int32_t cell;
  };
  struct Case {
    std::string name;
    int16_t rightCapacity;
    bool quick;
    std::vector<Press> presses;
    std::vector<std::string> leftAfter;
    std::vector<std::string> rightAfter;
  };
  // Left: 1, then the armour and the rifle, both id 7; right: 4.
  const std::vector<Case> cases = {
      {"quick move of the rifle", 5, true, {{0, 2}}, {"1", "armour 7"}, {"4", "rifle 7"}},
      {"quick move of the armour", 5, true, {{0, 1}}, {"1", "rifle 7"}, {"4", "armour 7"}},
      {"rifle put down on the other side", 5, false, {{0, 2}, {1, 0}}, {"1", "armour 7"}, {"rifle 7", "4"}},
      {"rifle put down on its own side", 5, false, {{0, 2}, {0, 0}}, {"rifle 7", "1", "armour 7"}, {"4"}},
      {"rifle swapped on the full other side",
       1,
       false,
       {{0, 2}, {1, 0}},
       {"1", "armour 7", "4"},
       {"rifle 7"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const IntrusivePtr<Stuff> armour = Item(7, kArmour);
    const IntrusivePtr<Stuff> rifle = Item(7, kRifle);
    const IntrusivePtr<Stuff> one = Item(1);
    const IntrusivePtr<Stuff> four = Item(4);
    auto left = MakeIntrusive<GameContainer>(77, 5);
    for (const IntrusivePtr<Stuff>& item : {one, armour, rifle}) left->Add(item);
    auto right = MakeIntrusive<GameContainer>(77, c.rightCapacity);
    right->Add(four);
    // Tells the items apart by object, since the armour and the rifle have the same id.
    const auto names = [&](const IntrusivePtr<GameContainer>& container) {
      std::vector<std::string> out;
      for (const IntrusivePtr<Stuff>& item : container->GetItems()) {
        out.push_back(item == armour ? "armour 7" : item == rifle ? "rifle 7" : item == one ? "1" : "4");
      }
      return out;
    };
    Model model;
    model.SetSides(left, right, 0, 0);
    if (c.quick) {
      // A quick move uses just the first entry of the presses, as the cell to move from.
      EXPECT_TRUE(model.QuickMove(c.presses[0].side, c.presses[0].cell));
    } else {
      for (const Press& press : c.presses) model.Press(press.side, press.cell);
    }
    EXPECT_FALSE(model.IsCarrying());
    EXPECT_EQ(names(left), c.leftAfter);
    EXPECT_EQ(names(right), c.rightAfter);
  }
}

TEST_F(ExchangeModel, QuickMoveToTheSameIndexOfTheOtherSide) {
  struct Case {
    std::string name;
    int16_t rightCapacity;
    bool carrying;
    int32_t side;
    int32_t cell;
    bool moved;
    std::vector<int64_t> leftAfter;
    std::vector<int64_t> rightAfter;
  };
  // The cell number carries over: item 2 from cell 1 lands between 4 and 5. Cell 2 is past the
  // last item on the right, so item 3 goes to the end. Unlike a press, a quick move never swaps
  // with a full side.
  const std::vector<Case> cases = {
      {"left to right", 5, false, 0, 1, true, {1, 3}, {4, 2, 5}},
      {"right to left", 5, false, 1, 1, true, {1, 5, 2, 3}, {4}},
      {"past the end of the other side", 5, false, 0, 2, true, {1, 2}, {4, 5, 3}},
      {"other side full", 2, false, 0, 0, false, {1, 2, 3}, {4, 5}},
      {"while carrying", 5, true, 0, 1, false, {1, 2, 3}, {4, 5}},
      {"empty cell", 5, false, 0, 3, false, {1, 2, 3}, {4, 5}},
      {"bad side", 5, false, 3, 0, false, {1, 2, 3}, {4, 5}},
  };
  for (const auto& c : cases) {
    Model model;
    auto left = Box({1, 2, 3}, 5);
    auto right = Box({4, 5}, c.rightCapacity);
    model.SetSides(left, right, 0, 0);
    if (c.carrying) {
      // Picks up item 3 from cell 2, while the quick move below asks for cell 1, so the refusal is
      // due to the carry and not to the item.
      ASSERT_EQ(ExchangeStep::kPicked, model.Press(0, 2)) << c.name;
    }
    EXPECT_EQ(c.moved, model.QuickMove(c.side, c.cell)) << c.name;
    EXPECT_EQ(c.leftAfter, Ids(left)) << c.name;
    EXPECT_EQ(c.rightAfter, Ids(right)) << c.name;
    // A refused quick move must leave an existing carry in place.
    EXPECT_EQ(c.carrying, model.IsCarrying()) << c.name;
  }
}

TEST_F(ExchangeModel, MoveAllWhileTheOtherSideHasRoom) {
  struct Case {
    std::string name;
    std::vector<int64_t> right;
    int16_t rightCapacity;
    int32_t side;
    std::vector<int64_t> leftAfter;
    std::vector<int64_t> rightAfter;
  };
  // The side names where the items come from. They are appended in their order until the other
  // side is full: with 9 already there and a capacity of 4, items 1, 2 and 3 fit, and 4 and 5 stay
  // behind.
  const std::vector<Case> cases = {
      {"room for three takes the first three", {}, 3, 0, {4, 5}, {1, 2, 3}},
      {"after what is there", {9}, 4, 0, {4, 5}, {9, 1, 2, 3}},
      {"everything fits", {}, 10, 0, {}, {1, 2, 3, 4, 5}},
      {"no room", {9}, 1, 0, {1, 2, 3, 4, 5}, {9}},
      {"right to left", {9, 8}, 5, 1, {1, 2, 3, 4, 5, 9, 8}, {}},
      {"bad side", {9}, 5, 2, {1, 2, 3, 4, 5}, {9}},
  };
  for (const auto& c : cases) {
    Model model;
    auto left = Box({1, 2, 3, 4, 5}, 10);
    auto right = Box(c.right, c.rightCapacity);
    model.SetSides(left, right, 0, 0);
    // Every case starts with a carried item, so the check below shows that the carry ends even
    // when nothing can move or the side is bad.
    ASSERT_EQ(ExchangeStep::kPicked, model.Press(0, 0));
    model.MoveAll(c.side);
    EXPECT_FALSE(model.IsCarrying()) << c.name;
    EXPECT_EQ(c.leftAfter, Ids(left)) << c.name;
    EXPECT_EQ(c.rightAfter, Ids(right)) << c.name;
  }
}

TEST_F(ExchangeModel, SortAndPackOneSide) {
  Model model;
  auto left = MakeIntrusive<GameContainer>(1, 10);
  left->Add(Item(11, kAmmo, 60));
  left->Add(Item(12, kMedikit, 2));
  left->Add(Item(13, kRifle));
  left->Add(Item(14, kAmmo, 70));
  left->Add(Item(15, kArmour));
  left->Add(Item(16, kMedikit, 2));
  auto right = Box({4, 5}, 5);
  model.SetSides(left, right, 0, 0);

  ASSERT_EQ(ExchangeStep::kPicked, model.Press(0, 0));
  model.Sort(0);
  EXPECT_FALSE(model.IsCarrying());
  // Kind up (armour 0, weapon 1, medikit 2, supply 4), then count down.
  EXPECT_EQ((std::vector<int64_t>{15, 13, 16, 12, 14, 11}), Ids(left));
  EXPECT_EQ((std::vector<int64_t>{4, 5}), Ids(right));

  ASSERT_EQ(ExchangeStep::kPicked, model.Press(0, 0));
  model.Pack(0);
  EXPECT_FALSE(model.IsCarrying());
  // Ammunition 70 + 60 fills the first stack to 100 and leaves 30; medikits 2 + 2 make one stack of 4.
  EXPECT_EQ((std::vector<int64_t>{15, 13, 16, 14, 11}), Ids(left));
  std::vector<int16_t> counts;
  for (const auto& item : left->GetItems()) counts.push_back(item->count);
  // The counts follow the ids above, so 100 belongs to item 14 and 30 to item 11.
  EXPECT_EQ((std::vector<int16_t>{1, 1, 4, 100, 30}), counts);
}

TEST_F(ExchangeModel, WeightAgainstTheLimit) {
  struct Case {
    int32_t limit;
    bool overweight;
    std::u16string text;
  };
  // Rifle 5 and armour 6: weight 11.
  const std::vector<Case> cases = {
      {0, false, u"11"}, {11, false, u"11/11"}, {10, true, u"11/10"}, {12, false, u"11/12"}};
  for (const auto& c : cases) {
    Model model;
    auto left = MakeIntrusive<GameContainer>(1, 10);
    left->Add(Item(1, kRifle));
    left->Add(Item(2, kArmour));
    // The right side is empty and has no limit, which gives the plain "0" checked at the end of
    // each case.
    model.SetSides(left, Box({}, 5), c.limit, 0);
    EXPECT_EQ(c.overweight, model.IsOverweight(0)) << c.limit;
    EXPECT_EQ(c.text, model.WeightText(0)) << c.limit;
    EXPECT_FALSE(model.IsOverweight(1));
    EXPECT_EQ(u"0", model.WeightText(1));
  }
}

TEST_F(ExchangeModel, CountAgainstTheCapacity) {
  struct Case {
    size_t items;
    int16_t capacity;
    std::u16string text;
    uint32_t color;
  };
  // The colour changes once the count reaches the capacity, so 5/5 and 500/5 look the same, and
  // 0/0 counts as full.
  const std::vector<Case> cases = {{3, 5, u"3/5", 0xFFFFFFFF},
                                   {5, 5, u"5/5", 0xFFFF7711},
                                   {500, 5, u"500/5", 0xFFFF7711},
                                   {0, 0, u"0/0", 0xFFFF7711},
                                   {0, 5, u"0/5", 0xFFFFFFFF}};
  for (const auto& c : cases) {
    Model model;
    auto right = MakeIntrusive<GameContainer>(1, c.capacity);
    // Adding does not enforce the capacity, which is how 500 items get into a container for 5.
    for (size_t i = 0; i < c.items; ++i) right->Add(Item(static_cast<int64_t>(100 + i)));
    model.SetSides(Box({}, 5), right, 0, 0);
    EXPECT_EQ(c.text, model.CountText(1)) << c.items;
    EXPECT_EQ(c.color, model.CountColor(1)) << c.items;
  }
}

TEST_F(ExchangeModel, NewSidesDropTheCarryAndMissingSidesAreSafe) {
  Model model;
  auto left = Box({1, 2}, 5);
  model.SetSides(left, Box({}, 5), 0, 0);
  ASSERT_EQ(ExchangeStep::kPicked, model.Press(0, 0));
  // Setting the sides again ends the carry even though the left container is the same one; the
  // right side is now missing.
  model.SetSides(left, nullptr, 0, 0);
  EXPECT_FALSE(model.IsCarrying());
  EXPECT_EQ(ExchangeStep::kNothing, model.Press(1, 0));
  // A quick move has nowhere to go here, and neither has MoveAll below, so both items stay on the
  // left.
  EXPECT_FALSE(model.QuickMove(0, 0));
  model.MoveAll(0);
  model.Sort(1);
  model.Pack(1);
  EXPECT_EQ((std::vector<int64_t>{1, 2}), Ids(left));
  // A missing side reads as an empty one with no capacity.
  EXPECT_EQ(u"0/0", model.CountText(1));
  // Only the press logs this line; the other calls on the missing side return without it.
  EXPECT_EQ(1u, log->CountLinesWith("ExchangeModel::Press: no container on side 1"));
}

}  // namespace
}  // namespace qlx::test::exchange_model_test
