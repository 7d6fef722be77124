/*
 * Drives the inventory editing model through presses, right clicks, drops, hand-overs and commits,
 * and compares its slots, item order, held item, popups and sounds. The model edits a working
 * copy: binding fills it from the unit and its backpack, and the unit's slots change only when the
 * edit is committed. Slots hold item ids while the items themselves stay in the backpack, so
 * wearing something does not reorder it. Tables of cases set the fixture up again for each row,
 * then adjust it and bind anew.
 */
#include "client/items/inventory/InventoryEditModel.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "client/items/inventory/InventoryEditFacts.h"
#include "game/model/GameContainer.h"
#include "game/model/PrototypeRepository.h"
#include "game/model/Stuff.h"
#include "game/model/Unit.h"
#include "tests/support/items/TwinNames.h"

namespace qlx::test::inventory_edit_model_test {
namespace {

using Model = ::qlx::InventoryEditModel;
using Popup = StorageEditResult::Popup;

constexpr uint16_t kRifleProto = 50001;
constexpr uint16_t kPistolProto = 58001;
constexpr uint16_t kArmourProto = 10001;
constexpr uint16_t kSilencerProto = 50030;  // made for the rifle
constexpr uint16_t kAmmoProto = 49000;

// Item ids of the fixture, in backpack order.
constexpr int64_t kRifle = 1;
constexpr int64_t kPistol = 2;
constexpr int64_t kArmour = 3;
constexpr int64_t kSilencer = 4;
constexpr int64_t kAmmoA = 5;
constexpr int64_t kAmmoB = 6;
constexpr int64_t kSecondPistol = 7;

// Answers the model's questions from plain fields. Requirements are met unless an item's id is
// listed as failing, and by default a battle is running and units 0 to 2 are alive.
class FakeInventoryFacts : public InventoryEditFacts {
 public:
  bool MeetsRequirements(const Stuff& item) const override { return failing.count(item.id) == 0; }
  bool IsBattleRunning() const override { return battle; }
  bool IsUnitAlive(int32_t unit) const override { return alive.count(unit) != 0; }

  std::set<int64_t> failing;
  bool battle = true;
  std::set<int32_t> alive{0, 1, 2};
};

// With a count of 1 each, the two ammunition items are partial stacks that packing can join.
IntrusivePtr<Stuff> Item(int64_t id, uint16_t proto) {
  auto stuff = MakeIntrusive<Stuff>();
  stuff->SetPrototype(proto);
  stuff->id = id;
  stuff->count = 1;
  return stuff;
}

// Keeps the container's order, so a comparison checks positions as well as contents.
std::vector<int64_t> Ids(const IntrusivePtr<GameContainer>& container) {
  std::vector<int64_t> ids;
  for (const auto& item : container->GetItems()) ids.push_back(item->id);
  return ids;
}

// 0 stands for an empty hand, which is unambiguous because the fixture's ids start at 1.
int64_t HeldId(const Model& model) { return model.GetHeld() ? model.GetHeld()->id : 0; }

// A unit wearing armour and the rifle, its 12-place backpack holding the rifle, a pistol, the armour, the
// rifle's silencer, two partial ammunition stacks and a second pistol.
class InventoryEditModelFixture : public ::testing::Test {
 protected:
  // Also called by hand for each row of a table, so it must replace everything a row can change:
  // unit, backpack, facts and model. Items are added in id order, which puts id n in cell n - 1;
  // the silencer, id 4, is in cell 3.
  void SetUp() override {
    PrototypeRepository::Instance().LoadStuff("data/prototype/-stuff");
    unit = MakeIntrusive<Unit>(501, 0);
    // Index 0 is the armour slot, 1 and 2 are the weapon slots, and 0 marks an empty slot.
    unit->slotStuffIds = {kArmour, kRifle, 0};
    backpack = MakeIntrusive<GameContainer>(501, 12);
    backpack->Add(Item(kRifle, kRifleProto));
    backpack->Add(Item(kPistol, kPistolProto));
    backpack->Add(Item(kArmour, kArmourProto));
    backpack->Add(Item(kSilencer, kSilencerProto));
    backpack->Add(Item(kAmmoA, kAmmoProto));
    backpack->Add(Item(kAmmoB, kAmmoProto));
    backpack->Add(Item(kSecondPistol, kPistolProto));
    facts = FakeInventoryFacts{};
    Rebind();
  }

