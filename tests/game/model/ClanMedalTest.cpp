/*
 * Checks clan medals from their 16-byte records to the board a clan arranges and the award texts
 * it reads. A negative order means that a medal is unplaced, while placed medals count up from 0.
 * Dates arrive on the server's clock, are moved to the local one when a list is read and moved
 * back when it is written. Board operations are first pinned one by one and then run at random
 * against common invariants. Clock offset and player flags come from fake hooks, registered
 * globally around each test.
 */
#include "game/model/ClanMedal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/core/files/BaseFile.h"
#include "engine/core/files/MemoryFile.h"
#include "engine/core/text/TextConversion.h"
#include "game/model/ClanAwardTexts.h"
#include "game/model/ClanMedalList.h"
#include "game/model/ModelHooks.h"
#include "game/model/ServerTime.h"
#include "tests/game/model/ModelTestSupport.h"
#include "tests/game/model/SampleLanguage.h"
#include "tests/support/TokenLocalizer.h"

namespace qlx::test {
namespace {

using Bytes = std::vector<uint8_t>;

// Stands in for the running game. Tests change offset and flags directly, and the model code sees
// the new values on its next call.
class FakeHooks : public ModelHooks {
 public:
  bool IsOnMarket(int64_t) override { return false; }
  int64_t ServerTimeOffset() override { return offset; }
  uint32_t PlayerFlags() override { return flags; }
  int64_t offset = 0;
  uint32_t flags = 0;
};

// The registry is global, so TearDown clears it; otherwise this fake would stay registered for
// whatever test runs next. A derived fixture that overrides SetUp must call this one.
class ClanMedalFixture : public ::testing::Test {
 protected:
  void SetUp() override { ModelHooksRegistry::Set(hooks); }
  void TearDown() override { ModelHooksRegistry::Set(nullptr); }
  std::shared_ptr<FakeHooks> hooks = std::make_shared<FakeHooks>();
};

// id 10, proto 1, order 2, date 0x019DB1DED53E8000.
const Bytes kMedalRecord = {0x0A, 0x00, 0x00, 0x00, 0x01, 0x00, 0x02, 0x00,
                            0x00, 0x80, 0x3E, 0xD5, 0xDE, 0xB1, 0x9D, 0x01};
// Three medals: 10 (above), 11 with proto 2, order −1 and date 0, 12 with proto 101, order 0, date 1e9.
const Bytes kMedalList = {
    0x03, 0x00,                                                                                      // count
    0x0A, 0x00, 0x00, 0x00, 0x01, 0x00, 0x02, 0x00, 0x00, 0x80, 0x3E, 0xD5, 0xDE, 0xB1, 0x9D, 0x01,  // 10
    0x0B, 0x00, 0x00, 0x00, 0x02, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // 11
    0x0C, 0x00, 0x00, 0x00, 0x65, 0x00, 0x00, 0x00, 0x00, 0xCA, 0x9A, 0x3B, 0x00, 0x00, 0x00, 0x00,  // 12
};

Bytes MedalBytesWithSentinel(Bytes bytes) {
  bytes.push_back(0xEE);
  return bytes;
}

// Write leaves the position behind the last byte, so the file has to be rewound before it is read
// back.
Bytes Written(const ClanMedalList& list) {
  auto memory = MakeIntrusive<MemoryFile>(0);
  IntrusivePtr<BaseFile> file(memory.get());
  list.Write(file);
  Bytes bytes(static_cast<size_t>(file->GetSize()));
  file->Seek(0, BaseFile::kSeekBegin);
  file->Read(bytes.data(), static_cast<int32_t>(bytes.size()));
  return bytes;
}

using ClanMedalTest = ClanMedalFixture;

TEST_F(ClanMedalTest, ReadsTheSixteenByteRecord) {
  auto file = StreamOf(MedalBytesWithSentinel(kMedalRecord));
  ClanMedal medal;
  // Set beforehand so that the check below proves Read clears the flag.
  medal.dirty = true;
  ASSERT_TRUE(medal.Read(file));
  EXPECT_EQ(file->GetPosition(), 16);
  EXPECT_EQ(medal.id, 10);
  EXPECT_EQ(medal.protoId, 1);
  EXPECT_EQ(medal.GetOrder(), 2);
  EXPECT_EQ(medal.date, 116444736000000000);
  EXPECT_TRUE(medal.proto);
  EXPECT_FALSE(medal.dirty);
  // Setting the order it already has is no change, so dirty stays false until the order really
  // becomes 3.
  medal.SetOrder(2);
  EXPECT_FALSE(medal.dirty);
  medal.SetOrder(3);
  EXPECT_TRUE(medal.dirty);
}

TEST_F(ClanMedalTest, AMissingPrototypeLogsBothLines) {
  auto log = AttachRecordingLog();
  ClanMedal medal(1, 77, 0, 0);
  EXPECT_FALSE(medal.proto);
  EXPECT_EQ(Problems(*log), (std::vector<std::string>{"ClanMedal prototype not found: 77",
                                                      "Clan Award prototype not found! ID: 77"}));
  // Prototype id 0 also leaves the pointer null, which the board tests use to build medals without
  // prototypes.
  ClanMedal none(2, 0, 0, 0);
  EXPECT_FALSE(none.proto);
}

TEST_F(ClanMedalTest, DatesMoveBetweenTheClocksAndSaturate) {
  // Dates count 100-nanosecond ticks, so the offset is one second. Local time is server time minus
  // the offset.
  hooks->offset = 10000000;
  struct Row {
    int64_t server;
    int64_t local;
  };
  // Zero means no date and is not shifted. Near the lower end the subtraction stops at INT64_MIN,
  // since going past it would be signed overflow.
  for (const Row& row : {Row{0, 0}, Row{10000001, 1}, Row{-5, -10000005}, Row{INT64_MIN + 5, INT64_MIN}}) {
    SCOPED_TRACE(row.server);
    EXPECT_EQ(ToLocalTime(row.server), row.local);
  }
  // The opposite direction adds the offset: 1 becomes 10000001, and INT64_MAX − 5 stops at
  // INT64_MAX.
  for (const Row& row : {Row{0, 0}, Row{10000001, 1}, Row{INT64_MAX, INT64_MAX - 5}}) {
    SCOPED_TRACE(row.local);
    EXPECT_EQ(ToServerTime(row.local), row.server);
  }
}

TEST_F(ClanMedalTest, ListReadMovesDatesButZero) {
  hooks->offset = 10000000;
  ClanMedalList list;
  auto file = StreamOf(MedalBytesWithSentinel(kMedalList));
  ASSERT_TRUE(list.Read(file));
  EXPECT_EQ(file->GetPosition(), static_cast<int32_t>(kMedalList.size()));
  ASSERT_EQ(list.Count(), 3);
  // One second earlier than the record's date. The list keeps the order of the stream, so medal 10
  // comes first although medal 11 has the lowest order.
  EXPECT_EQ(list.medals[0]->date, 116444735990000000);
  EXPECT_EQ(list.medals[1]->date, 0);
  EXPECT_EQ(list.medals[2]->date, 990000000);
  // Only medal 11, with order −1, is unplaced. Loading a list doesn't count as a change to it.
  EXPECT_EQ(list.CountUnplaced(), 1);
  EXPECT_FALSE(list.changed);
}

// The arrange request sends the list back: its dates must leave on the server's clock again.
TEST_F(ClanMedalTest, WriteGivesTheReceivedBytesBackUnderAClockOffset) {
  hooks->offset = 10000000;
  ClanMedalList list;
  ASSERT_TRUE(list.Read(StreamOf(kMedalList)));
  EXPECT_EQ(Written(list), kMedalList);
}

TEST_F(ClanMedalTest, CopyFromKeepsTheSourceDates) {
  // A nonzero offset is needed here: with 0, a second clock shift during the copy would go
  // unnoticed.
  hooks->offset = 10000000;
  ClanMedalList source;
  ASSERT_TRUE(source.Read(StreamOf(kMedalList)));
  ClanMedalList copy;
  copy.CopyFrom(source);
  EXPECT_TRUE(copy.changed);
  ASSERT_EQ(copy.Count(), 3);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(copy.medals[i]->date, source.medals[i]->date);
    // The medals are copied, not shared, so arranging the copy leaves the source's orders alone.
    EXPECT_NE(copy.medals[i].get(), source.medals[i].get());
  }
}

TEST_F(ClanMedalTest, ReadClearsDirty) {
  ClanMedalList list;
  ASSERT_TRUE(list.Read(StreamOf(kMedalList)));
  list.medals[0]->SetOrder(5);
  EXPECT_TRUE(list.medals[0]->dirty);
  ASSERT_TRUE(list.Read(StreamOf(kMedalList)));
  EXPECT_FALSE(list.medals[0]->dirty);
}

TEST_F(ClanMedalTest, CollectInPeriodIncludesBothBounds) {
  ClanMedalList list;
  ASSERT_TRUE(list.Read(StreamOf(kMedalList)));
  std::vector<IntrusivePtr<ClanMedal>> found;
  // The offset is 0, so dates equal the raw bytes. Medal 11 at 0 and medal 12 at 1000000000 sit
  // exactly on the bounds; the next call moves each bound in by one and finds none.
  EXPECT_EQ(list.CollectInPeriod(0, 1000000000, &found), 2);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0]->id, 11);
  EXPECT_EQ(found[1]->id, 12);
  // With a null output only the count is returned.
  EXPECT_EQ(list.CollectInPeriod(1, 999999999, nullptr), 0);
  EXPECT_EQ(list.CollectInPeriod(116444736000000000, 116444736000000000, nullptr), 1);
}

