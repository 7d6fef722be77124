/*
 * Drives the model behind the storage page: picking items from grids and slots, putting them down,
 * equipping, upgrading, dropping and handing over. ClickCell picks when nothing is held and puts
 * when something is; a held item stays in its container until the put succeeds, so a refused put
 * loses nothing. Calls return a result that tells the screen which sounds, popup or rebuild to
 * bring. Equipment is edited in working slots, which reach the unit through CommitSlots.
 * Containers are compared by item id in order, and by pointer where two items share an id.
 */
#include "client/items/storage/StorageEditModel.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "client/items/storage/StorageEditFacts.h"
#include "client/items/storage/StorageEditResult.h"
#include "game/model/GameContainer.h"
#include "game/model/PrototypeRepository.h"
#include "game/model/Stuff.h"
#include "game/model/Unit.h"
#include "tests/support/items/TwinNames.h"

namespace qlx::test::storage_edit_model_test {
namespace {

using Model = ::qlx::StorageEditModel;
using Popup = StorageEditResult::Popup;

constexpr uint16_t kRifle = 50001;
constexpr uint16_t kAmmo = 49000;
constexpr uint16_t kSilencer = 50030;  // made for the rifle
constexpr uint16_t kArmour = 10001;
constexpr uint16_t kPistol = 58001;
constexpr uint16_t kMedikit = 20001;

// Item ids of the fixture.
constexpr int64_t kStoredRifle = 1;
// The tables below write these ids as plain numbers: the inventory starts as {5, 6, 7}, the
// storage as {1, 2, 3, 4, 8, 9}, and the worn items are 5 and 6.
constexpr int64_t kAmmoA = 2;
constexpr int64_t kAmmoB = 3;
constexpr int64_t kStoredSilencer = 4;
constexpr int64_t kWornArmour = 5;
constexpr int64_t kWornPistol = 6;
constexpr int64_t kCarriedMedikit = 7;
constexpr int64_t kModifiedRifle = 8;
constexpr int64_t kMarketMedikit = 9;

// Answers the model's questions from plain fields. The model sees later changes to them, so tests
// can switch battle, filter or market after it has been built.
class FakeStorageFacts : public StorageEditFacts {
 public:
  bool IsOnMarket(int64_t itemId) const override { return market.count(itemId) != 0; }
  bool MeetsRequirements(const Stuff& item) const override { return failing.count(item.id) == 0; }
  bool IsBattleRunning() const override { return battle; }
  bool IsModerator() const override { return moderator; }
  int32_t StorageFilter() const override { return filter; }
  IntrusivePtr<GameContainer> UnitContainer(int32_t unit) const override {
    // A unit without an entry yields null. The fixture enters only unit 1.
    const auto found = units.find(unit);
    return found == units.end() ? nullptr : found->second;
  }

  std::set<int64_t> market{kMarketMedikit};
  std::set<int64_t> failing;
  bool battle = false;
  bool moderator = false;
  int32_t filter = 0;
  std::map<int32_t, IntrusivePtr<GameContainer>> units;
};

// With count 1 the fixture's two ammunition stacks leave room to be merged when packed.
IntrusivePtr<Stuff> Item(int64_t id, uint16_t proto) {
  auto stuff = MakeIntrusive<Stuff>();
  stuff->SetPrototype(proto);
  stuff->id = id;
  stuff->count = 1;
  return stuff;
}

// Keeps the container's order, so the comparisons check places as well as contents.
std::vector<int64_t> Ids(const IntrusivePtr<GameContainer>& container) {
  std::vector<int64_t> ids;
  for (const auto& item : container->GetItems()) ids.push_back(item->id);
  return ids;
}

// 0 stands for nothing held, which works because the fixture's ids start at 1.
int64_t HeldId(const Model& model) { return model.GetHeld() ? model.GetHeld()->id : 0; }

// A unit wearing armour and a pistol, with a medikit in its backpack (capacity 6), and the storage
// (capacity 8) holding a rifle, two partial ammunition stacks, the rifle's silencer, a modified rifle and
// a medikit offered on the market.
class StorageEditModelFixture : public ::testing::Test {
 protected:
  // Runs once from the test framework and again before each row of most tables, so it has to
  // rebuild whatever a row can change: containers, facts, art id and the model itself.
  void SetUp() override {
    PrototypeRepository::Instance().LoadStuff("data/prototype/-stuff");
    unit = MakeIntrusive<Unit>(501, 0);
    // The slot order is armour, weapon 1, weapon 2, addressed by the click kinds 2, 3 and 4; 0
    // means empty. The ids name items that also lie in the inventory: wearing an item does not
    // take it out.
    unit->slotStuffIds = {kWornArmour, kWornPistol, 0};
    inventory = MakeIntrusive<GameContainer>(501, 6);
    inventory->Add(Item(kWornArmour, kArmour));
    inventory->Add(Item(kWornPistol, kPistol));
    inventory->Add(Item(kCarriedMedikit, kMedikit));
    storage = MakeIntrusive<GameContainer>(77, 8);
    storage->Add(Item(kStoredRifle, kRifle));
    storage->Add(Item(kAmmoA, kAmmo));
    storage->Add(Item(kAmmoB, kAmmo));
    storage->Add(Item(kStoredSilencer, kSilencer));
    auto modified = Item(kModifiedRifle, kRifle);
    // The modification makes this rifle special: picking it asks for filter 7 instead of the
    // weapons' 1, and it may be marked in the art slot without moderator rights.
    modified->modifications.SetSlot(0, 4);
    storage->Add(modified);
    storage->Add(Item(kMarketMedikit, kMedikit));
    other = MakeIntrusive<GameContainer>(502, 4);
    facts = FakeStorageFacts{};
    facts.units[1] = other;
    artItemId = 0;
    // Built after facts and artItemId have been reset, since the model works on these very
    // objects: it writes artItemId, and the tests read the mark back from there.
    holder.emplace(facts, artItemId);
    model.Bind(unit, inventory, storage);
  }