  // Builds a new model, so a held item and the drop container of the former one are gone. Changes
  // to the unit's slots or the backpack reach the working copy only by binding, so tests call this
  // after making them.
  void Rebind() {
    holder.emplace(facts);
    holder->Bind(unit, backpack);
  }

  Model& model() { return *holder; }

  // The item of the working copy that the grid shows with the id; null for id 0.
  IntrusivePtr<Stuff> Shown(int64_t id) {
    // Looks in the working copy as it is at the moment, after earlier presses. With two items of
    // one id it cannot tell which is meant, which is why the twin tests keep pointers instead.
    return id != 0 && model().GetWorking() ? model().GetWorking()->FindById(id) : nullptr;
  }

  // A second pistol of the second pistol's id at the backpack's end; the twins are taken from the new
  // working copy.
  void AddTwin() {
    backpack->Add(Item(kSecondPistol, kPistolProto));
    Rebind();
    // The seven fixture items fill cells 0 to 6, so the original second pistol is in cell 6 and
    // the added one in cell 7.
    firstTwin = model().GetWorking()->GetAt(6);
    secondTwin = model().GetWorking()->GetAt(7);
  }
  // Both twins have id 7, so an id list could not show which one moved; the names distinguish them
  // through the two pointers.
  std::vector<std::string> Names(const IntrusivePtr<GameContainer>& container) const {
    return TwinNames(*container, firstTwin, secondTwin);
  }

