/*
 * Runs Stuff::Read and Stuff::Write against byte records held in memory, and Stuff::Normalize
 * against bare field values. Layouts supplies one valid record per stream layout; the tests read
 * those whole, cut them short, alter them or write them back, then compare the item's fields, the
 * stream position, the error flag and the recorded log. The error flag belongs to the stream, not
 * the item, so one failed read also stops the reads that follow it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/files/BaseFile.h"
#include "engine/core/files/MemoryFile.h"
#include "game/model/PrototypeRepository.h"
#include "game/model/Stuff.h"
#include "game/model/StuffProto.h"
#include "tests/game/model/ModelTestSupport.h"

namespace qlx {
namespace {

struct Layout {
  const char* name;
  std::vector<uint8_t> bytes;  // one record, without the sentinel
};

// Hand-written records, one per layout, in the field order of the stream form.
const std::vector<Layout>& Layouts() {
  // Numbers are little-endian: 0x39 0x30 gives id 12345 and 0x51 0xC3 gives prototype 50001. All
  // four records begin with the same 14 bytes: id 8, prototype 2, count 2, durability 2. The
  // weapon adds five 2-byte upgrades and three modification bytes (27), the armor only the
  // modification bytes (17), the special item a 2-byte length and its text (19), the ammo nothing
  // (14).
  static const std::vector<Layout> layouts = {
      {"weapon", {0x39, 0x30, 0, 0, 0, 0, 0, 0, 0x51, 0xC3, 0x01, 0x00, 0x96, 0x00,
                  0x6F, 0xC3, 0, 0, 0, 0, 0, 0, 0,    0,    0x01, 0x0E, 0x00}},
      {"armor", {0x22, 0, 0, 0, 0, 0, 0, 0, 0x11, 0x27, 0x01, 0x00, 0x50, 0x00, 0x14, 0x00, 0x00}},
      {"special",
       {0x07, 0x01, 0, 0, 0, 0, 0, 0x80, 0x67, 0x00, 0x01, 0x00, 0x00, 0x00, 0x03, 0x00, 'a', 'b', 'c'}},
      {"ammo", {0x05, 0, 0, 0, 0, 0, 0, 0, 0x68, 0xBF, 0x1E, 0x00, 0x00, 0x00}},
  };
  return layouts;
}

class StuffRead : public testing::Test {
 protected:
  std::shared_ptr<RecordingLogTarget> log = AttachRecordingLog();
};

TEST_F(StuffRead, WeaponFields) {
  auto file = test::StreamOf(test::WithSentinel(Layouts()[0].bytes));
  Stuff item;
  ASSERT_TRUE(item.Read(file));
  // The stream goes on after the record, so 27 shows that Read stops at the record's own end and
  // not at the end of the data.
  EXPECT_EQ(27, file->GetPosition());
  EXPECT_EQ(12345, item.id);
  EXPECT_EQ(50001, item.prototypeId);
  EXPECT_EQ(1, item.count);
  EXPECT_EQ(150, item.durability);
  EXPECT_EQ((std::array<uint16_t, 5>{50031, 0, 0, 0, 0}), item.upgrades);
  EXPECT_EQ(1, item.modifications.GetSlot(0));
  EXPECT_EQ(14, item.modifications.GetSlot(1));
  EXPECT_EQ(0, item.modifications.GetSlot(2));
  // Modification 1 in slot 0 multiplies the prototype's 200 by ten.
  EXPECT_EQ(2000, item.GetMaxDurability());
}

TEST_F(StuffRead, EveryLayoutReadsItsLengthAndWritesItBack) {
  const std::vector<int32_t> lengths = {27, 17, 19, 14};
  for (size_t i = 0; i < Layouts().size(); ++i) {
    const Layout& layout = Layouts()[i];
    auto file = test::StreamOf(test::WithSentinel(layout.bytes));
    auto item = MakeIntrusive<Stuff>();
    ASSERT_TRUE(item->Read(file)) << layout.name;
    EXPECT_EQ(lengths[i], file->GetPosition()) << layout.name;
    EXPECT_FALSE(file->HasReadError()) << layout.name;

    // The MemoryFile pointer stays here for BytesOf, while Write receives a second counted pointer
    // to the same object.
    auto out = MakeIntrusive<MemoryFile>();
    ASSERT_TRUE(item->Write(IntrusivePtr<BaseFile>(out.get()))) << layout.name;
    EXPECT_EQ(layout.bytes, test::BytesOf(*out)) << layout.name;
  }
  EXPECT_TRUE(test::Problems(*log).empty());
}

TEST_F(StuffRead, SpecialAndArmorFields) {
  Stuff special;
  ASSERT_TRUE(special.Read(test::StreamOf(Layouts()[2].bytes)));
  // The value does not fit a signed literal. With the top byte at 0x80 the id is negative, so
  // losing or sign-extending part of the eight bytes would show.
  EXPECT_EQ(static_cast<int64_t>(0x8000000000000107ull), special.id);
  EXPECT_EQ("abc", special.specialText);
  Stuff armor;
  ASSERT_TRUE(armor.Read(test::StreamOf(Layouts()[1].bytes)));
  EXPECT_EQ(80, armor.durability);
  EXPECT_EQ(20, armor.modifications.GetSlot(0));
}

TEST_F(StuffRead, NormalizeClampsCountAndDurability) {
  struct Case {
    uint16_t prototypeId;
    int16_t count;
    int16_t durability;
    int8_t modification;
    int16_t expectedCount;
    int16_t expectedDurability;
  };
  // For an item that wears, a durability outside 1 to the maximum becomes the maximum, so 0, -4
  // and 201 all end at 200. Modification 2 makes the maximum 0, and there the plain attrition is
  // the limit, taking 900 to 200.
  const std::vector<Case> cases = {
      {50001, 5, 100, 0, 1, 100},  // not stackable
      {49001, 0, 0, 0, 1, 0},      // stack of 50
      {49001, 60, 0, 0, 50, 0},     {49001, 7, 0, 0, 7, 0},
      {50001, 1, 0, 0, 1, 200},  // no durability left: the maximum
      {50001, 1, -4, 0, 1, 200},    {50001, 1, 201, 0, 1, 200},
      {50001, 1, 1500, 1, 1, 1500},                              // durable: 2000
      {50001, 1, 2001, 1, 1, 2000}, {50001, 1, 900, 2, 1, 200},  // ageless: clamped to the attrition
  };
  for (const auto& c : cases) {
    Stuff item;
    // SetPrototype overwrites count and durability, so it has to come before the case's own
    // values.
    item.SetPrototype(c.prototypeId);
    item.count = c.count;
    item.durability = c.durability;
    item.modifications.SetSlot(0, c.modification);
    item.Normalize();
    EXPECT_EQ(c.expectedCount, item.count) << c.prototypeId << " " << c.count << " " << c.durability;
    EXPECT_EQ(c.expectedDurability, item.durability)
        << c.prototypeId << " " << c.count << " " << c.durability;
  }
}

// A record may break off after its prototype id was read and found, yet the item must still hold
// its old id, text and null prototype. Read may therefore change the item only once the whole
// record has arrived.
TEST_F(StuffRead, EveryShorterPrefixFailsAndLeavesTheItem) {
  for (const Layout& layout : Layouts()) {
    for (size_t length = 0; length < layout.bytes.size(); ++length) {
      auto file = test::StreamOf(std::vector<uint8_t>(layout.bytes.begin(), layout.bytes.begin() + length));
      Stuff item;
      item.id = 77;
      item.specialText = "kept";
      EXPECT_FALSE(item.Read(file)) << layout.name << " " << length;
      EXPECT_TRUE(file->HasReadError()) << layout.name << " " << length;
      EXPECT_LE(file->GetPosition(), static_cast<int32_t>(length));
      EXPECT_EQ(77, item.id);
      EXPECT_EQ(0, item.prototypeId);
      EXPECT_EQ("kept", item.specialText);
      EXPECT_FALSE(item.prototype);
    }
  }
  EXPECT_GT(log->CountLines("Stuff::Read: truncated record"), 0u);
}

TEST_F(StuffRead, UnknownPrototypeConsumesTenBytesAndStopsTheList) {
  // The prototype decides how long a record is, so after an unknown one the start of the next
  // record cannot be found. Read stops behind id and prototype, 8 + 2 = 10 bytes, and sets the
  // error flag.
  std::vector<uint8_t> bytes = {1, 0, 0, 0, 0, 0, 0, 0, 0x39, 0x05, 1, 0, 0, 0};  // prototype 1337
  for (uint8_t byte : Layouts()[3].bytes) bytes.push_back(byte);
  auto file = test::StreamOf(bytes);
  Stuff item;
  EXPECT_FALSE(item.Read(file));
  EXPECT_EQ(10, file->GetPosition());
  EXPECT_TRUE(file->HasReadError());
  EXPECT_EQ(1u, log->CountLines("Stuff not found. id: 1337"));
  EXPECT_EQ(1u, log->CountLines("Stuff::SetPrototype failed. Unknown id: 1337"));
  // A valid ammo record follows in the bytes, but the flag keeps the second item from reading at a
  // wrong offset.
  Stuff next;
  EXPECT_FALSE(next.Read(file));
  EXPECT_EQ(10, file->GetPosition());
}

TEST_F(StuffRead, PrototypeZeroLogsOnlyTheSetPrototypeWarning) {
  auto file = test::StreamOf({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0});
  Stuff item;
  EXPECT_FALSE(item.Read(file));
  EXPECT_EQ(10, file->GetPosition());
  EXPECT_TRUE(file->HasReadError());
  // Unlike 1337, id 0 produces no "Stuff not found" line.
  EXPECT_EQ((std::vector<std::string>{"Stuff::SetPrototype failed. Unknown id: 0"}), test::Problems(*log));
}

TEST_F(StuffRead, HugeTextLengthWithThreeBytesLeft) {
  // The length bytes 0xFF 0xFF claim far more text than the three bytes that remain. The position
  // may not pass 19, the size of the stream.
  auto file = test::StreamOf({9, 0, 0, 0, 0, 0, 0, 0, 0x65, 0x00, 1, 0, 0, 0, 0xFF, 0xFF, 'x', 'y', 'z'});
  Stuff item;
  EXPECT_FALSE(item.Read(file));
  EXPECT_TRUE(file->HasReadError());
  EXPECT_LE(file->GetPosition(), 19);
  EXPECT_EQ("", item.specialText);
}

TEST_F(StuffRead, FailedStreamReadsNothing) {
  auto file = test::StreamOf(Layouts()[0].bytes);
  file->SetReadError();
  Stuff item;
  EXPECT_FALSE(item.Read(file));
  EXPECT_EQ(0, file->GetPosition());
  EXPECT_EQ(0, item.prototypeId);
}

TEST_F(StuffRead, HostileModificationBytes) {
  std::vector<uint8_t> bytes = Layouts()[0].bytes;
  // Bytes 24 to 26 are the modification slots, after 14 common bytes and 10 of upgrades. As signed
  // bytes they hold -1, 57 and 127, which add neither rank nor name but must be written back
  // unchanged.
  bytes[24] = 0xFF;
  bytes[25] = 57;
  bytes[26] = 127;
  Stuff item;
  ASSERT_TRUE(item.Read(test::StreamOf(bytes)));
  EXPECT_EQ(0, item.modifications.GetRank());
  EXPECT_EQ(u"", item.modifications.BuildName());
  auto out = MakeIntrusive<MemoryFile>();
  ASSERT_TRUE(item.Write(IntrusivePtr<BaseFile>(out.get())));
  EXPECT_EQ(bytes, test::BytesOf(*out));
}

TEST_F(StuffRead, WriteWithoutPrototypeWritesNothing) {
  Stuff item;
  item.id = 99;
  auto out = MakeIntrusive<MemoryFile>();
  // The prototype selects the layout, so without one Write refuses before the first byte instead
  // of leaving a partial record.
  EXPECT_FALSE(item.Write(IntrusivePtr<BaseFile>(out.get())));
  EXPECT_EQ(0, out->GetSize());
  EXPECT_EQ(1u, log->CountLines("Stuff::Write: no prototype. id: 99"));
}

}  // namespace
}  // namespace qlx