  // The item a grid of kind 0 or 1 shows with the id; null for id 0 or any other kind.
  IntrusivePtr<Stuff> Shown(int32_t kind, int64_t id) const {
    const IntrusivePtr<GameContainer>& container = model.ContainerOf(kind);
    return container && id != 0 ? container->FindById(id) : nullptr;
  }

  // A second medikit of the carried medikit's id at the backpack's end.
  void AddTwin() {
    // Read before the twin is added, while the id still names one item.
    firstTwin = inventory->FindById(kCarriedMedikit);
    secondTwin = Item(kCarriedMedikit, kMedikit);
    inventory->Add(secondTwin);
  }
  // Ids cannot tell the twins apart, so they are named by comparing with the two stored pointers,
  // as in "7 first" and "7 second".
  std::vector<std::string> Names(const IntrusivePtr<GameContainer>& container) const {
    return TwinNames(*container, firstTwin, secondTwin);
  }

  // Sets the capacity to the present count, so a further item gets in only by a swap.
  void FillStorage() { storage->capacity = storage->GetCount(); }
  void FillInventory() { inventory->capacity = inventory->GetCount(); }

  // The order of these members matters: the initialiser of model uses facts, artItemId and holder,
  // and members are initialised in the order of their declaration.
  FakeStorageFacts facts;
  int64_t artItemId = 0;
  // Each SetUp builds the model anew in the same place.
  std::optional<Model> holder;
  Model& model = holder.emplace(facts, artItemId);
  IntrusivePtr<Unit> unit;
  IntrusivePtr<GameContainer> inventory;
  IntrusivePtr<GameContainer> storage;
  IntrusivePtr<GameContainer> other;
  IntrusivePtr<Stuff> firstTwin;
  IntrusivePtr<Stuff> secondTwin;
};

using StorageEditModel = StorageEditModelFixture;

// Kind 0 is the inventory grid, 1 the storage grid, 2 the armour slot, 3 and 4 the weapon slots
// and 5 the art slot. An itemId of 0 makes Shown return null, as for a slot or an empty cell.
struct Click {
  int32_t kind;
  int32_t cell;
  int64_t itemId;  // what the grid shows in the cell
};

// Describes the state after the last click; lastSounds holds the sounds of that click alone.
struct PutCase {
  const char* name;
  std::vector<Click> clicks;
  std::vector<int64_t> inventory;
  std::vector<int64_t> storage;
  std::array<int64_t, 3> working;
  int64_t held;
  std::vector<std::string> lastSounds;
};

// TEST_F takes the suite name as the fixture class. Here that name is an alias which hides
// qlx::StorageEditModel inside this namespace, so the class under test is reached as Model.
TEST_F(StorageEditModel, PicksAndPutsByTheRules) {
  // A pick leaves both lists unchanged. A put inserts at the cell: rifle 1 at inventory cell 1
  // turns {5, 6, 7} into {5, 1, 6, 7}. Equipping rifle 1 from storage cell 0 over the pistol moves
  // both: 1 goes to the inventory's end, 6 takes storage cell 0 and is now the held item, and the
  // working slots become {5, 1, 0}. A weapon that enters one weapon slot leaves the other.
  const std::vector<PutCase> cases = {
      {"a cell item is picked and held",
       {{1, 0, kStoredRifle}},
       {5, 6, 7},
       {1, 2, 3, 4, 8, 9},
       {5, 6, 0},
       kStoredRifle,
       {"/sound/stuffget.ogg"}},
      {"the next press puts it at the cell",
       {{1, 0, kStoredRifle}, {0, 1, 0}},
       {5, 1, 6, 7},
       {2, 3, 4, 8, 9},
       {5, 6, 0},
       0,
       {"/sound/stuffput.ogg"}},
      {"a weapon into slot 2 while in slot 1 clears slot 1",
       {{0, 1, kWornPistol}, {4, 0, 0}},
       {5, 6, 7},
       {1, 2, 3, 4, 8, 9},
       {5, 0, 6},
       0,
       {"/sound/stuffput.ogg", "/sound/useweapon.ogg"}},
      {"and back into slot 1 clears slot 2",
       {{0, 1, kWornPistol}, {4, 0, 0}, {0, 1, kWornPistol}, {3, 0, 0}},
       {5, 6, 7},
       {1, 2, 3, 4, 8, 9},
       {5, 6, 0},
       0,
       {"/sound/stuffput.ogg", "/sound/useweapon.ogg"}},
      {"equipping from the storage: item to the inventory's end, the displaced one held in its cell",
       {{1, 0, kStoredRifle}, {3, 0, 0}},
       {5, 7, 1},
       {6, 2, 3, 4, 8, 9},
       {5, 1, 0},
       kWornPistol,
       {"/sound/stuffget.ogg", "/sound/useweapon.ogg"}},
      {"armour from its slot back onto its slot returns unchanged",
       {{2, 0, 0}, {2, 0, 0}},
       {5, 6, 7},
       {1, 2, 3, 4, 8, 9},
       {5, 6, 0},
       0,
       {"/sound/stuffput.ogg", "/sound/usearmor.ogg"}},
      {"an equipped item dropped on its own slot returns unchanged",
       {{0, 1, kWornPistol}, {3, 0, 0}},
       {5, 6, 7},
       {1, 2, 3, 4, 8, 9},
       {5, 6, 0},
       0,
       {"/sound/stuffput.ogg"}},
      {"armour refuses a weapon slot and stays held",
       {{0, 0, kWornArmour}, {4, 0, 0}},
       {5, 6, 7},
       {1, 2, 3, 4, 8, 9},
       {5, 6, 0},
       kWornArmour,
       {}},
      {"an inventory item put into the storage",
       {{0, 2, kCarriedMedikit}, {1, 1, 0}},
       {5, 6},
       {1, 7, 2, 3, 4, 8, 9},
       {5, 6, 0},
       0,
       {"/sound/stuffput.ogg"}},
      {"a slot item put on an inventory cell moves there unequipped",
       {{3, 0, 0}, {0, 0, 0}},
       {6, 5, 7},
       {1, 2, 3, 4, 8, 9},
       {5, 0, 0},
       0,
       {"/sound/stuffput.ogg"}},
      {"a market item is not picked",
       {{1, 5, kMarketMedikit}},
       {5, 6, 7},
       {1, 2, 3, 4, 8, 9},
       {5, 6, 0},
       0,
       {}},
      {"a cell past the items picks nothing", {{1, 40, 0}}, {5, 6, 7}, {1, 2, 3, 4, 8, 9}, {5, 6, 0}, 0, {}},
  };
  for (const PutCase& row : cases) {
    SCOPED_TRACE(row.name);
    SetUp();
    StorageEditResult last;
    // Shown is evaluated anew for each click, after the earlier clicks have moved things.
    for (const Click& click : row.clicks)
      last = model.ClickCell(click.kind, click.cell, Shown(click.kind, click.itemId));
    EXPECT_EQ(row.inventory, Ids(inventory));
    EXPECT_EQ(row.storage, Ids(storage));
    EXPECT_EQ(row.working, model.GetWorkingSlots());
    EXPECT_EQ(row.held, HeldId(model));
    EXPECT_EQ(row.lastSounds, last.sounds);
  }
}

// A held of 0 means that the last put went through. Otherwise it is the item still held after a
// refusal or, for an occupied slot, the weapon that was displaced.
struct FullCase {
  const char* name;
  bool inventoryFull;
  bool storageFull;
  int32_t filter;
  std::set<int64_t> market;
  std::vector<Click> clicks;
  std::vector<int64_t> inventory;
  std::vector<int64_t> storage;
  int64_t held;
};

TEST_F(StorageEditModel, FullContainersSwapOrRefuse) {
  // A swap needs no free place, since each item takes the other's: medikit 7 from inventory place
  // 2 onto ammunition 2 at storage cell 1 gives {5, 6, 2} and {1, 7, 3, 4, 8, 9}. An item on the
  // market cannot be swapped out, and a cell past the last item offers nothing to swap with.
  const std::set<int64_t> onSale = {kMarketMedikit};
  // Under the medikit filter the storage shows the medikit alone: cell 0 is its place 5, the rifle's place
  // 0 is hidden.
  const std::vector<FullCase> cases = {
      {"full storage: an inventory item swaps with the item at the cell",
       false,
       true,
       0,
       onSale,
       {{0, 2, kCarriedMedikit}, {1, 1, kAmmoA}},
       {5, 6, 2},
       {1, 7, 3, 4, 8, 9},
       0},
      {"both full: the swap still works",
       true,
       true,
       0,
       onSale,
       {{0, 2, kCarriedMedikit}, {1, 1, kAmmoA}},
       {5, 6, 2},
       {1, 7, 3, 4, 8, 9},
       0},
      {"full inventory: a storage item swaps into the inventory cell",
       true,
       false,
       0,
       onSale,
       {{1, 1, kAmmoA}, {0, 0, kWornArmour}},
       {2, 6, 7},
       {1, 5, 3, 4, 8, 9},
       0},
      {"no swap with a market item at the cell: the item stays held",
       false,
       true,
       0,
       onSale,
       {{0, 2, kCarriedMedikit}, {1, 5, kMarketMedikit}},
       {5, 6, 7},
       {1, 2, 3, 4, 8, 9},
       kCarriedMedikit},
      {"no swap past the last item: the item stays held",
       false,
       true,
       0,
       onSale,
       {{0, 2, kCarriedMedikit}, {1, 7, 0}},
       {5, 6, 7},
       {1, 2, 3, 4, 8, 9},
       kCarriedMedikit},
      {"filtered: the swap takes the medikit shown, in its place, not the hidden rifle",
       false,
       true,
       3,
       {},
       {{0, 2, kCarriedMedikit}, {1, 0, kMarketMedikit}},
       {5, 6, 9},
       {1, 2, 3, 4, 8, 7},
       0},
      {"filtered: a hidden rifle on the market does not stop the swap",
       false,
       true,
       3,
       {kStoredRifle},
       {{0, 2, kCarriedMedikit}, {1, 0, kMarketMedikit}},
       {5, 6, 9},
       {1, 2, 3, 4, 8, 7},
       0},
      {"filtered: the medikit shown is on the market, so nothing moves",
       false,
       true,
       3,
       onSale,
       {{0, 2, kCarriedMedikit}, {1, 0, kMarketMedikit}},
       {5, 6, 7},
       {1, 2, 3, 4, 8, 9},
       kCarriedMedikit},
      {"storage into an empty slot with a full inventory does nothing",
       true,
       false,
       0,
       onSale,
       {{1, 0, kStoredRifle}, {4, 0, 0}},
       {5, 6, 7},
       {1, 2, 3, 4, 8, 9},
       kStoredRifle},
      {"storage onto an occupied slot with a full inventory swaps",
       true,
       false,
       0,
       onSale,
       {{1, 0, kStoredRifle}, {3, 0, 0}},
       {5, 7, 1},
       {6, 2, 3, 4, 8, 9},
       kWornPistol},
  };
  for (const FullCase& row : cases) {
    SCOPED_TRACE(row.name);
    SetUp();
    // Facts and capacities are set after SetUp, which would reset them.
    facts.filter = row.filter;
    facts.market = row.market;
    if (row.inventoryFull) FillInventory();
    if (row.storageFull) FillStorage();
    for (const Click& click : row.clicks) {
      // What the cell mark tells before a put on a grid: the put places the item exactly when it says so.
      if (&click == &row.clicks.back() && click.kind <= 1) {
        // Asked before the click, while the item is still held. Slots are left out, because
        // equipping over a worn weapon succeeds and yet ends with an item held, so a held of 0
        // would not tell success there.
        EXPECT_EQ(model.CanPutInGrid(click.kind, Shown(click.kind, click.itemId)), row.held == 0);
      }
      model.ClickCell(click.kind, click.cell, Shown(click.kind, click.itemId));
    }
    EXPECT_EQ(row.inventory, Ids(inventory));
    EXPECT_EQ(row.storage, Ids(storage));
    EXPECT_EQ(row.held, HeldId(model));
  }
}

TEST_F(StorageEditModel, AGridWithRoomTakesTheHeldItemAnywhere) {
  // Nothing held: no cell takes anything.
  EXPECT_FALSE(model.CanPutInGrid(1, Shown(1, kAmmoA)));
  // Both grids have free places, so the medikit is inserted and whatever the cell shows stays in
  // the container, even an item on the market. Kind 2 is a slot, not a grid, and gets false.
  model.ClickCell(0, 2, Shown(0, kCarriedMedikit));
  const struct {
    int32_t kind;
    int64_t shown;
    bool fits;
  } cases[] = {
      {0, kWornArmour, true}, {0, 0, true}, {1, kMarketMedikit, true}, {1, 0, true}, {2, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + " " + std::to_string(c.shown));
    EXPECT_EQ(model.CanPutInGrid(c.kind, Shown(c.kind, c.shown)), c.fits);
  }
}

// With two items of id 7 a search by id could return the wrong one. The rows act on the second
// twin and check that the item handed in decides what moves, through each way of moving it.
TEST_F(StorageEditModel, TheItemTakenMovesWhenTwoShareAnId) {
  // A drop and a hand-over act on the held item, so kind and cell have no effect in those steps.
  enum class Act { kPress, kRightClick, kDrop, kHandOver };
  enum class Shows { kNothing, kFirst, kSecond, kStored };  // kStored: the storage item at the cell
  struct Step {
    Act act;
    int32_t kind;
    int32_t cell;
    Shows shows;  // what the grid shows in the cell
  };
  struct Case {
    const char* name;
    bool storageFull;
    std::vector<Step> steps;
    std::vector<std::string> inventory;
    std::vector<std::string> storage;
    std::vector<std::string> other;
  };
  const std::vector<std::string> stored = {"1", "2", "3", "4", "8", "9"};
  // The backpack: 5, 6, 7 first, 7 second.
  const std::vector<Case> cases = {
      {"right click on the second",
       false,
       {{Act::kRightClick, 0, 3, Shows::kSecond}},
       {"5", "6", "7 first"},
       {"1", "2", "3", "4", "8", "9", "7 second"},
       {}},
      {"the second put into the storage",
       false,
       {{Act::kPress, 0, 3, Shows::kSecond}, {Act::kPress, 1, 0, Shows::kNothing}},
       {"5", "6", "7 first"},
       {"7 second", "1", "2", "3", "4", "8", "9"},
       {}},
      {"the second put to the front of the backpack",
       false,
       {{Act::kPress, 0, 3, Shows::kSecond}, {Act::kPress, 0, 0, Shows::kNothing}},
       {"7 second", "5", "6", "7 first"},
       stored,
       {}},
      {"the second swapped with a stored item in the full storage",
       true,
       {{Act::kPress, 0, 3, Shows::kSecond}, {Act::kPress, 1, 1, Shows::kStored}},
       {"5", "6", "7 first", "2"},
       {"1", "7 second", "3", "4", "8", "9"},
       {}},
      {"the second dropped",
       false,
       {{Act::kPress, 0, 3, Shows::kSecond}, {Act::kDrop, 0, 0, Shows::kNothing}},
       {"5", "6", "7 first"},
       stored,
       {}},
      {"the second handed to another unit",
       false,
       {{Act::kPress, 0, 3, Shows::kSecond}, {Act::kHandOver, 0, 0, Shows::kNothing}},
       {"5", "6", "7 first"},
       stored,
       {"7 second"}},
      {"both stored, the second taken back",
       false,
       {{Act::kRightClick, 0, 2, Shows::kFirst},
        {Act::kRightClick, 0, 2, Shows::kSecond},
        {Act::kPress, 1, 7, Shows::kSecond},
        {Act::kPress, 0, 0, Shows::kNothing}},
       {"7 second", "5", "6"},
       {"1", "2", "3", "4", "8", "9", "7 first"},
       {}},
  };
  // In the last row both twins go to the storage and fill it exactly, 6 + 2 = 8. The first right
  // click shifts the second twin from cell 3 to cell 2, so both clicks name cell 2; the second
  // twin then sits at storage cell 7.
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    SetUp();
    AddTwin();
    if (row.storageFull) FillStorage();
    for (const Step& step : row.steps) {
      // The stored item is read by its raw place in the container. That equals the grid cell
      // because no filter is set here.
      const IntrusivePtr<Stuff> shown = step.shows == Shows::kFirst    ? firstTwin
                                        : step.shows == Shows::kSecond ? secondTwin
                                        : step.shows == Shows::kStored ? storage->GetAt(step.cell)
                                                                       : nullptr;
      switch (step.act) {
        case Act::kPress:
          model.ClickCell(step.kind, step.cell, shown);
          break;
        case Act::kRightClick:
          EXPECT_TRUE(model.MoveItem(step.kind, shown, 0).rebuild);
          break;
        case Act::kDrop:
          // Dropping takes two calls: the first only asks, the confirmation removes the item.
          EXPECT_EQ(Popup::kDropQuery, model.AskDrop().popup);
          model.DropConfirmed();
          break;
        case Act::kHandOver:
          EXPECT_EQ(1, model.HandOver(1, 0).cursor);
          break;
      }
    }
    EXPECT_EQ(nullptr, model.GetHeld());
    EXPECT_EQ(row.inventory, Names(inventory));
    EXPECT_EQ(row.storage, Names(storage));
    EXPECT_EQ(row.other, Names(other));
  }
}

TEST_F(StorageEditModel, PickingSwitchesAFilterOfAnotherCategory) {
  struct Row {
    int32_t filter;
    Click pick;
    int32_t expected;
  };
  // The expected value is the filter the result asks for, so that the storage shows the category
  // of the item in hand; -1 means leave it alone. Filter 0 shows everything, so there is nothing
  // to switch.
  const std::vector<Row> rows = {
      {0, {1, 0, kStoredRifle}, -1},   // all shown: no switch
      {2, {1, 0, kStoredRifle}, 1},    // armour shown: weapons
      {1, {1, 0, kStoredRifle}, -1},   // already weapons
      {1, {1, 1, kAmmoA}, 5},          // ammunition
      {5, {1, 4, kModifiedRifle}, 7},  // a modified item is special
      {3, {0, 0, kWornArmour}, 2},     // from the inventory too
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.filter);
    SetUp();
    facts.filter = row.filter;
    EXPECT_EQ(row.expected,
              model.ClickCell(row.pick.kind, row.pick.cell, Shown(row.pick.kind, row.pick.itemId)).filter);
  }
}