  // Declared before the model that is built from it, so it is destroyed after the model.
  FakeInventoryFacts facts;
  std::optional<Model> holder;
  IntrusivePtr<Unit> unit;
  IntrusivePtr<GameContainer> backpack;
  IntrusivePtr<Stuff> firstTwin;
  IntrusivePtr<Stuff> secondTwin;
};

using InventoryEditModel = InventoryEditModelFixture;

// One left press. Whether it picks up or places depends on whether the model already holds an
// item, so the same slot and cell can mean either.
struct Press {
  int32_t slot;  // -1 the grid
  int32_t cell;
  int64_t itemId;  // what the grid shows in the cell
};

// One row: the starting slots and unmet requirements, the presses, then the expected state. The
// popup and the sounds are those of the last press only, while slots, order and held item are the
// result of all presses.
struct PlaceCase {
  const char* name;
  std::array<int64_t, 3> slots;  // the unit's slots before
  std::set<int64_t> failing;
  std::vector<Press> presses;
  std::array<int64_t, 3> working;
  std::vector<int64_t> backpack;
  int64_t held;
  Popup popup;
  std::vector<std::string> lastSounds;
};

// A press with an empty hand takes the item and the next one places it. Moving the pistol from
// cell 1 to cell 40 shows the limit: the target lies past the end, so 1 2 3 4 5 6 7 becomes 1 3 4
// 5 6 7 2. A refused placement leaves slots and order alone and keeps the item held.
TEST_F(InventoryEditModel, PressesPickAndPlace) {
  // Expected wherever only slots change, since a worn item keeps its place in the backpack.
  const std::vector<int64_t> unchanged = {1, 2, 3, 4, 5, 6, 7};
  const std::vector<PlaceCase> rows = {
      {"the first weapon dragged to an empty slot 2 leaves slot 1 empty",
       {kArmour, kRifle, 0},
       {},
       {{1, 0, 0}, {2, 0, 0}},
       {kArmour, 0, kRifle},
       unchanged,
       0,
       Popup::kNone,
       {"/sound/stuffput.ogg", "/sound/useweapon.ogg"}},
      {"onto an occupied slot 2 the former second weapon is held",
       {kArmour, kRifle, kPistol},
       {},
       {{1, 0, 0}, {2, 0, 0}},
       {kArmour, 0, kRifle},
       unchanged,
       kPistol,
       Popup::kNone,
       {"/sound/stuffget.ogg", "/sound/useweapon.ogg"}},
      {"the equipped rifle taken from the grid into slot 2 leaves slot 1",
       {kArmour, kRifle, 0},
       {},
       {{-1, 0, kRifle}, {2, 0, 0}},
       {kArmour, 0, kRifle},
       unchanged,
       0,
       Popup::kNone,
       {"/sound/stuffput.ogg", "/sound/useweapon.ogg"}},
      {"an equipped weapon picked from the grid and pressed on its slot returns unchanged",
       {kArmour, kRifle, 0},
       {},
       {{-1, 0, kRifle}, {1, 0, 0}},
       {kArmour, kRifle, 0},
       unchanged,
       0,
       Popup::kNone,
       {"/sound/stuffput.ogg"}},
      {"a pistol on the armour slot stays held",
       {kArmour, kRifle, 0},
       {},
       {{-1, 1, kPistol}, {0, 0, 0}},
       {kArmour, kRifle, 0},
       unchanged,
       kPistol,
       Popup::kNone,
       {}},
      {"an unmet requirement refuses the slot with the requirement popup",
       {kArmour, kRifle, 0},
       {kPistol},
       {{-1, 1, kPistol}, {2, 0, 0}},
       {kArmour, kRifle, 0},
       unchanged,
       kPistol,
       Popup::kRequirements,
       {}},
      {"placed at cell 0 the item moves to the front",
       {kArmour, kRifle, 0},
       {},
       {{-1, 3, kSilencer}, {-1, 0, 0}},
       {kArmour, kRifle, 0},
       {4, 1, 2, 3, 5, 6, 7},
       0,
       Popup::kNone,
       {"/sound/stuffput.ogg"}},
      {"placed past the end the item moves to the end",
       {kArmour, kRifle, 0},
       {},
       {{-1, 1, kPistol}, {-1, 40, 0}},
       {kArmour, kRifle, 0},
       {1, 3, 4, 5, 6, 7, 2},
       0,
       Popup::kNone,
       {"/sound/stuffput.ogg"}},
      {"an empty slot with nothing held does nothing",
       {kArmour, kRifle, 0},
       {},
       {{2, 0, 0}},
       {kArmour, kRifle, 0},
       unchanged,
       0,
       Popup::kNone,
       {}},
      {"the silencer on the rifle asks and stays held",
       {kArmour, kRifle, kPistol},
       {},
       {{-1, 3, kSilencer}, {1, 0, 0}},
       {kArmour, kRifle, kPistol},
       unchanged,
       kSilencer,
       Popup::kUpgradeQuery,
       {}},
      {"the silencer on the pistol is an error and stays held",
       {kArmour, kRifle, kPistol},
       {},
       {{-1, 3, kSilencer}, {2, 0, 0}},
       {kArmour, kRifle, kPistol},
       unchanged,
       kSilencer,
       Popup::kUpgradeError,
       {}},
  };
  for (const PlaceCase& row : rows) {
    SCOPED_TRACE(row.name);
    // The framework sets up once per test, not per row. The row's slots and failing ids have to
    // follow this call, which would overwrite them, and come before the new binding, which reads
    // the slots.
    SetUp();
    unit->slotStuffIds = row.slots;
    facts.failing = row.failing;
    Rebind();
    StorageEditResult last;
    for (const Press& press : row.presses)
      last = model().PickOrPlace(press.slot, press.cell, Shown(press.itemId));
    EXPECT_EQ(row.working, model().GetWorkingSlots());
    EXPECT_EQ(row.backpack, Ids(model().GetWorking()));
    EXPECT_EQ(row.held, HeldId(model()));
    EXPECT_EQ(row.popup, last.popup);
    EXPECT_EQ(row.lastSounds, last.sounds);
  }
}

// Two items share id 7, so a model that searched by id could move the wrong one. The item the grid
// shows is passed as a pointer, and that very object has to move, whichever twin comes first in
// the backpack.
TEST_F(InventoryEditModel, TheItemTakenMovesWhenTwoShareAnId) {
  enum class Act { kPress, kRightClick, kDrop };
  enum class Shows { kNothing, kFirst, kSecond };
  struct Step {
    Act act;
    int32_t slot;  // -1 the grid
    int32_t cell;
    Shows shows;  // what the grid shows in the cell
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::string> backpack;
    std::vector<std::string> dropped;
    std::array<int64_t, 3> working;
  };
  // The backpack: 1 to 6, 7 first, 7 second; armour and rifle worn.
  const std::vector<Case> cases = {
      {"right click on the second equips it and moves nothing",
       {{Act::kRightClick, -1, 7, Shows::kSecond}},
       {"1", "2", "3", "4", "5", "6", "7 first", "7 second"},
       {},
       {kArmour, kRifle, kSecondPistol}},
      {"the second put to the front",
       {{Act::kPress, -1, 7, Shows::kSecond}, {Act::kPress, -1, 0, Shows::kNothing}},
       {"7 second", "1", "2", "3", "4", "5", "6", "7 first"},
       {},
       {kArmour, kRifle, 0}},
      {"the second put before the first",
       {{Act::kPress, -1, 7, Shows::kSecond}, {Act::kPress, -1, 6, Shows::kFirst}},
       {"1", "2", "3", "4", "5", "6", "7 second", "7 first"},
       {},
       {kArmour, kRifle, 0}},
      {"the second dropped",
       {{Act::kPress, -1, 7, Shows::kSecond}, {Act::kDrop, -1, 0, Shows::kNothing}},
       {"1", "2", "3", "4", "5", "6", "7 first"},
       {"7 second"},
       {kArmour, kRifle, 0}},
      {"the first dropped",
       {{Act::kPress, -1, 6, Shows::kFirst}, {Act::kDrop, -1, 0, Shows::kNothing}},
       {"1", "2", "3", "4", "5", "6", "7 second"},
       {"7 first"},
       {kArmour, kRifle, 0}},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    SetUp();
    AddTwin();
    for (const Step& step : row.steps) {
      const IntrusivePtr<Stuff> shown = step.shows == Shows::kFirst    ? firstTwin
                                        : step.shows == Shows::kSecond ? secondTwin
                                                                       : nullptr;
      switch (step.act) {
        case Act::kPress:
          model().PickOrPlace(step.slot, step.cell, shown);
          break;
        case Act::kRightClick:
          // The slot ends up with id 7, which would be the same for either twin; what this row
          // adds is that the order of the backpack is kept.
          EXPECT_TRUE(model().EquipItem(step.slot, shown).rebuild);
          break;
        case Act::kDrop:
          // A battle is running by default, so the drop happens in this call, without a question
          // to confirm.
          EXPECT_TRUE(model().AskDrop().rebuild);
          break;
      }
    }
    EXPECT_EQ(nullptr, model().GetHeld());
    EXPECT_EQ(row.backpack, Names(model().GetWorking()));
    EXPECT_EQ(row.dropped, Names(model().GetDrop()));
    EXPECT_EQ(row.working, model().GetWorkingSlots());
  }
}

// The hand-over has to take the matching twin out of both the working copy and the unit's own
// backpack. In the third row the second twin is first moved to cell 0 and picked up there, so its
// cell no longer agrees with the backpack, where it is still in cell 7.
TEST_F(InventoryEditModel, HandOverMovesTheVeryItemHeld) {
  struct Case {
    const char* name;
    int16_t otherCapacity;
    std::vector<Press> presses;  // the twins by cell: 6 the first, 7 the second
    std::vector<std::string> working;
    std::vector<std::string> own;
    std::vector<std::string> other;
    int64_t held;
  };
  const std::vector<std::string> all = {"1", "2", "3", "4", "5", "6", "7 first", "7 second"};
  const std::vector<Case> cases = {
      {"the second handed over",
       4,
       {{-1, 7, 0}},
       {"1", "2", "3", "4", "5", "6", "7 first"},
       {"1", "2", "3", "4", "5", "6", "7 first"},
       {"7 second"},
       0},
      {"the first handed over",
       4,
       {{-1, 6, 0}},
       {"1", "2", "3", "4", "5", "6", "7 second"},
       {"1", "2", "3", "4", "5", "6", "7 second"},
       {"7 first"},
       0},
      {"the second moved to the front, then handed over",
       4,
       {{-1, 7, 0}, {-1, 0, 0}, {-1, 0, 0}},
       {"1", "2", "3", "4", "5", "6", "7 first"},
       {"1", "2", "3", "4", "5", "6", "7 first"},
       {"7 second"},
       0},
      {"a full unit takes nothing and the item stays held", 0, {{-1, 7, 0}}, all, all, {}, kSecondPistol},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    SetUp();
    AddTwin();
    // The backpack holds other objects than the working copy, so its twins need pointers of their
    // own. They are taken before the hand-over, which removes one of them.
    const IntrusivePtr<Stuff> firstOwn = backpack->GetAt(6);
    const IntrusivePtr<Stuff> secondOwn = backpack->GetAt(7);
    // A capacity of 0 makes the receiving container full from the start.
    auto other = MakeIntrusive<GameContainer>(502, row.otherCapacity);
    for (const Press& press : row.presses) {
      const IntrusivePtr<Stuff> shown = model().GetWorking()->GetAt(press.cell);
      // The grid item is passed only when picking up; a placing press gets null, as the hand is
      // already full.
      model().PickOrPlace(press.slot, press.cell, model().GetHeld() ? nullptr : shown);
    }
    model().HandOver(backpack, other);
    EXPECT_EQ(row.working, Names(model().GetWorking()));
    EXPECT_EQ(row.own, TwinNames(*backpack, firstOwn, secondOwn));
    EXPECT_EQ(row.other, Names(other));
    EXPECT_EQ(row.held, HeldId(model()));
  }
}

// Pressing the silencer on the rifle only asks; the installation is a second call that uses the
// item still held. It removes the silencer, id 4, from the working copy and writes the upgrade
// into the rifle there.
TEST_F(InventoryEditModel, InstallingTheSilencerConsumesIt) {
  unit->slotStuffIds = {kArmour, kRifle, 0};
  Rebind();
  model().PickOrPlace(-1, 3, Shown(kSilencer));
  ASSERT_EQ(Popup::kUpgradeQuery, model().PickOrPlace(1, 0, nullptr).popup);
  const StorageEditResult result = model().InstallUpgrade();
  EXPECT_EQ((std::vector<std::string>{"/sound/upgradestuff.ogg", "/sound/stuffput.ogg"}), result.sounds);
  EXPECT_EQ((std::vector<int64_t>{1, 2, 3, 5, 6, 7}), Ids(model().GetWorking()));
  // The stored upgrade is 50031, not the 50030 that is the consumed item's own prototype.
  EXPECT_EQ(50031, model().GetWorking()->FindById(kRifle)->upgrades[0]);
  EXPECT_EQ(0, HeldId(model()));
  // The unit's own container is untouched until the commit.
  EXPECT_EQ(0, backpack->FindById(kRifle)->upgrades[0]);
  EXPECT_EQ(7, backpack->GetCount());
}

// Slot -1 equips the item from the grid, any other slot is emptied. The second pistol finds both
// weapon slots taken and the silencer fits none, so nothing changes and no sound is played.
TEST_F(InventoryEditModel, RightClickEquipsIntoTheFirstFreeFittingSlot) {
  unit->slotStuffIds = {0, 0, 0};
  Rebind();
  struct Step {
    int32_t slot;
    int64_t itemId;
    std::array<int64_t, 3> working;
    std::vector<std::string> sounds;
  };
  const std::vector<Step> steps = {
      {-1, kRifle, {0, kRifle, 0}, {"/sound/useweapon.ogg"}},
      {-1, kPistol, {0, kRifle, kPistol}, {"/sound/useweapon.ogg"}},
      {-1, kSecondPistol, {0, kRifle, kPistol}, {}},
      {-1, kSilencer, {0, kRifle, kPistol}, {}},
      {-1, kArmour, {kArmour, kRifle, kPistol}, {"/sound/usearmor.ogg"}},
      {-1, kRifle, {kArmour, kRifle, kPistol}, {}},  // already equipped
      {1, 0, {kArmour, 0, kPistol}, {"/sound/stuffput.ogg"}},
      {1, 0, {kArmour, 0, kPistol}, {}},  // an empty slot
  };
  // The steps share one model, so each starts from the slots the previous one left; their order
  // matters.
  for (size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(i);
    const StorageEditResult result = model().EquipItem(steps[i].slot, Shown(steps[i].itemId));
    EXPECT_EQ(steps[i].working, model().GetWorkingSlots());
    EXPECT_EQ(steps[i].sounds, result.sounds);
  }
  // Equipping and taking off only write slot ids, so all seven items are still there.
  EXPECT_EQ(7, model().GetWorking()->GetCount());
}

TEST_F(InventoryEditModel, RightClickSkipsASlotWhoseRequirementsAreUnmet) {
  unit->slotStuffIds = {0, 0, 0};
  facts.failing = {kRifle};
  Rebind();
  // No popup here, while a press that places an item with unmet requirements on a slot does bring
  // one up.
  EXPECT_EQ(Popup::kNone, model().EquipItem(-1, Shown(kRifle)).popup);
  EXPECT_EQ((std::array<int64_t, 3>{0, 0, 0}), model().GetWorkingSlots());
}

TEST_F(InventoryEditModel, CancelHoldReturnsTheItemToItsSlot) {
  // Taking the rifle from slot 1 empties that slot in the working copy at once, so cancelling has
  // to write it back.
  model().PickOrPlace(1, 0, nullptr);
  EXPECT_EQ((std::array<int64_t, 3>{kArmour, 0, 0}), model().GetWorkingSlots());
  model().CancelHold();
  EXPECT_EQ((std::array<int64_t, 3>{kArmour, kRifle, 0}), model().GetWorkingSlots());
  EXPECT_EQ(0, HeldId(model()));
  // Taken from the grid it just goes.
  model().PickOrPlace(-1, 1, Shown(kPistol));
  model().CancelHold();
  EXPECT_EQ((std::array<int64_t, 3>{kArmour, kRifle, 0}), model().GetWorkingSlots());
  EXPECT_EQ(0, HeldId(model()));
}

// Stacks 5 and 6 hold one round each. The earlier one is kept with 1 + 1 = 2 and the later one, id
// 6, disappears.
TEST_F(InventoryEditModel, PackingJoinsTheTwoPartialStacks) {
  model().Pack();
  EXPECT_EQ((std::vector<int64_t>{1, 2, 3, 4, 5, 7}), Ids(model().GetWorking()));
  EXPECT_EQ(2, model().GetWorking()->FindById(kAmmoA)->count);
}

// In a battle the first call already moves the item to the drop container. Outside one it only
// asks, and the item stays out of that container until the second call confirms.
TEST_F(InventoryEditModel, DroppingInABattleIsAtOnceAndOutsideAsked) {
  model().PickOrPlace(-1, 1, Shown(kPistol));
  EXPECT_EQ(Popup::kNone, model().AskDrop().popup);
  EXPECT_EQ((std::vector<int64_t>{kPistol}), Ids(model().GetDrop()));
  EXPECT_EQ((std::vector<int64_t>{1, 3, 4, 5, 6, 7}), Ids(model().GetWorking()));
  EXPECT_EQ(1000, model().GetDrop()->capacity);
  EXPECT_EQ(0, model().GetDrop()->ownerId);

  facts.battle = false;
  // The new model starts with an empty drop container and the pistol back in its working copy, so
  // the second half does not depend on the first.
  Rebind();
  model().PickOrPlace(-1, 1, Shown(kPistol));
  EXPECT_EQ(Popup::kDropQuery, model().AskDrop().popup);
  EXPECT_EQ(0, model().GetDrop()->GetCount());
  model().DropItem();
  EXPECT_EQ((std::vector<int64_t>{kPistol}), Ids(model().GetDrop()));
  // Nothing held: nothing to drop.
  EXPECT_FALSE(model().DropItem().rebuild);
}

// One commit: the unit's slots before it, the presses, whether a change is reported, and the slots
// that the unit and the working copy must then share.
struct CommitCase {
  const char* name;
  std::array<int64_t, 3> unitSlots;
  std::vector<Press> presses;
  bool changed;
  std::array<int64_t, 3> after;  // the unit's and the working slots
};

// A change is reported for a different order of items, for different slots and for a corrected
// slot. The last two rows make no press: id 99 is not in the backpack and a pistol does not fit
// the armour slot, so each is replaced by 0 and the commit returns true.
TEST_F(InventoryEditModel, CommitFindsChangesAndCorrectsSlots) {
  const std::vector<CommitCase> rows = {
      {"equal containers and slots", {kArmour, kRifle, 0}, {}, false, {kArmour, kRifle, 0}},
      {"a moved item", {kArmour, kRifle, 0}, {{-1, 1, kPistol}, {-1, 0, 0}}, true, {kArmour, kRifle, 0}},
      {"a new slot", {kArmour, kRifle, 0}, {{-1, 1, kPistol}, {2, 0, 0}}, true, {kArmour, kRifle, kPistol}},
      {"a slot naming a missing item", {kArmour, kRifle, 99}, {}, true, {kArmour, kRifle, 0}},
      {"a slot naming a misfitting item", {kPistol, kRifle, 0}, {}, true, {0, kRifle, 0}},
  };
  for (const CommitCase& row : rows) {
    SCOPED_TRACE(row.name);
    SetUp();
    unit->slotStuffIds = row.unitSlots;
    Rebind();
    for (const Press& press : row.presses) model().PickOrPlace(press.slot, press.cell, Shown(press.itemId));
    EXPECT_EQ(row.changed, model().CommitSlots(backpack));
    EXPECT_EQ(row.after, unit->slotStuffIds);
    EXPECT_EQ(row.after, model().GetWorkingSlots());
  }
}

// Binds the existing model again instead of building a new one, because only then is there a hold
// to keep. The unit's own slots still name the rifle in slot 1, so the refresh has to clear that
// slot again while the rifle is held.
TEST_F(InventoryEditModel, ARefreshKeepsTheHoldOnlyWhileTheItemIsThere) {
  model().PickOrPlace(1, 0, nullptr);  // the rifle from its slot
  // The same items again: the rifle stays on the mouse, its slot still its source.
  StorageEditResult result = model().Bind(unit, backpack);
  EXPECT_EQ(kRifle, HeldId(model()));
  EXPECT_EQ(1, model().GetHeldSource());
  EXPECT_EQ((std::array<int64_t, 3>{kArmour, 0, 0}), model().GetWorkingSlots());
  EXPECT_FALSE(result.heldChanged);
  model().CancelHold();
  EXPECT_EQ((std::array<int64_t, 3>{kArmour, kRifle, 0}), model().GetWorkingSlots());

  // The server took the held pistol away: the hold ends and nothing can be dropped.
  model().PickOrPlace(-1, 1, Shown(kPistol));
  // The working copy still contains the pistol at this point; the loss is noticed by the binding
  // that follows.
  backpack->RemoveById(kPistol);
  result = model().Bind(unit, backpack);
  EXPECT_EQ(0, HeldId(model()));
  EXPECT_TRUE(result.heldChanged);
  EXPECT_TRUE(result.rebuild);
  EXPECT_FALSE(model().AskDrop().rebuild);
  EXPECT_EQ(0, model().GetDrop()->GetCount());
}

// One search for the unit to show next: where it starts, which units live, and the index it must
// return.
struct NextUnitCase {
  const char* name;
  int32_t current;
  std::set<int32_t> alive;
  int32_t next;
};

// From 0 with units 0 and 2 alive, index 1 is passed over and 2 is the answer; from 2 the search
// wraps round to 0. With nobody alive it must still end: both rows expect 1, which is 10 modulo
// the three units, wherever the search began.
TEST(InventoryEditModelNextUnit, SkipsDeadUnits) {
  const std::vector<NextUnitCase> rows = {
      {"all alive", 0, {0, 1, 2}, 1},           {"wraps to 0", 2, {0, 1, 2}, 0},
      {"skips a dead unit", 0, {0, 2}, 2},      {"back to itself", 1, {1}, 1},
      {"all dead stops at index 10", 0, {}, 1}, {"all dead from 2 stops at index 10", 2, {}, 1},
  };
  for (const NextUnitCase& row : rows) {
    FakeInventoryFacts facts;
    facts.alive = row.alive;
    EXPECT_EQ(row.next, NextInventoryUnit(row.current, facts)) << row.name;
  }
}

}  // namespace
}  // namespace qlx::test::inventory_edit_model_test
