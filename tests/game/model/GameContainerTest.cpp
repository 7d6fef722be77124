/*
 * Exercises GameContainer as an ordered list of items that is read from and written to a binary
 * record. Item builds the entries, IdsOf reduces a container to its id order, and WrittenBytes
 * captures what Write produces, so tests can compare whole lists and whole byte sequences. Many
 * checks concern the changed flag: edits that take effect set it and rejected ones leave it, which
 * is why tests often clear it just before the call they examine. Expected complaints are looked up
 * in the log held by the fixture.
 */
#include "game/model/GameContainer.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/files/BaseFile.h"
#include "engine/core/files/MemoryFile.h"
#include "game/model/ModelHooks.h"
#include "game/model/PrototypeRepository.h"
#include "game/model/Stuff.h"
#include "tests/game/model/ModelTestSupport.h"

namespace qlx {
namespace {

// Owner 0x0102030405060708, capacity 20, two items: a 27-byte weapon and a 17-byte armour.
const std::vector<uint8_t> kContainerBytes = {
    0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01, 0x14, 0x00, 0x02, 0x00,
    // weapon 12345 of 50001
    0x39, 0x30, 0, 0, 0, 0, 0, 0, 0x51, 0xC3, 0x01, 0x00, 0x96, 0x00, 0x6F, 0xC3, 0, 0, 0, 0, 0, 0, 0, 0,
    0x01, 0x0E, 0x00,
    // armour 34 of 10001
    0x22, 0, 0, 0, 0, 0, 0, 0, 0x11, 0x27, 0x01, 0x00, 0x50, 0x00, 0x14, 0x00, 0x00};

// The prototype is set first, so a count given by the caller overrides whatever SetPrototype
// leaves in the item. An id without a prototype, such as 4242, is accepted too and gives an item
// that keeps its prototypeId.
IntrusivePtr<Stuff> Item(int64_t id, uint16_t protoId, std::optional<int16_t> count = std::nullopt) {
  auto stuff = MakeIntrusive<Stuff>();
  stuff->SetPrototype(protoId);
  stuff->id = id;
  if (count.has_value()) stuff->count = *count;
  return stuff;
}

std::vector<int64_t> IdsOf(const GameContainer& container) {
  std::vector<int64_t> ids;
  for (const auto& stuff : container.GetItems()) ids.push_back(stuff->id);
  return ids;
}

std::vector<uint8_t> WrittenBytes(const GameContainer& container, bool* result = nullptr) {
  auto out = MakeIntrusive<MemoryFile>();
  const bool written = container.Write(IntrusivePtr<BaseFile>(out.get()));
  if (result != nullptr) *result = written;
  return test::BytesOf(*out);
}

// Answers the market question from a set that a test can change between calls; the other hooks
// keep the ModelHooks behaviour.
class ContainerMarketHooks : public ModelHooks {
 public:
  bool IsOnMarket(int64_t stuffId) override { return onMarket.count(stuffId) != 0; }
  std::set<int64_t> onMarket;
};

class GameContainerTest : public testing::Test {
 protected:
  std::shared_ptr<RecordingLogTarget> log = AttachRecordingLog();
};

TEST_F(GameContainerTest, ReadsTheFixtureAndWritesItBack) {
  auto file = test::StreamOf(kContainerBytes);
  GameContainer container;
  ASSERT_TRUE(container.Read(file));
  EXPECT_EQ(static_cast<int32_t>(kContainerBytes.size()), file->GetPosition());
  EXPECT_EQ(0x0102030405060708, container.ownerId);
  EXPECT_EQ(20, container.capacity);
  EXPECT_TRUE(container.changed);
  EXPECT_EQ((std::vector<int64_t>{12345, 34}), IdsOf(container));
  EXPECT_EQ(50001, container.GetAt(0)->prototypeId);
  EXPECT_EQ(10001, container.GetAt(1)->prototypeId);
  EXPECT_EQ(kContainerBytes, WrittenBytes(container));
  EXPECT_TRUE(test::Problems(*log).empty());
}

TEST_F(GameContainerTest, CopyIsDeepAndUnchanged) {
  GameContainer source(test::StreamOf(kContainerBytes));
  auto copy = MakeIntrusive<GameContainer>(source);
  EXPECT_FALSE(copy->changed);
  EXPECT_EQ(source.ownerId, copy->ownerId);
  EXPECT_EQ(source.capacity, copy->capacity);
  EXPECT_TRUE(source.Equals(copy));
  EXPECT_NE(source.GetAt(0).get(), copy->GetAt(0).get());
  // The source's durability of 150 comes from the bytes 0x96 0x00; editing the copy must reach
  // neither the source's item nor the bytes it writes.
  copy->GetAt(0)->durability = 7;
  EXPECT_EQ(150, source.GetAt(0)->durability);
  EXPECT_EQ(kContainerBytes, WrittenBytes(source));
}

TEST_F(GameContainerTest, CopyKeepsAnItemWithoutPrototypeByValue) {
  GameContainer source;
  source.Add(Item(1, 50001));
  source.Add(Item(2, 4242));
  GameContainer copy(source);
  ASSERT_EQ(2, copy.GetCount());
  EXPECT_EQ(4242, copy.GetAt(1)->prototypeId);
  EXPECT_NE(source.GetAt(1).get(), copy.GetAt(1).get());

  // Starts as true so that the false below has to come from Write. One item without a prototype
  // spoils the whole record: no bytes come out, not even for item 1, which has one.
  bool written = true;
  EXPECT_TRUE(WrittenBytes(copy, &written).empty());
  EXPECT_FALSE(written);
  EXPECT_EQ(1u, log->CountLines("GameContainer::Write: item without prototype. id: 2"));
}

TEST_F(GameContainerTest, EveryShorterPrefixFailsAndKeepsTheOldItems) {
  for (size_t length = 0; length < kContainerBytes.size(); ++length) {
    // Owner 9 and capacity 3 differ from the record's values, so a header applied before the items
    // were complete would show.
    GameContainer container(9, 3);
    container.Add(Item(77, 49001));
    container.changed = false;
    auto file =
        test::StreamOf(std::vector<uint8_t>(kContainerBytes.begin(), kContainerBytes.begin() + length));
    EXPECT_FALSE(container.Read(file)) << length;
    EXPECT_TRUE(file->HasReadError()) << length;
    EXPECT_EQ((std::vector<int64_t>{77}), IdsOf(container)) << length;
    EXPECT_EQ(9, container.ownerId) << length;
    EXPECT_EQ(3, container.capacity) << length;
    EXPECT_FALSE(container.changed) << length;
  }
}

TEST_F(GameContainerTest, UnknownPrototypeStopsTheRead) {
  // Three ammo items of 14 bytes, the second of unknown prototype 4242.
  const std::vector<uint8_t> bytes = {1, 0, 0, 0, 0, 0, 0, 0, 5,    0,    3, 0,        //
                                      1, 0, 0, 0, 0, 0, 0, 0, 0x69, 0xBF, 1, 0, 0, 0,  //
                                      2, 0, 0, 0, 0, 0, 0, 0, 0x92, 0x10, 1, 0, 0, 0,  //
                                      3, 0, 0, 0, 0, 0, 0, 0, 0x69, 0xBF, 1, 0, 0, 0};
  GameContainer container;
  container.Add(Item(77, 49001));
  auto file = test::StreamOf(bytes);
  EXPECT_FALSE(container.Read(file));
  EXPECT_TRUE(file->HasReadError());
  // The header, the first item and the second item's id and prototype id give 12 + 14 + 8 + 2 =
  // 36. Record length depends on the prototype (27 bytes for the weapon, 17 for the armour, 14 for
  // ammo), so after an unknown one the start of the next item can't be found.
  EXPECT_EQ(36, file->GetPosition());
  EXPECT_EQ((std::vector<int64_t>{77}), IdsOf(container));
  EXPECT_EQ(1u, log->CountLines("GameContainer::Read: failed at item 1"));
}

TEST_F(GameContainerTest, HostileCounts) {
  GameContainer negative;
  negative.Add(Item(77, 49001));
  // 0xFFFF is a count of -1, which reads as an empty list: the call succeeds and the old item
  // goes.
  EXPECT_TRUE(negative.Read(test::StreamOf({1, 0, 0, 0, 0, 0, 0, 0, 5, 0, 0xFF, 0xFF})));
  EXPECT_EQ(0, negative.GetCount());
  EXPECT_TRUE(negative.changed);

  // Count 32767 followed by a single 14-byte item.
  const std::vector<uint8_t> huge = {1, 0, 0, 0, 0, 0, 0, 0, 5,    0,    0xFF, 0x7F,  //
                                     1, 0, 0, 0, 0, 0, 0, 0, 0x69, 0xBF, 1,    0,    0, 0};
  GameContainer container;
  // The single item is read and the next one meets the end of the data, so the failure is reported
  // at index 1 and the item already read is not kept.
  EXPECT_FALSE(container.Read(test::StreamOf(huge)));
  EXPECT_EQ(0, container.GetCount());
  EXPECT_EQ(1u, log->CountLines("GameContainer::Read: failed at item 1"));
}

TEST_F(GameContainerTest, DuplicateIdsAreLoggedInOrder) {
  // Ammo items with ids 5, 6, 5, 5.
  const std::vector<uint8_t> bytes = {1, 0, 0, 0, 0, 0, 0, 0, 9,    0,    4, 0,        //
                                      6, 0, 0, 0, 0, 0, 0, 0, 0x68, 0xBF, 1, 0, 0, 0,  //
                                      5, 0, 0, 0, 0, 0, 0, 0, 0x69, 0xBF, 1, 0, 0, 0,  //
                                      5, 0, 0, 0, 0, 0, 0, 0, 0x68, 0xBF, 1, 0, 0, 0,  //
                                      5, 0, 0, 0, 0, 0, 0, 0, 0x21, 0x4E, 1, 0, 0, 0};
  GameContainer container;
  ASSERT_TRUE(container.Read(test::StreamOf(bytes)));
  EXPECT_EQ(4, container.GetCount());
  // Duplicates don't fail the read, and the four items stay. The second and third items of id 5
  // are reported first, with prototypes 49000 and 20001; the closing line names prototype 49001,
  // the first item of that id.
  EXPECT_EQ((std::vector<std::string>{"Dublicate ID: 5, proto: 49000", "Dublicate ID: 5, proto: 20001",
                                      "ValidContainer: stuff dublicate found. ID: 5, proto: 49001"}),
            test::Problems(*log));
}

TEST_F(GameContainerTest, SortOrdersByKindProtoDurabilityCountAndId) {
  GameContainer container;
  container.Add(Item(1, 49001, 3));  // supply
  container.Add(Item(2, 50001));     // weapon
  container.Add(Item(3, 10001));     // armour
  container.Add(Item(4, 49001, 9));  // supply, larger stack
  container.Add(Item(5, 49000));     // supply, lower prototype
  container.Add(Item(6, 49001, 9));  // same stack, higher id
  container.Add(Item(7, 4242));      // no prototype: kind -1
  container.changed = false;
  container.Sort();
  // The item without a prototype sorts first as kind -1, then armour, weapon and supplies. Among
  // supplies the lower prototype leads (5), then the larger stack, then the higher id: 6 and 4
  // with 9 each come before 1 with 3.
  EXPECT_EQ((std::vector<int64_t>{7, 3, 2, 5, 6, 4, 1}), IdsOf(container));
  EXPECT_TRUE(container.changed);
}

TEST_F(GameContainerTest, SortThatWouldLoseItemsKeepsTheOrder) {
  GameContainer container;
  // One object entered twice ties with itself on every sort key, the id included. Sort detects
  // that an item would be lost, logs it and leaves both the order and the flag untouched.
  auto same = Item(1, 50001);
  container.Add(Item(2, 10001));
  container.Add(same);
  container.Add(same);
  container.changed = false;
  container.Sort();
  EXPECT_EQ((std::vector<int64_t>{2, 1, 1}), IdsOf(container));
  EXPECT_FALSE(container.changed);
  EXPECT_EQ(1u, log->CountLines("Container::Sort() fail: stuff lost."));
}

TEST_F(GameContainerTest, MoveAddAndRoom) {
  struct Case {
    const char* name;
    int64_t id;
    int32_t index;
    bool moved;
    std::vector<int64_t> order;
  };
  // The index applies to the list after the item has been taken out: moving 1 to index 2 leaves 2,
  // 3, 4 and puts it before 4. Indices out of range are clamped to the front or the end, and an
  // unknown id changes nothing.
  const std::vector<Case> cases = {
      {"to front", 3, 0, true, {3, 1, 2, 4}},      {"negative", 3, -5, true, {3, 1, 2, 4}},
      {"inside", 1, 2, true, {2, 3, 1, 4}},        {"at remaining count", 1, 3, true, {2, 3, 4, 1}},
      {"past the end", 2, 40, true, {1, 3, 4, 2}}, {"unknown id", 9, 0, false, {1, 2, 3, 4}},
  };
  for (const auto& c : cases) {
    GameContainer container(1, 4);
    for (int64_t id = 1; id <= 4; ++id) container.Add(Item(id, 50001));
    container.changed = false;
    EXPECT_EQ(c.moved, container.MoveToIndex(c.id, c.index)) << c.name;
    EXPECT_EQ(c.moved, container.changed) << c.name;
    EXPECT_EQ(c.order, IdsOf(container)) << c.name;
    EXPECT_FALSE(container.HasRoomFor(1)) << c.name;
    EXPECT_TRUE(container.HasRoomFor(0)) << c.name;
  }

  GameContainer container(1, 3);
  container.Add(nullptr);
  EXPECT_FALSE(container.changed);
  // For Add, -1 means append, unlike MoveToIndex, where a negative index means the front.
  container.Add(Item(1, 50001), -1);
  container.Add(Item(2, 50001), -1);
  container.Add(Item(3, 50001), 0);
  EXPECT_EQ((std::vector<int64_t>{3, 1, 2}), IdsOf(container));
  EXPECT_TRUE(container.changed);
  EXPECT_EQ(nullptr, container.GetAt(-1));
  EXPECT_EQ(nullptr, container.GetAt(3));
  EXPECT_TRUE(container.RemoveById(1));
  EXPECT_FALSE(container.RemoveById(1));
  EXPECT_TRUE(container.HasRoomFor(1));
  EXPECT_FALSE(container.HasRoomFor(2));
}

TEST_F(GameContainerTest, TwoItemsOfOneIdAreAddedAndRemovedAsThemselves) {
  GameContainer container(1, 5);
  const IntrusivePtr<Stuff> first = Item(7, 50001);
  const IntrusivePtr<Stuff> second = Item(7, 10001);
  container.Add(Item(1, 50001));
  container.Add(first);
  // Inserted at the front, this makes the order second, item 1, first, so the id 7 alone can't say
  // which of the two is meant.
  container.Add(second, 0);
  ASSERT_EQ(container.GetCount(), 3);
  EXPECT_EQ(container.GetAt(0), second);
  EXPECT_EQ(container.GetAt(2), first);
  container.changed = false;
  EXPECT_TRUE(container.Contains(first.get()));
  EXPECT_TRUE(container.RemoveItem(first.get()));
  EXPECT_TRUE(container.changed);
  EXPECT_EQ((std::vector<int64_t>{7, 1}), IdsOf(container));
  EXPECT_EQ(container.GetAt(0), second);
  EXPECT_FALSE(container.Contains(first.get()));
  EXPECT_TRUE(container.Contains(second.get()));
  EXPECT_FALSE(container.Contains(nullptr));
  // An item of id 7 is still held, but it is not this object, so nothing may be removed.
  EXPECT_FALSE(container.RemoveItem(first.get()));
  EXPECT_FALSE(container.RemoveItem(nullptr));
  EXPECT_EQ(container.GetCount(), 2);
}

// The count is written in 16 signed bits: past 32767 items it could not match the items that follow.
TEST_F(GameContainerTest, AddStopsAtTheLargestCountTheRecordCarries) {
  // Add lets the list grow far past the capacity of 100; HasRoomFor is the call that compares
  // against it.
  GameContainer container(7, 100);
  for (int64_t id = 1; id <= 32767; ++id) container.Add(Item(id, 10001));
  EXPECT_TRUE(test::Problems(*log).empty());
  container.changed = false;
  container.Add(Item(40000, 10001));
  // Insertion at the front is refused just like the append, and neither may shift or push out an
  // existing item.
  container.Add(Item(40001, 10001), 0);
  EXPECT_FALSE(container.changed);
  EXPECT_EQ(container.GetItems().size(), 32767u);
  EXPECT_EQ(container.GetCount(), 32767);
  EXPECT_EQ(container.GetAt(0)->id, 1);
  EXPECT_EQ(container.FindById(40001), nullptr);
  EXPECT_EQ(test::Problems(*log),
            (std::vector<std::string>{"GameContainer::Add: full at 32767 items, id: 40000",
                                      "GameContainer::Add: full at 32767 items, id: 40001"}));
  bool written = false;
  const std::vector<uint8_t> bytes = WrittenBytes(container, &written);
  ASSERT_TRUE(written);
  // Owner 7, capacity 100, count 32767, then the 17-byte armour records.
  ASSERT_EQ(bytes.size(), 12u + 32767u * 17u);
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 12),
            (std::vector<uint8_t>{0x07, 0, 0, 0, 0, 0, 0, 0, 0x64, 0x00, 0xFF, 0x7F}));
  GameContainer back;
  ASSERT_TRUE(back.Read(test::StreamOf(bytes)));
  EXPECT_EQ(back.GetItems().size(), 32767u);
  EXPECT_EQ(back.GetAt(32766)->id, 32767);
  // Emptied, it takes items again.
  container.Clear();
  container.Add(Item(40000, 10001));
  EXPECT_EQ(IdsOf(container), std::vector<int64_t>{40000});
}