// Picking from a slot empties the working slot at once, {5, 6, 0} to {0, 6, 0}. Returning has to
// write the id back into the slot it came from; otherwise a cancelled move would leave the armour
// unequipped.
TEST_F(StorageEditModel, ReturningReequipsAnItemFromASlot) {
  model.ClickCell(2, 0, nullptr);
  EXPECT_EQ((std::array<int64_t, 3>{0, 6, 0}), model.GetWorkingSlots());
  const StorageEditResult result = model.ReturnHeldItem();
  EXPECT_EQ((std::array<int64_t, 3>{5, 6, 0}), model.GetWorkingSlots());
  EXPECT_EQ(0, HeldId(model));
  EXPECT_EQ((std::vector<std::string>{"/sound/stuffput.ogg"}), result.sounds);
  EXPECT_TRUE(result.heldChanged);
}

TEST_F(StorageEditModel, UpgradeAsksOnlyWhenTheTargetTakesIt) {
  // The rifle from the storage into slot 2, then the silencer onto it.
  model.ClickCell(1, 0, Shown(1, kStoredRifle));
  model.ClickCell(4, 0, nullptr);
  ASSERT_EQ((std::array<int64_t, 3>{5, 6, 1}), model.GetWorkingSlots());
  // Equipping took the rifle out of the storage, so the silencer has moved up from cell 3 to cell
  // 2.
  model.ClickCell(1, 2, Shown(1, kStoredSilencer));
  // The click only asks. The silencer stays held and the rifle unchanged until InstallUpgrade.
  EXPECT_EQ(Popup::kUpgradeQuery, model.ClickCell(4, 0, nullptr).popup);
  EXPECT_EQ(kStoredSilencer, HeldId(model));
  // The pistol does not take it.
  EXPECT_EQ(Popup::kUpgradeError, model.ClickCell(3, 0, nullptr).popup);
  EXPECT_EQ(kStoredSilencer, HeldId(model));
  EXPECT_EQ((std::array<int64_t, 3>{5, 6, 1}), model.GetWorkingSlots());
  // The question was about the rifle; yes installs into it.
  model.ClickCell(4, 0, nullptr);
  const StorageEditResult result = model.InstallUpgrade();
  EXPECT_EQ(0, HeldId(model));
  // The rifle is looked up in the inventory, where equipping has put it. The value expected in the
  // upgrade slot is 50031, not the silencer's prototype 50030.
  EXPECT_EQ(50031, inventory->FindById(kStoredRifle)->upgrades[0]);
  EXPECT_EQ((std::vector<int64_t>{2, 3, 8, 9}), Ids(storage));
  EXPECT_EQ((std::vector<std::string>{"/sound/upgradestuff.ogg", "/sound/stuffput.ogg"}), result.sounds);
}

