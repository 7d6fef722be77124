/*
 * Tests equipment presets through their whole life: written to and read from XML, stored from a
 * unit's inventory, applied back to it, and described as text. A preset holds entries (a prototype
 * with upgrades and modifications) and three slots that name prototypes, while a unit's slots name
 * item ids, so storing and applying translate between the two. The tests share one fixture, whose
 * game state and market are reached through global registries, and a test that swaps the state
 * must register it again. The aliases of the fixture only give each group its own suite name.
 */
#include "client/settings/EquipFavourites.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "client/settings/EquipGameState.h"
#include "engine/core/files/BaseFile.h"
#include "engine/core/files/MemoryFile.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/core/xml/XMLElement.h"
#include "game/model/ModelHooks.h"
#include "tests/client/settings/EquipTestSupport.h"
#include "tests/support/MemoryFileOf.h"
#include "tests/support/RecordingLogTarget.h"
#include "tests/support/TokenLocalizer.h"
#include "tests/support/XmlText.h"

namespace qlx {
namespace {

using test::ItemSpec;

// With the defaults this is a bare item: no upgrades and all three modifications 0.
EquipPresetEntry Entry(uint16_t protoId, std::array<uint16_t, 5> upgrades = {},
                       std::array<int8_t, 3> modifications = {}) {
  EquipPresetEntry entry;
  entry.prototypeId = protoId;
  entry.upgrades = upgrades;
  for (int32_t slot = 0; slot < 3; ++slot)
    entry.modifications.SetSlot(slot, modifications[static_cast<size_t>(slot)]);
  return entry;
}

// Gives nine numbers: the prototype, five upgrades and three modifications. A plain medkit reads
// 20001,0,0,0,0,0,0,0,0.
std::string EntryText(const EquipPresetEntry& entry) {
  std::string text = std::to_string(entry.prototypeId);
  for (uint16_t upgrade : entry.upgrades) text += "," + std::to_string(upgrade);
  for (int32_t slot = 0; slot < 3; ++slot) text += "," + std::to_string(entry.modifications.GetSlot(slot));
  return text;
}

// "proto,b0..b4,m0..m2" per entry, joined by blanks.
std::string EntriesText(const EquipPreset& preset) {
  std::string text;
  for (const EquipPresetEntry& entry : preset.entries) text += (text.empty() ? "" : " ") + EntryText(entry);
  return text;
}

// Serialises the container, so a comparison covers whatever Write puts out, such as the order of
// the items, and not just the parts that the short Contents text shows.
std::vector<uint8_t> WrittenBytes(const GameContainer& container) {
  auto file = MakeIntrusive<MemoryFile>();
  EXPECT_TRUE(container.Write(IntrusivePtr<BaseFile>(file.get())));
  return test::BytesOf(*file);
}

// Three units (inventory capacity 10), a storage of 100, the fixture prototypes and a market.
class EquipFavouritesTest : public testing::Test {
 protected:
  void SetUp() override {
    test::LoadEquipPrototypes();
    EquipGameStateRegistry::Set(state_);
    ModelHooksRegistry::Set(market_);
    // No item in these tests has the id 5, 6 or 7, so slots that were left alone can be told from
    // slots that were set to 0.
    state_->units[0]->slotStuffIds = {5, 6, 7};
  }

  // Looks at state_ afresh on each call, so after a test replaces the state it gives the new
  // inventory; a reference kept from before would belong to the old state.
  GameContainer& Inventory() { return *state_->inventories[0]; }
  GameContainer& Storage() { return *state_->storage; }