TEST_F(GameContainerTest, FeeAndFactor) {
  GameContainer container;
  EXPECT_EQ(0.0f, container.GetEquipmentFactor());
  EXPECT_EQ(0, container.CountArtifacts());

  auto personal = Item(1, 10001);
  // A value in modification slot 0 is enough to make this armour count as an artifact; with
  // prototype 101 that gives two, while the plain weapon adds none.
  personal->modifications.SetSlot(0, 17);
  container.Add(personal);
  container.Add(Item(2, 101));
  container.Add(Item(3, 50001));
  EXPECT_EQ(2, container.CountArtifacts());
  EXPECT_EQ(1400, container.GetArtifactFee(10));
  EXPECT_EQ(240, container.GetArtifactFee(1));

  GameContainer armour;
  armour.Add(Item(1, 10001));
  EXPECT_FLOAT_EQ(0.24f, armour.GetEquipmentFactor());
  // An item without a prototype contributes nothing, so the factor stays at 0.24.
  armour.Add(Item(2, 4242));
  EXPECT_FLOAT_EQ(0.24f, armour.GetEquipmentFactor());
}

TEST_F(GameContainerTest, CollectStacksMergesIntoFullStacks) {
  // The prototype's count is the size of a full stack, here 10. The 3 + 4 + 8 = 15 pieces end as
  // 10 in item 1 and 5 in item 3, while item 4 is dropped and its id reported.
  PrototypeRepository::Instance().FindStuff(49001)->count = 10;
  GameContainer container;
  container.Add(Item(1, 49001, 3));
  container.Add(Item(2, 50001));
  container.Add(Item(3, 49001, 4));
  container.Add(Item(4, 49001, 8));
  container.changed = false;
  std::set<int64_t> removed;
  // Prototype ids above 32767 arrive as negative int16_t values, 49001 as -16535, and have to be
  // matched as unsigned.
  EXPECT_TRUE(container.CollectStacks(static_cast<int16_t>(49001), &removed));
  EXPECT_TRUE(container.changed);
  EXPECT_EQ((std::vector<int64_t>{1, 2, 3}), IdsOf(container));
  EXPECT_EQ(10, container.GetAt(0)->count);
  EXPECT_EQ(5, container.GetAt(2)->count);
  EXPECT_EQ((std::set<int64_t>{4}), removed);

  container.changed = false;
  // A full stack and a partial one can't be merged further, so the call reports no change. The set
  // of removed ids is optional.
  EXPECT_FALSE(container.CollectStacks(static_cast<int16_t>(49001), nullptr));
  EXPECT_FALSE(container.changed);
}