TEST_F(StorageEditModel, ArtSlotMarksWithoutMoving) {
  struct Row {
    const char* name;
    bool moderator;
    Click pick;
    int64_t art;
    int64_t held;
  };
  // The art slot only records an id in artItemId; the item keeps its place. After a successful
  // mark the held item goes back to its cell or slot, after a refusal it stays in hand. Moderator
  // rights lift the need for a modification, but do not let a medikit in.
  const std::vector<Row> rows = {
      {"a modified rifle is marked and goes back", false, {1, 4, kModifiedRifle}, kModifiedRifle, 0},
      {"a plain rifle is refused and stays held", false, {1, 0, kStoredRifle}, 0, kStoredRifle},
      {"a moderator may mark a plain rifle", true, {1, 0, kStoredRifle}, kStoredRifle, 0},
      {"a medikit never", true, {0, 2, kCarriedMedikit}, 0, kCarriedMedikit},
      {"armour from its slot is marked and re-equipped", true, {2, 0, 0}, kWornArmour, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SetUp();
    artItemId = 0;
    facts.moderator = row.moderator;
    model.ClickCell(row.pick.kind, row.pick.cell, Shown(row.pick.kind, row.pick.itemId));
    model.ClickCell(5, 0, nullptr);
    EXPECT_EQ(row.art, artItemId);
    EXPECT_EQ(row.held, HeldId(model));
    EXPECT_EQ((std::vector<int64_t>{5, 6, 7}), Ids(inventory));
    EXPECT_EQ((std::vector<int64_t>{1, 2, 3, 4, 8, 9}), Ids(storage));
    // Checked only when nothing is held, since an item picked from a slot leaves its working slot
    // at 0 until it is put back.
    if (row.held == 0) {
      EXPECT_EQ((std::array<int64_t, 3>{5, 6, 0}), model.GetWorkingSlots());
    }
  }
  // Picking from the art slot takes the marked item from its container; a vanished one is forgotten.
  artItemId = kModifiedRifle;
  model.ClickCell(5, 0, nullptr);
  EXPECT_EQ(kModifiedRifle, HeldId(model));
  EXPECT_EQ(Model::kSourceStorage, model.GetHeldSource());
  model.ReturnHeldItem();
  // No container holds 4444. The click clears the stale mark and asks for a rebuild, so the screen
  // can stop showing it.
  artItemId = 4444;
  const StorageEditResult gone = model.ClickCell(5, 0, nullptr);
  EXPECT_EQ(0, artItemId);
  EXPECT_EQ((std::vector<std::string>{"/sound/stuffput.ogg"}), gone.sounds);
  EXPECT_TRUE(gone.rebuild);
}

TEST_F(StorageEditModel, QuickMovesByPage) {
  struct Row {
    const char* name;
    int32_t kind;
    int64_t itemId;
    int32_t page;
    std::vector<int64_t> inventory;
    std::vector<int64_t> storage;
    std::array<int64_t, 3> working;
    int64_t art;
  };
  // The page decides what a quick move means. On page 0 the item goes to the end of the other
  // container: medikit 7 lands behind 9, ammunition 2 behind 7. On page 1 a modified item is only
  // marked. For a slot just the working id is cleared, {5, 6, 0} to {5, 0, 0}, and the pistol
  // stays in the inventory.
  const std::vector<Row> rows = {
      {"page 0: inventory to the storage's end",
       0,
       kCarriedMedikit,
       0,
       {5, 6},
       {1, 2, 3, 4, 8, 9, 7},
       {5, 6, 0},
       0},
      {"page 0: storage to the inventory's end", 1, kAmmoA, 0, {5, 6, 7, 2}, {1, 3, 4, 8, 9}, {5, 6, 0}, 0},
      {"page 0: a market item stays", 1, kMarketMedikit, 0, {5, 6, 7}, {1, 2, 3, 4, 8, 9}, {5, 6, 0}, 0},
      {"page 1: a modified item becomes the art item",
       1,
       kModifiedRifle,
       1,
       {5, 6, 7},
       {1, 2, 3, 4, 8, 9},
       {5, 6, 0},
       kModifiedRifle},
      {"page 1: a plain item moves nothing", 1, kAmmoA, 1, {5, 6, 7}, {1, 2, 3, 4, 8, 9}, {5, 6, 0}, 0},
      {"a slot empties, its item stays", 3, 0, 0, {5, 6, 7}, {1, 2, 3, 4, 8, 9}, {5, 0, 0}, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SetUp();
    artItemId = 0;
    model.MoveItem(row.kind, Shown(row.kind, row.itemId), row.page);
    EXPECT_EQ(row.inventory, Ids(inventory));
    EXPECT_EQ(row.storage, Ids(storage));
    EXPECT_EQ(row.working, model.GetWorkingSlots());
    EXPECT_EQ(row.art, artItemId);
  }
  // The art slot's quick move forgets the mark; nothing moves while an item is held.
  artItemId = kModifiedRifle;
  model.MoveItem(5, nullptr, 1);
  EXPECT_EQ(0, artItemId);
  model.ClickCell(0, 2, Shown(0, kCarriedMedikit));
  // The held medikit blocks the quick move of the armour: no rebuild is asked for, and the
  // inventory keeps its order.
  EXPECT_FALSE(model.MoveItem(0, Shown(0, kWornArmour), 0).rebuild);
  EXPECT_EQ((std::vector<int64_t>{5, 6, 7}), Ids(inventory));
}

TEST_F(StorageEditModel, HandOverNeedsRoomInTheOtherUnit) {
  model.ClickCell(0, 2, Shown(0, kCarriedMedikit));
  // Four medikits use up the other unit's capacity of 4.
  for (int64_t id = 100; id < 104; ++id) other->Add(Item(id, kMedikit));
  EXPECT_EQ(Model::kCursorMoveRefused, model.PortraitCursor(1, 0));
  const StorageEditResult refused = model.HandOver(1, 0);
  EXPECT_FALSE(refused.rebuild);
  // A refusal changes nothing: -1 means that no other unit is selected, and the medikit stays
  // held, so the player can try elsewhere.
  EXPECT_EQ(-1, refused.selectUnit);
  EXPECT_EQ(kCarriedMedikit, HeldId(model));
  EXPECT_EQ((std::vector<int64_t>{5, 6, 7}), Ids(inventory));

  other->Clear();
  EXPECT_EQ(Model::kCursorMove, model.PortraitCursor(1, 0));
  // With the same unit in both arguments there is nobody to hand the item to, and -1 stands for no
  // special cursor.
  EXPECT_EQ(-1, model.PortraitCursor(0, 0));
  const StorageEditResult given = model.HandOver(1, 0);
  EXPECT_EQ(1, given.cursor);
  EXPECT_EQ(0, HeldId(model));
  EXPECT_EQ((std::vector<int64_t>{5, 6}), Ids(inventory));
  EXPECT_EQ((std::vector<int64_t>{7}), Ids(other));

  // Nothing held, or a battle: the portrait selects its unit.
  EXPECT_EQ(2, model.HandOver(2, 0).selectUnit);
  facts.battle = true;
  // A battle does not stop the pick. The hand-over that follows puts the rifle back instead of
  // giving it away, so the storage keeps its order.
  model.ClickCell(1, 0, Shown(1, kStoredRifle));
  EXPECT_EQ(1, model.HandOver(1, 0).selectUnit);
  EXPECT_EQ(0, HeldId(model));
  EXPECT_EQ((std::vector<int64_t>{1, 2, 3, 4, 8, 9}), Ids(storage));
  EXPECT_FALSE(model.HandOver(3, 0).rebuild);
}

TEST_F(StorageEditModel, AHeldItemRemovedByARefreshEndsTheHold) {
  model.ClickCell(1, 1, Shown(1, kAmmoA));
  ASSERT_EQ(kAmmoA, HeldId(model));
  storage->RemoveById(kAmmoA);  // an item update took it away
  // CheckHold is the step to take after containers changed from outside: it looks for the held
  // item, finds it gone, ends the hold and asks for a rebuild.
  const StorageEditResult ended = model.CheckHold();
  EXPECT_EQ(0, HeldId(model));
  EXPECT_TRUE(ended.heldChanged);
  EXPECT_TRUE(ended.rebuild);
  // Nothing is put down anywhere afterwards.
  model.ClickCell(0, 0, nullptr);
  EXPECT_EQ((std::vector<int64_t>{5, 6, 7}), Ids(inventory));
  EXPECT_EQ((std::vector<int64_t>{1, 3, 4, 8, 9}), Ids(storage));

  // A new player record brings new containers: a hold whose item is still there follows it.
  model.ClickCell(1, 0, Shown(1, kStoredRifle));
  // The copy carries the same ids in a new container. The hold has to follow to the item found
  // there, which the pointer comparison checks.
  auto freshStorage = MakeIntrusive<GameContainer>(*storage);
  model.Rebind(inventory, freshStorage);
  EXPECT_EQ(freshStorage->FindById(kStoredRifle), model.GetHeld());
  // One without it ends it; the put that follows creates nothing.
  model.Rebind(inventory, MakeIntrusive<GameContainer>(77, 8));
  EXPECT_EQ(0, HeldId(model));
  model.ClickCell(0, 0, nullptr);
  EXPECT_EQ((std::vector<int64_t>{5, 6, 7}), Ids(inventory));

  // A held item that left between press and put (no refresh yet): the put creates nothing.
  model.Rebind(inventory, storage);
  model.ClickCell(1, 0, Shown(1, kStoredRifle));
  storage->RemoveById(kStoredRifle);
  // The put must notice that the rifle is gone before it touches the occupied slot. Otherwise the
  // pistol would give way to an id that names nothing; instead the working slots stay {5, 6, 0}.
  model.ClickCell(3, 0, nullptr);
  EXPECT_EQ((std::vector<int64_t>{5, 6, 7}), Ids(inventory));
  EXPECT_EQ((std::array<int64_t, 3>{5, 6, 0}), model.GetWorkingSlots());
}

TEST_F(StorageEditModel, DropsNeverTouchMarketItems) {
  // The drop question.
  EXPECT_EQ(Popup::kDropQueryAll, model.AskDrop().popup);
  model.ClickCell(1, 5, Shown(1, kMarketMedikit));
  EXPECT_EQ(0, HeldId(model));
  model.ClickCell(0, 2, Shown(0, kCarriedMedikit));
  EXPECT_EQ(Popup::kDropQuery, model.AskDrop().popup);
  facts.battle = true;
  EXPECT_EQ(Popup::kNone, model.AskDrop().popup);
  facts.battle = false;
  // The confirmation goes by what is held at this moment. The later call, with empty hands, clears
  // the inventory instead.
  const StorageEditResult dropped = model.DropConfirmed();
  EXPECT_EQ((std::vector<int64_t>{5, 6}), Ids(inventory));
  EXPECT_EQ((std::vector<std::string>{"/sound/stuffput.ogg", "/sound/stuffdropped.ogg"}), dropped.sounds);

  // Drop all keeps what is on the market, equipped items go.
  inventory->Add(Item(kMarketMedikit, kMedikit));
  // The same id was just added to the inventory. Removing it here leaves one item with id 9, which
  // moves back to the storage at the end.
  storage->RemoveById(kMarketMedikit);
  model.DropConfirmed();
  EXPECT_EQ((std::vector<int64_t>{kMarketMedikit}), Ids(inventory));
  // Their slot ids are cleared at the next commit.
  EXPECT_TRUE(model.CommitSlots(true));
  EXPECT_EQ((std::array<int64_t, 3>{0, 0, 0}), unit->slotStuffIds);

  // Moving everything moves market items too.
  model.MoveAll(0);
  EXPECT_EQ((std::vector<int64_t>{}), Ids(inventory));
  EXPECT_EQ((std::vector<int64_t>{1, 2, 3, 4, 8, kMarketMedikit}), Ids(storage));
  // An empty inventory leaves nothing to drop, so no question is asked.
  EXPECT_EQ(Popup::kNone, model.AskDrop().popup);
}

TEST_F(StorageEditModel, MoveAllStopsWhenTheTargetIsFull) {
  // Six items in seven places leave room for one: armour 5, first in the inventory, moves, while 6
  // and 7 stay. On the way back the inventory has 6 - 2 = 4 free places and takes 1, 2, 3, 4 in
  // order. A full target ends the transfer and keeps what has already moved.
  storage->capacity = 7;
  model.MoveAll(0);
  EXPECT_EQ((std::vector<int64_t>{6, 7}), Ids(inventory));
  EXPECT_EQ((std::vector<int64_t>{1, 2, 3, 4, 8, 9, 5}), Ids(storage));
  model.MoveAll(1);
  EXPECT_EQ((std::vector<int64_t>{6, 7, 1, 2, 3, 4}), Ids(inventory));
}

TEST_F(StorageEditModel, CommitClearsMissingAndMisfittingSlots) {
  struct Row {
    const char* name;
    std::array<int64_t, 3> unitSlots;
    std::array<int64_t, 3> working;
    bool send;
    std::array<int64_t, 3> committed;
    bool sends;
    bool changedAfter;
  };
  // Besides copying the working ids, a commit checks them against the inventory and the kind of
  // slot. In the last row unit and working slots agree, yet medikit 7 does not fit the armour slot
  // and becomes 0, which is reason enough to send. Without send the unit is updated all the same,
  // but the call returns false and the model stays changed.
  const std::vector<Row> rows = {
      {"nothing changed sends nothing", {5, 6, 0}, {5, 6, 0}, true, {5, 6, 0}, false, false},
      {"a working id that differs is copied", {5, 6, 0}, {5, 0, 6}, true, {5, 0, 6}, true, false},
      {"without send nothing goes and changed stays", {5, 6, 0}, {5, 0, 6}, false, {5, 0, 6}, false, true},
      {"an id naming no item becomes 0", {5, 6, 0}, {5, 6, 4444}, true, {5, 6, 0}, true, false},
      {"armour in a weapon slot becomes 0", {5, 6, 0}, {5, 5, 0}, true, {5, 0, 0}, true, false},
      {"a medikit in the armour slot becomes 0", {7, 6, 0}, {7, 6, 0}, true, {0, 6, 0}, true, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SetUp();
    // Bind takes the working slots from the unit, so the row's working ids pass through the unit
    // first. Its own ids are then written directly, which makes the two differ as they do after an
    // edit.
    unit->slotStuffIds = row.working;
    model.Bind(unit, inventory, storage);
    unit->slotStuffIds = row.unitSlots;
    EXPECT_EQ(row.sends, model.CommitSlots(row.send));
    EXPECT_EQ(row.committed, unit->slotStuffIds);
    EXPECT_EQ(row.changedAfter, model.IsChanged());
  }
}

TEST_F(StorageEditModel, SortAndPackByTag) {
  struct Row {
    const char* name;
    int32_t tag;
    bool pack;
    std::vector<int64_t> storage;
    bool rebuild;
  };
  // Tag 1 names the storage; 7 and -1 name no container, so nothing is touched. Within a prototype
  // sorting puts the higher id first, 8 before 1 and 3 before 2. Packing merges stack 3 into 2,
  // which removes 3, and keeps the order of the rest.
  const std::vector<Row> rows = {
      {"sorting the storage: rifles (higher id first), medikit, ammunition, upgrade",
       1,
       false,
       {8, 1, 9, 3, 2, 4},
       true},
      {"packing the storage merges the two ammunition stacks", 1, true, {1, 2, 4, 8, 9}, true},
      {"an unknown tag does nothing", 7, false, {1, 2, 3, 4, 8, 9}, false},
      {"nor when packing", -1, true, {1, 2, 3, 4, 8, 9}, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SetUp();
    const StorageEditResult result = row.pack ? model.Pack(row.tag) : model.Sort(row.tag);
    EXPECT_EQ(row.storage, Ids(storage));
    EXPECT_EQ(row.rebuild, result.rebuild);
    // Sorting and packing count as edits: the changed flag is set exactly where a rebuild is asked
    // for.
    EXPECT_EQ(row.rebuild, model.IsChanged());
  }
}

TEST_F(StorageEditModel, AStorageOfCapacityZeroTakesNothing) {
  storage->Clear();
  // Capacity 0 means no room at all, not an unlimited container. The quick move, the move of
  // everything and the put each have to respect that.
  storage->capacity = 0;
  EXPECT_FALSE(model.MoveItem(0, Shown(0, kCarriedMedikit), 0).rebuild);
  model.MoveAll(0);
  model.ClickCell(0, 2, Shown(0, kCarriedMedikit));
  model.ClickCell(1, 0, nullptr);  // full, and no item to swap with
  EXPECT_EQ(kCarriedMedikit, HeldId(model));
  EXPECT_EQ((std::vector<int64_t>{5, 6, 7}), Ids(inventory));
  EXPECT_EQ((std::vector<int64_t>{}), Ids(storage));
}

}  // namespace
}  // namespace qlx::test::storage_edit_model_test