TEST_F(ClanMedalTest, ShorterPrefixesFailAndKeepTheList) {
  // The list is filled first, so a failed read must leave those three medals in place. Lengths 0
  // to 49 stop short of the 50 bytes needed.
  for (size_t length = 0; length < kMedalList.size(); ++length) {
    SCOPED_TRACE(length);
    ClanMedalList list;
    ASSERT_TRUE(list.Read(StreamOf(kMedalList)));
    auto file = StreamOf(Bytes(kMedalList.begin(), kMedalList.begin() + static_cast<ptrdiff_t>(length)));
    EXPECT_FALSE(list.Read(file));
    EXPECT_EQ(list.Count(), 3);
    EXPECT_LE(file->GetPosition(), static_cast<int32_t>(length));
  }
  ClanMedalList list;
  EXPECT_FALSE(list.Read(StreamOf({0xFF, 0xFF, 0x01, 0x00, 0x00})));
  auto failed = StreamOf(kMedalList);
  // The data is complete, but the stream is already in error, so Read has to fail without moving
  // the position.
  failed->SetReadError();
  EXPECT_FALSE(list.Read(failed));
  EXPECT_EQ(failed->GetPosition(), 0);
}

// A list of medals (id, order) with no prototype.
ClanMedalList Board(const std::vector<std::pair<int32_t, int16_t>>& medals) {
  ClanMedalList list;
  for (const auto& [id, order] : medals) list.medals.push_back(MakeIntrusive<ClanMedal>(id, 0, 0, order));
  return list;
}