TEST_F(GameContainerTest, CollectStacksOfEveryPrototypeSkipsMarketItems) {
  auto hooks = std::make_shared<ContainerMarketHooks>();
  hooks->onMarket = {3};
  ModelHooksRegistry::Set(hooks);
  GameContainer container;
  container.Add(Item(1, 20001, 2));  // stacks of 5
  container.Add(Item(2, 20001, 2));
  container.Add(Item(3, 20001, 1));   // on the market
  container.Add(Item(4, 49000, 60));  // stacks of 100
  container.Add(Item(5, 49000, 60));
  container.Add(Item(6, 50001));
  std::set<int64_t> removed;
  // Prototype 0 selects them all. Items 1 and 2 make 4 of 5, and market item 3 is not used to fill
  // the gap; 60 + 60 becomes 100 + 20.
  EXPECT_TRUE(container.CollectStacks(0, &removed));
  EXPECT_EQ((std::vector<int64_t>{1, 3, 4, 5, 6}), IdsOf(container));
  std::vector<int16_t> counts;
  for (const auto& stuff : container.GetItems()) counts.push_back(stuff->count);
  EXPECT_EQ((std::vector<int16_t>{4, 1, 100, 20, 1}), counts);
  EXPECT_EQ((std::set<int64_t>{2}), removed);

  // The market state is asked for anew on the next call, so item 3 now fills the stack to 5. The
  // set still holds 2 from before, because CollectStacks adds ids without clearing it.
  hooks->onMarket.clear();
  EXPECT_TRUE(container.CollectStacks(0, &removed));
  EXPECT_EQ((std::vector<int64_t>{1, 4, 5, 6}), IdsOf(container));
  EXPECT_EQ(5, container.GetAt(0)->count);
  EXPECT_EQ((std::set<int64_t>{2, 3}), removed);
}