  std::shared_ptr<RecordingLogTarget> log_ = AttachRecordingLog();
  std::shared_ptr<test::FixtureGameState> state_ = std::make_shared<test::FixtureGameState>();
  std::shared_ptr<test::EquipMarketHooks> market_ = std::make_shared<test::EquipMarketHooks>();
  EquipFavourites favourites_;
};

// An empty preset still writes its three slots, which keeps the position of the presets after it.
const char kEmptyPresetLines[] =
    "        <preset>\n"
    "          <slot>0</slot>\n"
    "          <slot>0</slot>\n"
    "          <slot>0</slot>\n"
    "        </preset>\n";

using EquipFavouritesXml = EquipFavouritesTest;

TEST_F(EquipFavouritesXml, WritesTheGoldenBlockAndReadsItBack) {
  // The first index is the unit, the second the preset.
  EquipPreset& first = *favourites_.GetPreset(0, 0);
  first.entries = {Entry(50001, {50031, 0, 0, 0, 0}, {3, 0, -1}), Entry(20001)};
  first.slots = {0, 50001, 0};
  EquipPreset& last = *favourites_.GetPreset(2, 1);
  // These values sit at the limits of their types: 65535 for an upgrade, -128 and 127 for a
  // modification.
  last.entries = {Entry(59001, {1, 2, 3, 4, 65535}, {-128, 127, 56})};
  last.slots = {0, 0, 59001};
  // The text already has content, which shows that WriteXml appends to it.
  std::string text = "before\n";
  favourites_.WriteXml(text);
  const std::string expected =
      std::string("before\n") +
      "    <equipfavourite>\n"
      "      <unit>\n"
      "        <preset>\n"
      "          <proto id=\"50001\" b0=\"50031\" b1=\"0\" b2=\"0\" b3=\"0\" b4=\"0\" m0=\"3\" m1=\"0\" "
      "m2=\"-1\" />\n"
      "          <proto id=\"20001\" b0=\"0\" b1=\"0\" b2=\"0\" b3=\"0\" b4=\"0\" m0=\"0\" m1=\"0\" m2=\"0\" "
      "/>\n"
      "          <slot>0</slot>\n"
      "          <slot>50001</slot>\n"
      "          <slot>0</slot>\n"
      "        </preset>\n" +
      kEmptyPresetLines + kEmptyPresetLines +
      "      </unit>\n"
      "      <unit>\n" +
      kEmptyPresetLines + kEmptyPresetLines + kEmptyPresetLines +
      "      </unit>\n"
      "      <unit>\n" +
      kEmptyPresetLines +
      "        <preset>\n"
      "          <proto id=\"59001\" b0=\"1\" b1=\"2\" b2=\"3\" b3=\"4\" b4=\"65535\" m0=\"-128\" m1=\"127\" "
      "m2=\"56\" />\n"
      "          <slot>0</slot>\n"
      "          <slot>0</slot>\n"
      "          <slot>59001</slot>\n"
      "        </preset>\n" +
      kEmptyPresetLines +
      "      </unit>\n"
      "    </equipfavourite>\n";
  EXPECT_EQ(text, expected);

  EquipFavourites read;
  read.GetPreset(1, 1)->entries = {Entry(20001)};  // replaced by the block's empty preset
  // Skips the seven characters of "before" and its line break, so that parsing starts at the
  // block.
  read.ReadXml(*test::RootOfText(text.substr(7)));
  EXPECT_EQ(EntriesText(*read.GetPreset(0, 0)), "50001,50031,0,0,0,0,3,0,-1 20001,0,0,0,0,0,0,0,0");
  EXPECT_EQ(read.GetPreset(0, 0)->slots, (std::array<int32_t, 3>{0, 50001, 0}));
  EXPECT_EQ(EntriesText(*read.GetPreset(2, 1)), "59001,1,2,3,4,65535,-128,127,56");
  EXPECT_EQ(read.GetPreset(2, 1)->slots, (std::array<int32_t, 3>{0, 0, 59001}));
  EXPECT_TRUE(read.GetPreset(1, 1)->entries.empty());
  // Writing what was read must give the same text again, so nothing is lost or reordered on the
  // way.
  std::string again;
  read.WriteXml(again);
  EXPECT_EQ("before\n" + again, expected);
}

// Position decides where a unit goes. The empty unit still counts as number 1, the element called
// other is passed over, and so the unit with the slots is number 2. The fourth preset, the fourth
// slot and the fourth unit have no place and are dropped.
TEST_F(EquipFavouritesXml, ExtraUnitsPresetsAndSlotsAreIgnored) {
  favourites_.ReadXml(*test::RootOfText(
      "<equipfavourite>"
      "<unit><preset><proto id=\"1\"/></preset><preset/><preset/><preset><proto id=\"4\"/></preset></unit>"
      "<unit/>"
      "<other><preset><proto id=\"9\"/></preset></other>"
      "<unit><preset><slot>1</slot><slot>2</slot><slot>3</slot><slot>4</slot></preset></unit>"
      "<unit><preset><proto id=\"5\"/></preset></unit>"
      "</equipfavourite>"));
  EXPECT_EQ(EntriesText(*favourites_.GetPreset(0, 0)), "1,0,0,0,0,0,0,0,0");
  for (int32_t p = 1; p < 3; ++p) EXPECT_TRUE(favourites_.GetPreset(0, p)->entries.empty());
  EXPECT_TRUE(favourites_.GetPreset(1, 0)->entries.empty());
  EXPECT_EQ(favourites_.GetPreset(2, 0)->slots, (std::array<int32_t, 3>{1, 2, 3}));
  // Outside 0 to 2 there is no preset, and callers get a null pointer to check.
  EXPECT_EQ(favourites_.GetPreset(3, 0), nullptr);
  EXPECT_EQ(favourites_.GetPreset(0, 3), nullptr);
}

// Values too large for their field wrap round. For the 8-bit modifications 255 becomes -1, 300
// becomes 300 - 256 = 44 and -129 becomes 127; for the 16-bit numbers 65537 becomes 1 and 70000
// becomes 4464. Parsing skips a leading blank, accepts a plus sign and stops at the first
// character that is not a digit, so " 12abc" is 12 and "x" is 0. A missing attribute is 0.
TEST_F(EquipFavouritesXml, AttributeValues) {
  const struct {
    const char* proto;
    const char* entry;
  } cases[] = {
      {"<proto id=\"50001\" m0=\"-1\" m1=\"255\" m2=\"300\"/>", "50001,0,0,0,0,0,-1,-1,44"},
      {"<proto id=\"65537\" b0=\"-1\" b4=\"70000\" m0=\"128\" m2=\"-129\"/>",
       "1,65535,0,0,0,4464,-128,0,127"},
      {"<proto/>", "0,0,0,0,0,0,0,0,0"},
      {"<proto id=\"x\" b1=\" 12abc\" m1=\"+5\"/>", "0,0,12,0,0,0,0,5,0"},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.proto);
    // The same object is read into for each case, so this also relies on ReadXml replacing the
    // preset and not adding to it.
    favourites_.ReadXml(*test::RootOfText(std::string("<equipfavourite><unit><preset>") + test.proto +
                                          "<slot>-7</slot></preset></unit></equipfavourite>"));
    EXPECT_EQ(EntriesText(*favourites_.GetPreset(0, 0)), test.entry);
    EXPECT_EQ(favourites_.GetPreset(0, 0)->slots, (std::array<int32_t, 3>{-7, 0, 0}));
  }
}

// A proto counts only directly inside a preset that is itself inside a unit. Proto 3 is within a
// preset but wrapped in a second unit, and it is ignored as well.
TEST_F(EquipFavouritesXml, ProtosOutsideAPresetAreIgnored) {
  // The block does not mention this preset, and reading must still empty it.
  favourites_.GetPreset(1, 2)->entries = {Entry(20001)};
  favourites_.ReadXml(*test::RootOfText(
      "<equipfavourite><proto id=\"1\"/><slot>3</slot>"
      "<unit><proto id=\"2\"/><slot>4</slot><preset><unit><proto id=\"3\"/></unit></preset></unit>"
      "</equipfavourite>"));
  for (int32_t u = 0; u < 3; ++u) {
    for (int32_t p = 0; p < 3; ++p) {
      EXPECT_TRUE(favourites_.GetPreset(u, p)->entries.empty());
      EXPECT_EQ(favourites_.GetPreset(u, p)->slots, (std::array<int32_t, 3>{0, 0, 0}));
    }
  }
}

using EquipFavouritesStore = EquipFavouritesTest;

// Stores one entry per inventory item, in inventory order. The count is not kept: the 40 pieces of
// 49000 become an entry like any other.
TEST_F(EquipFavouritesStore, EntriesFollowTheInventoryAndSlotsNameItsItems) {
  test::Fill(Inventory(),
             {{.id = 401, .protoId = 20001},
              {.id = 201, .protoId = 50001, .upgrades = {50031, 0, 0, 0, 0}, .modifications = {3, 0, -1}},
              {.id = 402, .protoId = 49000, .count = 40}});
  test::Fill(Storage(), {{.id = 301, .protoId = 50001}});
  // Only item 201 is in the inventory, so only its slot gets a prototype, 50001; the other two
  // become 0.
  const std::array<int64_t, 3> slots = {301, 201, 999};  // 301 lies in the storage, 999 nowhere
  favourites_.Store(0, 2, &slots);
  EXPECT_EQ(EntriesText(*favourites_.GetPreset(0, 2)),
            "20001,0,0,0,0,0,0,0,0 50001,50031,0,0,0,0,3,0,-1 49000,0,0,0,0,0,0,0,0");
  EXPECT_EQ(favourites_.GetPreset(0, 2)->slots, (std::array<int32_t, 3>{0, 50001, 0}));

  favourites_.Store(0, 2, nullptr);  // the entries again; no slots
  EXPECT_EQ(favourites_.GetPreset(0, 2)->entries.size(), 3u);
  EXPECT_EQ(favourites_.GetPreset(0, 2)->slots, (std::array<int32_t, 3>{0, 0, 0}));
}

// The inventory holds a 20001 and the first preset a 50001. If an index outside 0 to 2 were
// clamped or written anyway, 20001 would show up in the XML or the first preset would change.
TEST_F(EquipFavouritesStore, AnIndexOfThreeDoesNothing) {
  test::Fill(Inventory(), {{.id = 401, .protoId = 20001}});
  favourites_.GetPreset(0, 0)->entries = {Entry(50001)};
  favourites_.GetPreset(0, 0)->slots = {0, 50001, 0};
  const std::array<int64_t, 3> slots = {401, 0, 0};
  for (const auto& [u, p] : std::vector<std::pair<int32_t, int32_t>>{{3, 0}, {0, 3}, {-1, 0}, {0, -1}}) {
    favourites_.Store(u, p, &slots);
  }
  std::string text;
  favourites_.WriteXml(text);
  EXPECT_EQ(text.find("20001"), std::string::npos);
  EXPECT_EQ(EntriesText(*favourites_.GetPreset(0, 0)), "50001,0,0,0,0,0,0,0,0");
  EXPECT_EQ(favourites_.GetPreset(0, 0)->slots, (std::array<int32_t, 3>{0, 50001, 0}));
}

// One run of Apply: the containers and the preset before it, then the expected result, missing
// list, containers and slots. The contents are texts of id:prototype, with + before an upgrade and
// x before a count above 1.
struct ApplyCase {
  const char* fixture;
  // An item given without a count gets one from its prototype, such as 5 for 20001 and 100 for
  // 49000.
  std::vector<ItemSpec> inventory;
  std::vector<ItemSpec> storage;
  std::vector<EquipPresetEntry> entries;
  // These are prototype ids, whereas slotsAfter holds the ids of the items that were found for
  // them.
  std::array<int32_t, 3> presetSlots;
  std::set<int64_t> onMarket;
  // 0 means the preset was met in full, 1 that it was applied with something lacking. The refusals
  // 2 and 3 have their own test below.
  int32_t result;
  // Can be empty although the result is 1: a rifle that arrives without its silencer is not
  // listed. Its ids need not come from the entries either, since ModifiedAndUnmodifiedMissing
  // reports 50040, which neither entry names.
  std::vector<uint16_t> missing;
  const char* inventoryAfter;
  const char* storageAfter;
  std::array<int64_t, 3> slotsAfter;
};

using EquipFavouritesApply = EquipFavouritesTest;

TEST_F(EquipFavouritesApply, Fixtures) {
  // The upgrade 50031 is fitted by using up a separate item: 50030 for rifle 50001 and 50032 for
  // rifle 50002. That is why this item is gone from both containers after a successful install.
  const std::array<uint16_t, 5> kSilencer = {50031, 0, 0, 0, 0};
  // The cases fix which item is chosen. Of equal items in the storage the later one goes first, so
  // 302 comes before 301. A rifle that already has the right upgrade beats a bare one, and a rifle
  // with an upgrade nobody asked for, a stack of 3 grenades out of 5 or an item on the market is
  // not taken. Inventory items without an entry move to the storage. The last two cases mark the
  // durability limit for fitting: 100 is too low for rifle 50002, 101 is enough.
  const ApplyCase cases[] = {
      {"RifleAndSilencerInStorage",
       {{.id = 401, .protoId = 20001}},
       {{.id = 201, .protoId = 50001}, {.id = 202, .protoId = 50030}},
       {Entry(50001, kSilencer)},
       {0, 50001, 0},
       {},
       0,
       {},
       "201:50001+50031",
       "401:20001x5",
       {0, 201, 0}},
      {"WornRifleAndSilencerInStorage",
       {{.id = 401, .protoId = 20001}},
       {{.id = 201, .protoId = 50001, .durability = 99}, {.id = 202, .protoId = 50030}},
       {Entry(50001, kSilencer)},
       {0, 50001, 0},
       {},
       1,
       {},
       "201:50001",
       "202:50030 401:20001x5",
       {0, 201, 0}},
      {"RifleWithAnExtraSilencer",
       {},
       {{.id = 201, .protoId = 50001, .upgrades = kSilencer}},
       {Entry(50001)},
       {0, 50001, 0},
       {},
       1,
       {50001},
       "",
       "201:50001+50031",
       {0, 0, 0}},
      {"ThreeOfFiveGrenades",
       {},
       {{.id = 201, .protoId = 59001, .count = 3}},
       {Entry(59001)},
       {0, 0, 0},
       {},
       1,
       {59001},
       "",
       "201:59001x3",
       {0, 0, 0}},
      {"RifleOnTheMarket",
       {},
       {{.id = 201, .protoId = 50001}},
       {Entry(50001)},
       {0, 50001, 0},
       {201},
       1,
       {50001},
       "",
       "201:50001",
       {0, 0, 0}},
      {"TwoMedkitStacksForTwoEntries",
       {},
       {{.id = 301, .protoId = 20001}, {.id = 302, .protoId = 20001}},
       {Entry(20001), Entry(20001)},
       {0, 0, 0},
       {},
       0,
       {},
       "302:20001x5 301:20001x5",
       "",
       {0, 0, 0}},
      {"InventoryItemsStayOrGo",
       {{.id = 101, .protoId = 50001}, {.id = 102, .protoId = 49000}},
       {},
       {Entry(50001)},
       {0, 50001, 0},
       {},
       0,
       {},
       "101:50001",
       "102:49000x100",
       {0, 101, 0}},
      {"ExactRifleAfterABareOne",
       {},
       {{.id = 201, .protoId = 50001},
        {.id = 202, .protoId = 50001, .durability = 150, .upgrades = kSilencer},
        {.id = 203, .protoId = 50030}},
       {Entry(50001, kSilencer)},
       {0, 50001, 0},
       {},
       0,
       {},
       "202:50001+50031",
       "201:50001 203:50030",
       {0, 202, 0}},
      {"SilencerForAnotherRifleFirst",
       {},
       {{.id = 201, .protoId = 50002}, {.id = 202, .protoId = 50030}, {.id = 203, .protoId = 50032}},
       {Entry(50002, kSilencer)},
       {0, 50002, 0},
       {},
       0,
       {},
       "201:50002+50031",
       "202:50030",
       {0, 201, 0}},
      {"SilencerTakenByAnEarlierEntry",
       {},
       {{.id = 201, .protoId = 50001}, {.id = 202, .protoId = 50030}},
       {Entry(50030), Entry(50001, kSilencer)},
       {0, 0, 0},
       {},
       1,
       {},
       "202:50030 201:50001",
       "",
       {0, 0, 0}},
      {"ModifiedAndUnmodifiedMissing",
       {},
       {{.id = 202, .protoId = 50030}},
       {Entry(50001, kSilencer, {3, 0, 0}), Entry(50001, {50031, 0, 59001, 0, 0})},
       {0, 0, 0},
       {},
       1,
       {50001, 50040},
       "",
       "202:50030",
       {0, 0, 0}},
      {"TwoRiflesForSlotsOneAndTwo",
       {},
       {{.id = 201, .protoId = 50001}, {.id = 202, .protoId = 50001}},
       {Entry(50001), Entry(50001)},
       {0, 50001, 50001},
       {},
       0,
       {},
       "202:50001 201:50001",
       "",
       {0, 202, 201}},
      {"Rifle201AtDurability100",
       {},
       {{.id = 201, .protoId = 50002, .durability = 100}, {.id = 203, .protoId = 50032}},
       {Entry(50002, kSilencer)},
       {0, 50002, 0},
       {},
       1,
       {},
       "201:50002",
       "203:50032",
       {0, 201, 0}},
      {"Rifle201AtDurability101",
       {},
       {{.id = 201, .protoId = 50002, .durability = 101}, {.id = 203, .protoId = 50032}},
       {Entry(50002, kSilencer)},
       {0, 50002, 0},
       {},
       0,
       {},
       "201:50002+50031",
       "",
       {0, 201, 0}},
  };
  for (const ApplyCase& test : cases) {
    SCOPED_TRACE(test.fixture);
    // Apply moves items and fits upgrades, so each case needs a fresh state, and the registry must
    // be pointed at it or Apply would work on the previous one.
    state_ = std::make_shared<test::FixtureGameState>();
    state_->units[0]->slotStuffIds = {5, 6, 7};
    EquipGameStateRegistry::Set(state_);
    // The market object is kept across the cases, so its set is overwritten each time, with an
    // empty one where nothing is on sale.
    market_->onMarket = test.onMarket;
    test::Fill(Inventory(), test.inventory);
    test::Fill(Storage(), test.storage);
    EquipPreset& preset = *favourites_.GetPreset(0, 1);
    preset.entries = test.entries;
    preset.slots = test.presetSlots;
    // Starts with leftovers to show that Apply replaces the list and does not append to it.
    std::vector<uint16_t> missing = {1, 2};
    EXPECT_EQ(favourites_.Apply(0, 1, missing), test.result);
    EXPECT_EQ(missing, test.missing);
    EXPECT_EQ(test::Contents(Inventory()), test.inventoryAfter);
    EXPECT_EQ(test::Contents(Storage()), test.storageAfter);
    // All three slots are rewritten: 5, 6 and 7 disappear even where no item was found and 0 takes
    // their place.
    EXPECT_EQ(state_->units[0]->slotStuffIds, test.slotsAfter);
  }
}

// Items change containers as the same objects, not as copies, so pointers held elsewhere stay
// good. The rifle even gets its upgrade in place.
TEST_F(EquipFavouritesApply, ItemsKeepTheirIdentity) {
  test::Fill(Storage(), {{.id = 201, .protoId = 50001}, {.id = 202, .protoId = 50030}});
  test::Fill(Inventory(), {{.id = 401, .protoId = 20001}});
  const IntrusivePtr<Stuff> rifle = Storage().FindById(201);
  const IntrusivePtr<Stuff> medkit = Inventory().FindById(401);
  favourites_.GetPreset(0, 0)->entries = {Entry(50001, {50031, 0, 0, 0, 0})};
  std::vector<uint16_t> missing;
  ASSERT_EQ(favourites_.Apply(0, 0, missing), 0);
  EXPECT_EQ(Inventory().FindById(201).get(), rifle.get());
  EXPECT_EQ(rifle->upgrades[0], 50031);
  EXPECT_EQ(Storage().FindById(401).get(), medkit.get());
}

using EquipFavouritesRefusal = EquipFavouritesTest;

// A refusal must come before the first change. Result 2 stands for a bad index or more entries
// than the inventory can hold, 3 for a storage that cannot take what is left over. In the last
// case the rifle and the silencer would leave the storage, but the medkits, 403 and 404 need at
// least three places even with the medkits in one stack, and the capacity is 2.
TEST_F(EquipFavouritesRefusal, RefusalsChangeNothing) {
  const struct {
    const char* name;
    int32_t u;
    int32_t p;
    int16_t inventoryCapacity;
    int16_t storageCapacity;
    size_t entries;
    int32_t result;
  } cases[] = {
      {"unit 3", 3, 0, 10, 100, 1, 2},
      {"preset 3", 0, 3, 10, 100, 1, 2},
      {"capacity 8 for 10 entries", 0, 0, 8, 100, 10, 2},
      {"storage too small for the rest after a planned install", 0, 0, 10, 2, 1, 3},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    state_ = std::make_shared<test::FixtureGameState>();
    state_->units[0]->slotStuffIds = {5, 6, 7};
    EquipGameStateRegistry::Set(state_);
    Inventory().capacity = test.inventoryCapacity;
    Storage().capacity = test.storageCapacity;
    // Two partial medkit stacks in each container, which regrouping would merge.
    test::Fill(Inventory(), {{.id = 401, .protoId = 20001, .count = 2},
                             {.id = 402, .protoId = 20001, .count = 2},
                             {.id = 403, .protoId = 49000},
                             {.id = 404, .protoId = 49001}});
    test::Fill(Storage(), {{.id = 201, .protoId = 50001},
                           {.id = 202, .protoId = 50030},
                           {.id = 301, .protoId = 20001, .count = 1},
                           {.id = 302, .protoId = 20001, .count = 3}});
    const IntrusivePtr<Stuff> rifle = Storage().FindById(201);
    std::vector<EquipPresetEntry> entries(test.entries, Entry(50001, {50031, 0, 0, 0, 0}));
    *favourites_.GetPreset(0, 0) = EquipPreset{entries, {0, 50001, 0}};
    // Snapshots taken before the call; equal bytes afterwards rule out a changed order or merged
    // stacks.
    const std::vector<uint8_t> inventoryBefore = WrittenBytes(Inventory());
    const std::vector<uint8_t> storageBefore = WrittenBytes(Storage());
    std::vector<uint16_t> missing = {9};
    EXPECT_EQ(favourites_.Apply(test.u, test.p, missing), test.result);
    // The list is emptied even when nothing is applied, so the caller does not see the old 9.
    EXPECT_EQ(missing, std::vector<uint16_t>{});
    EXPECT_EQ(WrittenBytes(Inventory()), inventoryBefore);
    EXPECT_EQ(WrittenBytes(Storage()), storageBefore);
    EXPECT_EQ(test::Contents(Inventory()), "401:20001x2 402:20001x2 403:49000x100 404:49001x50");
    EXPECT_EQ(test::Contents(Storage()), "201:50001 202:50030 301:20001 302:20001x3");
    // The storage must still hold the very same rifle, not a copy put back after an attempt.
    EXPECT_EQ(Storage().FindById(201).get(), rifle.get());
    EXPECT_EQ(state_->units[0]->slotStuffIds, (std::array<int64_t, 3>{5, 6, 7}));
  }
}

// Without a registered state Apply answers 2, as for a bad index, and Store leaves the preset as
// it was instead of emptying it.
TEST_F(EquipFavouritesRefusal, WithoutAGameStateNothingIsApplied) {
  EquipGameStateRegistry::Set(nullptr);
  favourites_.GetPreset(0, 0)->entries = {Entry(50001)};
  std::vector<uint16_t> missing;
  EXPECT_EQ(favourites_.Apply(0, 0, missing), 2);
  favourites_.Store(0, 0, nullptr);
  EXPECT_EQ(EntriesText(*favourites_.GetPreset(0, 0)), "50001,0,0,0,0,0,0,0,0");
}

using EquipFavouritesDescribe = EquipFavouritesTest;

// Equal entries are merged into one line with a count, and a different upgrade makes a different
// line. The lines are sorted by their text, not by entry order, so ammo comes before rifles and
// the bare rifle before the one with the silencer.
TEST_F(EquipFavouritesDescribe, OneLinePerDistinctEntryInTextOrder) {
  // Only the silencer has a translation here; the other names appear as their key behind a dollar
  // sign, which keeps the expected texts independent of real language data.
  TextLocalizerRegistry::Set(std::make_shared<test::TokenLocalizer>(
      std::map<std::u16string, std::u16string>{{u"stuff.silencer", u"Silencer"}}));
  const struct {
    const char* name;
    std::vector<EquipPresetEntry> entries;
    // Each line begins with a line break, the first one too. An entry with prototype 0 has an
    // empty line text, which sorts first and leaves two breaks in a row, and no entries give an
    // empty text.
    std::u16string text;
  } cases[] = {
      {"three medkits",
       {Entry(20001), Entry(20001), Entry(20001)},
       u"\n#{s_medikit} $hierarchy.stuff.medkit_1 x 3"},
      {"mixed",
       {Entry(50001, {50031, 0, 0, 0, 0}), Entry(20001), Entry(49000), Entry(50001), Entry(20001)},
       u"\n#{s_ammo} $hierarchy.stuff.ammo_1"
       u"\n#{s_assaultrifle} $hierarchy.stuff.assault_1"
       u"\n#{s_assaultrifle} $hierarchy.stuff.assault_1 + Silencer"
       u"\n#{s_medikit} $hierarchy.stuff.medkit_1 x 2"},
      {"twelve grenades", std::vector<EquipPresetEntry>(12, Entry(59001)),
       u"\n#{s_grenade} $hierarchy.stuff.grenade_1 x 12"},
      {"an empty entry", {Entry(0), Entry(20001)}, u"\n\n#{s_medikit} $hierarchy.stuff.medkit_1"},
      {"no entries", {}, u""},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    favourites_.GetPreset(2, 2)->entries = test.entries;
    EXPECT_EQ(favourites_.Describe(2, 2), test.text);
  }
  // Bad indexes give an empty text, the same as a preset without entries.
  for (const auto& [u, p] : std::vector<std::pair<int32_t, int32_t>>{{3, 0}, {0, 3}, {-1, 2}}) {
    EXPECT_EQ(favourites_.Describe(u, p), u"");
  }
}

}  // namespace
}  // namespace qlx