// Lists the medals in vector sequence, not sorted, so comparisons also catch a medal that has the
// right order but the wrong position.
std::vector<std::pair<int32_t, int16_t>> Orders(const ClanMedalList& list) {
  std::vector<std::pair<int32_t, int16_t>> orders;
  for (const auto& medal : list.medals) orders.emplace_back(medal->id, medal->order);
  return orders;
}

using Orders_t = std::vector<std::pair<int32_t, int16_t>>;

// Each row builds a board, runs one operation and compares both its result and the whole board
// afterwards. The refused operations must leave the board exactly as it was.
TEST_F(ClanMedalTest, BoardEdgeCases) {
  struct Case {
    const char* name;
    Orders_t board;
    std::function<bool(ClanMedalList&)> operation;
    bool result;
    Orders_t after;
  };
  // The flag passed to OpenGap, CloseGap and MoveMedal picks the side, true for before the named
  // medal. OpenGap(2, true) on orders 0, 1, 2 gives 0, 2, 3, and with false it gives 0, 1, 3. It
  // refuses where a gap already exists or where no placed medal lies on that side. A removed medal
  // gets −10000 and keeps its vector position, while MoveMedal reorders the vector and renumbers.
  const Case cases[] = {
      {"normalize shrinks gaps",
       {{1, -10000}, {2, -3}, {3, 0}, {4, 5}, {5, 9}},
       [](ClanMedalList& l) {
         // Unplaced −10000 and −3 become −2 and −1. Placed 0, 5, 9 become 0, 2, 4, since a gap of
         // any width shrinks to one empty place. Normalize has no result, so the row returns true
         // itself.
         l.Normalize();
         return true;
       },
       true,
       {{1, -2}, {2, -1}, {3, 0}, {4, 2}, {5, 4}}},
      {"equal orders: higher id first",
       {{1, 0}, {2, 0}, {3, -1}},
       [](ClanMedalList& l) {
         // Medals 1 and 2 both have order 0. The higher id goes first, so 2 stays at 0 and 1 moves
         // to 1, which makes the outcome independent of the starting sequence.
         l.Normalize();
         return true;
       },
       true,
       {{3, -1}, {2, 0}, {1, 1}}},
      {"remove an unplaced medal",
       {{1, -1}, {2, 0}, {3, 1}},
       [](ClanMedalList& l) { return l.RemoveFromArrangement(1); },
       false,
       {{1, -1}, {2, 0}, {3, 1}}},
      {"remove a placed medal",
       {{1, -1}, {2, 0}, {3, 1}, {4, 3}},
       [](ClanMedalList& l) { return l.RemoveFromArrangement(3); },
       true,
       {{1, -1}, {2, 0}, {3, -10000}, {4, 2}}},
      {"open a gap",
       {{1, 0}, {2, 1}, {3, 2}},
       [](ClanMedalList& l) { return l.OpenGap(2, true); },
       true,
       {{1, 0}, {2, 2}, {3, 3}}},
      {"open a gap after",
       {{1, 0}, {2, 1}, {3, 2}},
       [](ClanMedalList& l) { return l.OpenGap(2, false); },
       true,
       {{1, 0}, {2, 1}, {3, 3}}},
      {"open beside a gap",
       {{1, 0}, {2, 2}},
       [](ClanMedalList& l) { return l.OpenGap(2, true); },
       false,
       {{1, 0}, {2, 2}}},
      {"open before the first",
       {{1, 0}, {2, 1}},
       [](ClanMedalList& l) { return l.OpenGap(1, true); },
       false,
       {{1, 0}, {2, 1}}},
      {"open next to unplaced",
       {{1, -1}, {2, 0}},
       [](ClanMedalList& l) { return l.OpenGap(2, true); },
       false,
       {{1, -1}, {2, 0}}},
      {"close a gap",
       {{1, 0}, {2, 2}, {3, 3}},
       [](ClanMedalList& l) { return l.CloseGap(1, false); },
       true,
       {{1, 0}, {2, 1}, {3, 2}}},
      {"close without a gap",
       {{1, 0}, {2, 1}},
       [](ClanMedalList& l) { return l.CloseGap(2, true); },
       false,
       {{1, 0}, {2, 1}}},
      {"move onto itself",
       {{1, 0}, {2, 1}},
       [](ClanMedalList& l) { return l.MoveMedal(1, 1, true); },
       false,
       {{1, 0}, {2, 1}}},
      {"move id 0",
       {{0, 0}, {2, 1}},
       [](ClanMedalList& l) { return l.MoveMedal(0, 2, true); },
       false,
       {{0, 0}, {2, 1}}},
      {"move a missing id",
       {{1, 0}, {2, 1}},
       [](ClanMedalList& l) { return l.MoveMedal(1, 9, true); },
       false,
       {{1, 0}, {2, 1}}},
      {"move before",
       {{1, 0}, {2, 1}, {3, 2}},
       [](ClanMedalList& l) { return l.MoveMedal(3, 1, true); },
       true,
       {{3, 0}, {1, 1}, {2, 2}}},
      {"move after",
       {{1, 0}, {2, 1}, {3, 2}},
       [](ClanMedalList& l) { return l.MoveMedal(1, 3, false); },
       true,
       {{2, 0}, {3, 1}, {1, 2}}},
      {"place an unplaced medal",
       {{1, -1}, {2, 0}, {3, 1}},
       [](ClanMedalList& l) { return l.MoveMedal(1, 3, true); },
       true,
       {{2, 0}, {1, 1}, {3, 2}}},
      {"unplace before an unplaced medal",
       {{1, -2}, {2, -1}, {3, 0}},
       [](ClanMedalList& l) { return l.MoveMedal(3, 1, true); },
       true,
       {{3, -3}, {1, -2}, {2, -1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClanMedalList list = Board(c.board);
    EXPECT_EQ(c.operation(list), c.result);
    EXPECT_EQ(Orders(list), c.after);
  }
}

TEST_F(ClanMedalTest, ApplyOrdersFromSetsChangedOnlyOnAChange) {
  ClanMedalList list = Board({{1, 0}, {2, 1}});
  // Orders are matched by id, not by position, and medal 7, which the list lacks, is ignored.
  ClanMedalList same = Board({{2, 1}, {1, 0}, {7, 4}});
  EXPECT_FALSE(list.ApplyOrdersFrom(same.medals));
  EXPECT_FALSE(list.changed);
  ClanMedalList other = Board({{2, 0}, {1, 1}});
  EXPECT_TRUE(list.ApplyOrdersFrom(other.medals));
  EXPECT_TRUE(list.changed);
  // Only the orders are taken over. The vector keeps its sequence, so medal 1 is still first
  // although its order is now the higher one.
  EXPECT_EQ(Orders(list), (Orders_t{{1, 1}, {2, 0}}));
  EXPECT_TRUE(list.medals[0]->dirty);
}

// Unplaced −u..−1, placed from 0 with gaps of at most one, ids unchanged, normalising again changes nothing.
void ExpectBoardInvariants(ClanMedalList& list, const std::vector<int32_t>& ids) {
  list.Normalize();
  const Orders_t once = Orders(list);
  list.Normalize();
  ASSERT_EQ(Orders(list), once);
  std::vector<int32_t> seen;
  for (const auto& [id, order] : once) seen.push_back(id);
  std::sort(seen.begin(), seen.end());
  ASSERT_EQ(seen, ids);
  const int32_t unplaced = list.CountUnplaced();
  // Starts one below the lowest expected order: with two unplaced medals it is −3, so the orders
  // must run −2, −1. With none it is −1, and the first placed medal must then be 0.
  int32_t previous = -unplaced - 1;
  for (const auto& [id, order] : once) {
    if (order < 0) {
      ASSERT_EQ(order, previous + 1);
    } else if (previous < 0) {
      ASSERT_EQ(order, 0);
    } else {
      // A difference of 1 means neighbours, and 2 means one empty place between them.
      ASSERT_GE(order - previous, 1);
      ASSERT_LE(order - previous, 2);
    }
    previous = order;
  }
}

// Gives the position in the vector, not the order, or −1 when no medal has the id.
int32_t BoardIndex(const ClanMedalList& list, int32_t id) {
  for (size_t i = 0; i < list.medals.size(); ++i) {
    if (list.medals[i]->id == id) return static_cast<int32_t>(i);
  }
  return -1;
}

TEST_F(ClanMedalTest, RandomBoardsKeepTheirInvariants) {
  // The fixed seed makes a failure repeatable with the same standard library; the distributions
  // may draw other numbers on another one.
  std::mt19937 random(37);
  std::uniform_int_distribution<int32_t> sizes(0, 12);
  // The narrow range produces many equal orders, and both unplaced and placed medals, for the
  // first operation to cope with.
  std::uniform_int_distribution<int32_t> orders(-4, 8);
  std::uniform_int_distribution<int32_t> operations(0, 4);
  for (int32_t round = 0; round < 400; ++round) {
    const int32_t size = sizes(random);
    Orders_t board;
    std::vector<int32_t> ids;
    for (int32_t i = 1; i <= size; ++i) {
      board.emplace_back(i, static_cast<int16_t>(orders(random)));
      ids.push_back(i);
    }
    ClanMedalList list = Board(board);
    // Ids run from 1 to size, so 0 and size + 1 name no medal and exercise the refusals, even on
    // an empty board.
    std::uniform_int_distribution<int32_t> pick(0, size + 1);
    for (int32_t step = 0; step < 20; ++step) {
      // Separate statements fix the sequence of the draws; as arguments of one call they could be
      // evaluated in either order.
      const int32_t a = pick(random);
      const int32_t b = pick(random);
      const bool before = (random() & 1) != 0;
      switch (operations(random)) {
        case 0:
          list.RemoveFromArrangement(a);
          break;
        case 1:
          list.OpenGap(a, before);
          break;
        case 2:
          list.CloseGap(a, before);
          break;
        case 3:
          list.Normalize();
          break;
        default:
          // After a successful move the medal must stand directly beside its target: one position
          // ahead of it for before, one behind it otherwise. This is checked ahead of the
          // invariants, which normalize the board again.
          if (list.MoveMedal(a, b, before)) {
            const int32_t at = BoardIndex(list, a);
            ASSERT_EQ(at + (before ? 1 : -1), BoardIndex(list, b)) << a << " " << b << " " << before;
          }
          break;
      }
      ExpectBoardInvariants(list, ids);
    }
  }
}

// Provides one hint text for each pattern of placeholders, plus the ordinal words that fill "%s".
// Award 101 has no name here on purpose of comparison: its key then shows up unresolved in the
// golden hint.
class ClanAwardTextsTest : public ClanMedalFixture {
 protected:
  ScopedTokenLocalizer localizer_{{
      {u"n1", u"first"},
      {u"n3", u"third"},
      {u"n10", u"tenth"},
      {u"clan.award1", u"Founders"},
      {u"clan.awardhint100", u"Be %s in wealth"},
      {u"clan.awardhint120", u"Win %d tours"},
      {u"clan.awardhint500", u"Be %s for %d weeks"},
      {u"clan.awardhint620", u"%d wins and %d money"},
      {u"clan.awardhint901", u"Special 100%"},
      {u"clan.awardhint1002", u"%d of %d"},
  }};
};

TEST_F(ClanAwardTextsTest, HintTextRows) {
  struct Case {
    int32_t id;
    const char* text;
  };
  // Several ids share a text and differ in what fills it: 101 and 110 both use awardhint100, with
  // "first" and "tenth", and 1003 uses awardhint1002. The text of 901 takes no argument, so its
  // single "%" has to survive. Ids just past a group, such as 111 and 904, give an empty text.
  const Case cases[] = {
      {101, "Be first in wealth"},
      {110, "Be tenth in wealth"},
      {121, "Win 10 tours"},
      {501, "Be first for 3 weeks"},
      {503, "Be third for 5 weeks"},
      {621, "10 wins and 250000 money"},
      {901, "Special 100%"},
      {1003, "5 of 5"},
      {0, ""},
      {111, ""},
      {904, ""},
      {-5, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(WideToUtf8(ClanAwardHintText(c.id)), c.text) << c.id;
}

TEST_F(ClanAwardTextsTest, KeysAndIcons) {
  // The name comes back as a key for the localizer to resolve later, not as finished text. Small
  // icons differ by a trailing "s".
  EXPECT_EQ(WideToUtf8(ClanAwardNameKey(121)), "$hierarchy.clan.award121");
  EXPECT_EQ(WideToUtf8(ClanAwardIconMarkup(121, true)), "#{clanaward121}");
  EXPECT_EQ(WideToUtf8(ClanAwardIconMarkup(121, false)), "#{clanaward121s}");
}

TEST_F(ClanAwardTextsTest, GoldenHint) {
  ClanMedal medal(7, 101, 131739648000000000, 3);  // 20 June 2018 10:40:00
  const std::string base =
      "#[*0]#{clanaward101}\n#[*0]#[@1]$hierarchy.clan.award101\n#[*0]#[@0]Be first in wealth\n"
      "#[*0]#[@0]#{!0xFF33FFFF}(20/06/2018 10:40:00)";
  EXPECT_EQ(WideToUtf8(medal.BuildHint()), base);
  // Bit 0x80 of the player flags adds the line with the ids. Below, 0x7F sets the seven lower bits
  // without it, and the line is gone.
  hooks->flags = 0x80;
  EXPECT_EQ(WideToUtf8(medal.BuildHint()), base + "\n#{!0xFF999999}ProtoID: 101, ID: 7, Order: 3");
  // At exactly midnight the time of day is left out. Award 1 has no condition text, but its line
  // stays in the hint, empty.
  ClanMedal midnight(8, 1, 131739264000000000, -1);  // 20 June 2018 00:00:00
  hooks->flags = 0x7F;
  EXPECT_EQ(WideToUtf8(midnight.BuildHint()),
            "#[*0]#{clanaward1}\n#[*0]#[@1]Founders\n#[*0]#[@0]\n#[*0]#[@0]#{!0xFF33FFFF}(20/06/2018)");
}

// The texts of the sample English language file.
class ClanAwardTextsSampleLanguage : public ClanMedalFixture {
 protected:
  void SetUp() override {
    // This override replaces the base version, so the base has to be called for the hooks to be
    // registered.
    ClanMedalFixture::SetUp();
    UseSampleLanguage();
  }
};

TEST_F(ClanAwardTextsSampleLanguage, EveryConditionReadsAsText) {
  // Inclusive ranges of the ids that have a condition text; the numbers between them are not
  // checked here.
  const std::pair<int32_t, int32_t> ranges[] = {
      {101, 110}, {121, 123}, {131, 134}, {201, 210}, {221, 223}, {231, 234}, {301, 310},   {311, 320},
      {321, 323}, {331, 334}, {401, 410}, {421, 423}, {431, 434}, {501, 510}, {521, 523},   {531, 534},
      {601, 610}, {621, 623}, {631, 634}, {701, 703}, {801, 803}, {901, 903}, {1001, 1003},
  };
  for (const auto& [first, last] : ranges) {
    for (int32_t id = first; id <= last; ++id) {
      const std::u16string text = ClanAwardHintText(id);
      EXPECT_FALSE(text.empty()) << id;
      EXPECT_EQ(text.find(u"$hierarchy"), std::u16string::npos) << id << " " << WideToUtf8(text);
      // Stricter than looking for "%d": a percent sign of any sort would mean a placeholder that
      // was not filled.
      EXPECT_EQ(text.find(u"%"), std::u16string::npos) << id << " " << WideToUtf8(text);
    }
  }
}

TEST_F(ClanAwardTextsSampleLanguage, ConditionsAndNamesAPlayerReads) {
  // One row for each way a text is filled: an ordinal, a number of weeks, several numbers, or
  // nothing at all.
  const std::pair<int32_t, std::string> conditions[] = {
      {101, "Finished a week in first place of the aggression ranking."},
      {110, "Finished a week in tenth place of the aggression ranking."},
      {122, "Stayed in the top ten of the aggression ranking for 5 weeks."},
      {504, "Took fourth place in a clan tournament of at least 40 clans."},
      {621, "For 10 weeks, spent at least 250000 coins each week."},
      {901, "Given for a special service to the game's community."},
  };
  for (const auto& [id, text] : conditions) EXPECT_EQ(WideToUtf8(ClanAwardHintText(id)), text) << id;
  const std::pair<int32_t, std::string> names[] = {
      {1, "Founders' Medal"},           {2, "Banner of the Teleport"}, {101, "Aggression Champion"},
      {121, "Ten Weeks of Aggression"}, {601, "Big Spender"},          {901, "Special Award"},
  };
  // Goes through a whole medal, so that GetName must return the resolved text where
  // ClanAwardNameKey gives only the key.
  for (const auto& [protoId, name] : names)
    EXPECT_EQ(WideToUtf8(ClanMedal(1, protoId, 0, 0).GetName()), name);
}

}  // namespace
}  // namespace qlx::test