TEST_F(GameContainerTest, LookupsAndTotals) {
  GameContainer container;
  container.Add(Item(0x7FFFFFFFFFFFFFFF, 49001, 5));
  container.Add(Item(2, 49001, -3));
  container.Add(Item(3, 50030));
  container.Add(Item(4, 52010));
  container.Add(Item(5, 4242));
  int32_t sum = -1;
  // Two items match, but the sum is 5 and not 2: the count of -3 is left out. Starting at -1 shows
  // that the total is assigned, not added to.
  EXPECT_EQ(2, container.CountByProtoId(static_cast<int16_t>(49001 - 65536), sum));
  EXPECT_EQ(5, sum);
  // Adding 2 + 3 + 4 + 5 to 0x7FFFFFFFFFFFFFFF passes the signed maximum by 14, so the expected
  // sum is the value wrapped to 64 bits.
  EXPECT_EQ(static_cast<int64_t>(0x800000000000000Dull), container.GetIdSum());
  EXPECT_EQ(3, container.FindUpgradeForSlot(static_cast<int16_t>(50031 - 65536))->id);
  EXPECT_EQ(4, container.FindUpgradeForSlot(int16_t{30011})->id);
  EXPECT_EQ(3, container.FindUpgradeForSlot(uint16_t{50001}, static_cast<int16_t>(50031 - 65536))->id);
  // The two-argument form also requires the upgrade to suit the weapon: item 3 fits slot 50031 but
  // not prototype 52001, so nothing is found.
  EXPECT_EQ(nullptr, container.FindUpgradeForSlot(uint16_t{52001}, static_cast<int16_t>(50031 - 65536)));
  EXPECT_EQ(4, container.FindUpgradeForSlot(uint16_t{52001}, int16_t{30011})->id);
  EXPECT_FALSE(container.HasWeapon());
  EXPECT_EQ(nullptr, container.FindById(0));
  EXPECT_EQ(5, container.FindByProtoId(4242)->id);
  container.Add(Item(6, 50001));
  EXPECT_TRUE(container.HasWeapon());
}

TEST_F(GameContainerTest, EqualsDependsOnOrder) {
  auto a = MakeIntrusive<GameContainer>();
  auto b = MakeIntrusive<GameContainer>();
  a->Add(Item(1, 50001));
  a->Add(Item(2, 10001));
  b->Add(Item(2, 10001));
  b->Add(Item(1, 50001));
  EXPECT_FALSE(a->Equals(b));
  EXPECT_FALSE(a->Equals(nullptr));
  // Moving item 1 to the front gives both lists the order 1, 2, and they compare equal although
  // their items are separate objects.
  b->MoveToIndex(1, 0);
  EXPECT_TRUE(a->Equals(b));
  b->RemoveById(2);
  EXPECT_FALSE(a->Equals(b));
}

}  // namespace
}  // namespace qlx
