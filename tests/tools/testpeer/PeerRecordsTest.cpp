/*
 * Checks that the peer's record writers produce bytes which the game's own readers accept. Each
 * test fills a record and writes it through a WireWriter, and wherever bytes come out, a ReadBack
 * feeds them to the reader and the fields are compared. Several tests also compare the bytes with
 * a hex fixture or a hand-written list, which catches a mistake that writer and reader have in
 * common. The sample records come from small helper functions, and the fixtures depend on their
 * values.
 */
#include "tools/testpeer/PeerRecords.h"

#include <gtest/gtest.h>

#include "client/net/AccountInfo.h"
#include "engine/core/files/ByteStream.h"
#include "engine/core/files/MemoryFile.h"
#include "game/model/AreaState.h"
#include "game/model/ClanRankItem.h"
#include "game/model/ClanTag.h"
#include "game/model/ClanTagBlock.h"
#include "game/model/ClanTop.h"
#include "game/model/GameContainer.h"
#include "game/model/GameParams.h"
#include "game/model/GameParamsHeader.h"
#include "game/model/Player.h"
#include "game/model/PlayerItem.h"
#include "game/model/PlayerRequest.h"
#include "game/model/PlayerTag.h"
#include "game/model/PlayerTagBlock.h"
#include "game/model/PlayerTagSortedBlock.h"
#include "game/model/PlayerTop.h"
#include "game/model/PreGamePlayerSlots.h"
#include "game/model/StatManager.h"
#include "game/model/Stuff.h"
#include "game/model/Unit.h"
#include "game/model/UnitBattleState.h"
#include "tests/support/MemoryFileOf.h"
#include "tests/tools/testpeer/HexFixture.h"
#include "tools/testpeer/WireWriter.h"

namespace qlx::test {
namespace {

using testpeer::Bytes;
using testpeer::WireWriter;

// A stream over the bytes that tells, after a read, whether all of them were taken.
struct ReadBack {
  explicit ReadBack(const Bytes& bytes) : file(FileOf(bytes)), stream(file.get()) {}
  // Tells whether the reader stopped exactly at the end. A position short of the size means that
  // the writer sent more than the reader knows, and the error check covers a read that asked for
  // more than was there.
  bool AllTaken() const { return !file->HasReadError() && file->GetPosition() == file->GetSize(); }
  // Must stay declared before the stream: members are built in this order, and the stream is made
  // from this pointer. Both refer to the same object, so a read through the stream moves the
  // position that AllTaken looks at.
  IntrusivePtr<MemoryFile> file;
  IntrusivePtr<BaseFile> stream;
};

// The player stored in player-alpha1.hex, so a changed value here needs a changed fixture. It is
// also the base of the second player test and the nested player of the PlayerItem check.
Player Alpha1() {
  Player player;
  player.id = 77;
  player.unitIds = {7701, 7702, 7703};
  player.area = 1;
  player.nick = "Alpha1";
  player.level = 3;
  // Reset by hand, so that the bytes compared with the fixture do not depend on what the
  // constructor leaves here.
  player.times = {};
  player.statistics[9] = 1500;
  return player;
}

// Unit 7701 of player 77, matching unit-7701.hex. Only the middle of its three slots is filled,
// which shows that empty slots keep their place on the wire.
Unit Ash() {
  Unit unit(7701, 77);
  unit.name = "Ash";
  unit.slotStuffIds = {0, 9001, 0};
  return unit;
}

// The durability is assigned after SetPrototype, so the given value stands whatever that call may
// put there. The prototype has to resolve, since WriteStuff refuses an item without one.
IntrusivePtr<Stuff> Item(int64_t id, uint16_t protoId, int16_t durability) {
  auto stuff = MakeIntrusive<Stuff>();
  stuff->SetPrototype(protoId);
  stuff->id = id;
  stuff->count = 1;
  stuff->durability = durability;
  return stuff;
}

TEST(PeerRecords, PlayerEqualsTheFixtureAndReadsBack) {
  const Player player = Alpha1();
  WireWriter out;
  testpeer::WritePlayer(out, player);
  EXPECT_EQ(out.Get(), ReadHexFixture("player-alpha1.hex"));

  ReadBack in(out.Get());
  Player read;
  ASSERT_TRUE(read.Read(in.stream));
  EXPECT_TRUE(in.AllTaken());
  EXPECT_EQ(read.id, 77);
  EXPECT_EQ(read.nick, "Alpha1");
  EXPECT_EQ(read.level, 3);
  EXPECT_EQ(read.area, 1);
  EXPECT_EQ(read.unitIds, (std::array<int64_t, 3>{7701, 7702, 7703}));
  // Money 1 is statistics[9] seen through its getter, which is where Alpha1 put the 1500.
  EXPECT_EQ(read.GetMoney(1), 1500);
  EXPECT_EQ(read.tail, 0);
}

// Fills parts that Alpha1 does not set, so a writer that skipped or misplaced one of them fails
// here. The values mostly differ from field to field, so that two swapped fields do not pass as
// equal.
TEST(PeerRecords, PlayerWithAbilitiesAwardsAndTailReadsBack) {
  Player player = Alpha1();
  player.abilities.Add(3, 7);
  player.awards.counters[4] = 9;
  player.awards.flags[17] = 1;
  player.addressLog.entries[1] = {0x0100007F, 1234};
  player.statusText = u"away";
  player.tail = 55;
  WireWriter out;
  testpeer::WritePlayer(out, player);
  ReadBack in(out.Get());
  Player read;
  ASSERT_TRUE(read.Read(in.stream));
  EXPECT_TRUE(in.AllTaken());
  EXPECT_EQ(read.abilities.GetAmounts(), (std::map<int32_t, int16_t>{{3, 7}}));
  EXPECT_EQ(read.awards.counters[4], 9);
  EXPECT_EQ(read.awards.flags[17], 1);
  EXPECT_EQ(read.addressLog.entries[1].address, 0x0100007Fu);
  EXPECT_EQ(read.addressLog.entries[1].time, 1234);
  EXPECT_EQ(read.statusText, u"away");
  EXPECT_EQ(read.tail, 55);
}

TEST(PeerRecords, UnitEqualsTheFixtureAndReadsBack) {
  Unit unit = Ash();
  WireWriter out;
  testpeer::WriteUnit(out, unit);
  EXPECT_EQ(out.Get(), ReadHexFixture("unit-7701.hex"));

  // Changed only after the fixture comparison, because the fixture holds the unit without these
  // values.
  unit.stats->skills[2] = 4;
  unit.outfit.permanentElements[0] = 12;
  unit.outfit.expiryTimes[5] = 99;
  // A second writer is needed because the first already holds the bytes of the unchanged unit.
  WireWriter changed;
  testpeer::WriteUnit(changed, unit);
  ReadBack in(changed.Get());
  // Built with zero ids, so 7701 and 77 can only come from the stream.
  Unit read(0, 0);
  ASSERT_TRUE(read.Read(in.stream));
  EXPECT_TRUE(in.AllTaken());
  EXPECT_EQ(read.unitId, 7701);
  EXPECT_EQ(read.ownerId, 77);
  EXPECT_EQ(read.name, "Ash");
  EXPECT_EQ(read.slotStuffIds, (std::array<int64_t, 3>{0, 9001, 0}));
  // Compares the whole outfit and so covers both arrays changed above.
  EXPECT_EQ(read.outfit, unit.outfit);
  EXPECT_EQ(read.stats->skills[2], 4);
}

TEST(PeerRecords, WeaponStuffEqualsTheFixtureAndReadsBack) {
  const IntrusivePtr<Stuff> weapon = Item(9001, 50001, 150);
  // Stops here if prototype 50001 cannot be found, since the write below would then fail for a
  // reason that has nothing to do with the layout.
  ASSERT_TRUE(weapon->GetPrototypePtr());
  WireWriter out;
  ASSERT_TRUE(testpeer::WriteStuff(out, *weapon));
  EXPECT_EQ(out.Get(), ReadHexFixture("stuff-weapon-9001.hex"));
  ReadBack in(out.Get());
  Stuff read;
  ASSERT_TRUE(read.Read(in.stream));
  EXPECT_TRUE(in.AllTaken());
  EXPECT_EQ(read.id, 9001);
  EXPECT_EQ(read.prototypeId, 50001);
  EXPECT_EQ(read.count, 1);
  EXPECT_EQ(read.durability, 150);
}

// A refusal must leave the writer untouched as well as return false. A half-written item would
// shift the position of whatever the caller writes next.
TEST(PeerRecords, StuffWithoutPrototypeWritesNothing) {
  WireWriter out;
  EXPECT_FALSE(testpeer::WriteStuff(out, Stuff()));
  EXPECT_TRUE(out.Get().empty());
}

// The two items differ in id, prototype and durability, so a reader that mixed up their order or
// their bounds would be noticed. The count is asserted before the items are fetched by index.
TEST(PeerRecords, ContainerEqualsTheFixtureAndReadsBack) {
  GameContainer storage(77, 100);
  storage.Add(Item(9002, 50001, 150));
  storage.Add(Item(9003, 10001, 80));
  WireWriter out;
  ASSERT_TRUE(testpeer::WriteGameContainer(out, storage));
  EXPECT_EQ(out.Get(), ReadHexFixture("container-storage.hex"));
  ReadBack in(out.Get());
  GameContainer read;
  ASSERT_TRUE(read.Read(in.stream));
  EXPECT_TRUE(in.AllTaken());
  ASSERT_EQ(read.GetCount(), 2);
  EXPECT_EQ(read.GetAt(0)->id, 9002);
  EXPECT_EQ(read.GetAt(1)->id, 9003);
  EXPECT_EQ(read.GetAt(1)->durability, 80);
}

// The tag stored in player-tag-full.hex, used again in the sorted block and in the slots.
PlayerTag Bravo2Tag() {
  PlayerTag tag;
  tag.nick = "Bravo2";
  tag.level = 5;
  tag.rankStage = 1;
  tag.clanId = 3;
  tag.clanRole = 1;
  tag.flags = PlayerTag::kFlagSilenced;
  tag.country = 2;
  // Eight different bytes, so a wrong byte order or a value cut to 32 bits cannot pass unnoticed.
  tag.silencedTill = 0x0102030405060708;
  tag.placeId = 1;
  tag.placeText = u"Hall";
  return tag;
}

TEST(PeerRecords, FullPlayerTagEqualsTheFixtureAndReadsBack) {
  WireWriter out;
  testpeer::WritePlayerTag(out, Bravo2Tag());
  EXPECT_EQ(out.Get(), ReadHexFixture("player-tag-full.hex"));
  ReadBack in(out.Get());
  PlayerTag read;
  ASSERT_TRUE(read.Read(in.stream, false));
  EXPECT_TRUE(in.AllTaken());
  EXPECT_EQ(read.nick, "Bravo2");
  EXPECT_EQ(read.level, 5);
  EXPECT_EQ(read.rankStage, 1);
  EXPECT_EQ(read.clanId, 3);
  EXPECT_EQ(read.clanRole, 1);
  EXPECT_EQ(read.flags, PlayerTag::kFlagSilenced);
  EXPECT_EQ(read.country, 2);
  EXPECT_EQ(read.silencedTill, 0x0102030405060708);
  // Only the silenced flag and its time were set, so the ban time has to come back as 0.
  EXPECT_EQ(read.bannedTill, 0);
  EXPECT_EQ(read.placeId, 1);
  EXPECT_EQ(read.placeText, u"Hall");
}

// Looks the tags up by nick and not by position, so the test does not depend on the order the
// block keeps. Both lookups are asserted first because their results are dereferenced afterwards.
TEST(PeerRecords, SortedBlockReadsBackEveryTag) {
  auto first = MakeIntrusive<PlayerTag>(Bravo2Tag());
  auto second = MakeIntrusive<PlayerTag>();
  second->nick = "Carol3";
  second->flags = PlayerTag::kFlagBanned;
  second->bannedTill = -1;
  WireWriter out;
  testpeer::WritePlayerTagSortedBlock(out, {first, second});
  ReadBack in(out.Get());
  PlayerTagSortedBlock read;
  ASSERT_TRUE(read.Read(in.stream));
  EXPECT_TRUE(in.AllTaken());
  ASSERT_TRUE(read.FindByNick("Bravo2"));
  ASSERT_TRUE(read.FindByNick("Carol3"));
  EXPECT_EQ(read.FindByNick("Carol3")->bannedTill, -1);
  // Carol3 was given no place, and -1 is what such a tag holds after reading, not 0.
  EXPECT_EQ(read.FindByNick("Carol3")->placeId, -1);
}

TEST(PeerRecords, GameParamsHeaderEqualsTheFixtureAndReadsBack) {
  GameParamsHeader header;
  header.id = 7001;
  header.options = 0x00C0;
  header.title = "Alpha1";
  WireWriter out;
  testpeer::WriteGameParamsHeader(out, header);
  EXPECT_EQ(out.Get(), ReadHexFixture("game-header-7001.hex"));
  ReadBack in(out.Get());
  GameParamsHeader read;
  ASSERT_TRUE(read.Read(in.stream));
  EXPECT_TRUE(in.AllTaken());
  EXPECT_EQ(read.id, 7001);
  EXPECT_EQ(read.options, 0x00C0);
  EXPECT_EQ(read.title, "Alpha1");
  // The test sets no turn time, yet the header comes back with 60, so a change of that default
  // shows up here.
  EXPECT_EQ(read.turnTime, 60);
}

// Each record gets its own writer and its own ReadBack, so AllTaken judges it alone and leftover
// bytes cannot be hidden by the next one. A failed assertion ends the test, and the records after
// it are then not checked.
TEST(PeerRecords, AccountInfoAreaStatesSlotsPlayerItemAndBattleUnitReadBack) {
  AccountInfo account;
  account.flags = 5;
  account.value1 = 77;
  account.webHash = "hash";
  account.nick = "Alpha1";
  account.text3 = "c";
  // Far beyond 32 bits, so the date has to travel as a 64-bit value.
  account.accountDate = 132369120000000000;
  account.value2 = 5;
  account.warning = "careful";
  WireWriter accountOut;
  testpeer::WriteAccountInfo(accountOut, account);
  ReadBack accountIn(accountOut.Get());
  AccountInfo accountRead;
  ASSERT_TRUE(accountRead.Read(accountIn.stream));
  EXPECT_TRUE(accountIn.AllTaken());
  EXPECT_EQ(accountRead.nick, "Alpha1");
  EXPECT_EQ(accountRead.accountDate, 132369120000000000);
  EXPECT_EQ(accountRead.warning, "careful");

  for (const AreaState& state : {AreaState{4, 3, 0, 0}, AreaState{5, 2, 9, 1}}) {
    WireWriter out;
    testpeer::WriteAreaState(out, state);
    // The length depends on the owner: 6 bytes without an owner clan and 8 with one. The reader
    // must therefore decide from the owner id whether two more bytes follow.
    EXPECT_EQ(out.Get().size(), state.ownerClanId == 0 ? 6u : 8u);
    ReadBack in(out.Get());
    AreaState read;
    ASSERT_TRUE(read.Read(in.stream));
    EXPECT_TRUE(in.AllTaken());
    EXPECT_EQ(read.areaId, state.areaId);
    EXPECT_EQ(read.players, state.players);
    EXPECT_EQ(read.ownerCount, state.ownerCount);
  }

  // Slot 0 gets a state, a tag, a value and the ready mark, while slot 3 gets only a state of -1.
  // That shows that states are read as signed numbers and that a slot without a tag does not upset
  // the ones around it.
  PreGamePlayerSlots slots;
  slots.states[0] = 1;
  slots.tags[0] = MakeIntrusive<PlayerTag>(Bravo2Tag());
  slots.values[0] = 42;
  slots.states[3] = -1;
  slots.ready[0] = true;
  WireWriter slotsOut;
  testpeer::WritePreGamePlayerSlots(slotsOut, slots);
  ReadBack slotsIn(slotsOut.Get());
  PreGamePlayerSlots slotsRead;
  ASSERT_TRUE(slotsRead.Read(slotsIn.stream));
  EXPECT_TRUE(slotsIn.AllTaken());
  EXPECT_EQ(slotsRead.GetSlotState(0), 1);
  EXPECT_EQ(slotsRead.GetSlotState(3), -1);
  EXPECT_EQ(slotsRead.values[0], 42u);
  EXPECT_TRUE(slotsRead.ready[0]);
  ASSERT_TRUE(slotsRead.tags[0]);
  EXPECT_EQ(slotsRead.tags[0]->nick, "Bravo2");

  PlayerItem item(MakeIntrusive<Player>(Alpha1()));
  item.team = 1;
  item.colour = 2;
  item.timeLeft = 60000;
  item.status = 3;
  WireWriter itemOut;
  testpeer::WritePlayerItem(itemOut, item);
  ReadBack itemIn(itemOut.Get());
  // Starts without a player, so the one checked below must have been created by Read.
  PlayerItem itemRead(nullptr);
  ASSERT_TRUE(itemRead.Read(itemIn.stream));
  EXPECT_TRUE(itemIn.AllTaken());
  EXPECT_EQ(itemRead.team, 1);
  EXPECT_EQ(itemRead.colour, 2);
  EXPECT_EQ(itemRead.timeLeft, 60000);
  EXPECT_EQ(itemRead.status, 3);
  ASSERT_TRUE(itemRead.player);
  EXPECT_EQ(itemRead.player->nick, "Alpha1");

  UnitBattleState state;
  state.hitPoints = 100;
  state.moveActionPoints = 3;
  state.commonActionPoints = 5;
  WireWriter unitOut;
  testpeer::WriteBattleUnit(unitOut, 1, 0, state, 2, Ash());
  ReadBack unitIn(unitOut.Get());
  // Takes the record apart in wire order: level and clan id in 16 bits each, the battle state, the
  // team in one byte, and then the unit. The clan id starts at 9 because 0 is expected, so a value
  // that was never read would be noticed.
  uint16_t level = 0;
  uint16_t clanId = 9;
  *unitIn.stream >> level >> clanId;
  UnitBattleState stateRead;
  ASSERT_TRUE(ReadUnitBattleState(unitIn.stream, stateRead));
  // The type decides how many bytes are taken. A wider one would eat into the unit that follows.
  int8_t team = 0;
  *unitIn.stream >> team;
  Unit unitRead(0, 0);
  ASSERT_TRUE(unitRead.Read(unitIn.stream));
  EXPECT_TRUE(unitIn.AllTaken());
  EXPECT_EQ(level, 1);
  EXPECT_EQ(clanId, 0);
  EXPECT_EQ(stateRead.hitPoints, 100);
  EXPECT_EQ(stateRead.moveActionPoints, 3);
  EXPECT_EQ(stateRead.commonActionPoints, 5);
  EXPECT_EQ(team, 2);
  EXPECT_EQ(unitRead.unitId, 7701);
}

TEST(PeerRecords, ClanTagBlockEqualsHandWrittenBytesAndReadsBack) {
  ClanTagBlock block;
  for (const auto& [id, name] : {std::pair<uint16_t, const char*>{45, "Own"}, {46, "Abc"}}) {
    auto tag = MakeIntrusive<ClanTag>();
    tag->id = id;
    tag->flags = 1;
    tag->name = name;
    block.Add(tag);
  }
  WireWriter out;
  testpeer::WriteClanTagBlock(out, block);
  // The count comes first in 16 bits, then for each tag its id, one byte of flags and the name
  // after a 16-bit length, without a terminator. That is 2 + 8 + 8 = 18 bytes, and 45 appears as
  // 2D 00.
  EXPECT_EQ(out.Get(), (Bytes{0x02, 0x00, 0x2D, 0x00, 0x01, 0x03, 0x00, 'O', 'w', 'n',  //
                              0x2E, 0x00, 0x01, 0x03, 0x00, 'A', 'b', 'c'}));
  ReadBack in(out.Get());
  ClanTagBlock read;
  ASSERT_TRUE(read.Read(in.stream));
  EXPECT_TRUE(in.AllTaken());
  ASSERT_EQ(read.tags.size(), 2u);
  EXPECT_EQ(read.tags[1]->id, 46);
  EXPECT_EQ(read.tags[1]->name, "Abc");
}

TEST(PeerRecords, ClanTopReadsBackItemsAndTheRowsOfEveryCarriedTable) {
  ClanTop top;
  for (uint16_t id : {45, 46}) {
    auto item = MakeIntrusive<ClanRankItem>();
    item->clanId = id;
    for (size_t k = 0; k < item->values.size(); ++k) {
      // Makes each number tell where it belongs: clan 46 has 4601 at k = 1, while clan 45 has
      // 4501. The short values start at 1, so none of them looks like an unset field.
      item->values[k] = static_cast<int32_t>(id * 100 + k);
      item->shortValues[k] = static_cast<uint16_t>(k + 1);
    }
    item->extra = 9;
    top.items[id] = item;
  }
  top.rows[0][0] = {3, {621}};
  top.rows[0][1] = {2, {622, 621}};
  // The last of the ten rows, with a negative number and no awards. Table 10 has to be one of the
  // six carried tables, or the comparison of all rows at the end would fail.
  top.rows[10][9] = {-5, {}};
  WireWriter out;
  testpeer::WriteClanTop(out, top);
  const Bytes bytes = out.Get();
  // The count, the first clan id, its first (short, value) pair: 1 and 4500.
  ASSERT_GE(bytes.size(), 10u);
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 10),
            (Bytes{0x02, 0x00, 0x2D, 0x00, 0x01, 0x00, 0x94, 0x11, 0x00, 0x00}));
  // Two items of 70 bytes, six tables of ten rows of 3 bytes, three award ids.
  EXPECT_EQ(bytes.size(), 2u + 2 * 70 + 6 * 10 * 3 + 3 * 2);
  ReadBack in(bytes);
  ClanTop read;
  ASSERT_TRUE(read.Read(in.stream));
  EXPECT_TRUE(in.AllTaken());
  ASSERT_EQ(read.items.size(), 2u);
  EXPECT_EQ(read.items[46]->values, top.items[46]->values);
  EXPECT_EQ(read.items[46]->shortValues, top.items[46]->shortValues);
  EXPECT_EQ(read.items[46]->extra, 9);
  EXPECT_EQ(read.rows, top.rows);
}

TEST(PeerRecords, PlayerTopReadsBackTagsTablesAndPairs) {
  PlayerTop top;
  for (const char* nick : {"Top1", "Top2", "Top3"}) {
    auto tag = MakeIntrusive<PlayerTag>();
    tag->nick = nick;
    top.players->tags.items.push_back(tag);
  }
  // The tables get three, one and two entries, and table 2 gets none, so a reader that assumed a
  // fixed length would lose its place. The first number of each entry stays within 0 to 2, the
  // positions of the three tags.
  top.tables[0] = {{0, 900}, {1, 800}, {2, 700}};
  top.tables[1] = {{2, 50}};
  top.tables[3] = {{1, 0}, {0, 0}};
  top.pairs[0] = {3, 1};
  top.pairs[1] = {-5, 2};
  WireWriter out;
  testpeer::WritePlayerTop(out, top);
  ReadBack in(out.Get());
  PlayerTop read;
  ASSERT_TRUE(read.Read(in.stream));
  EXPECT_TRUE(in.AllTaken());
  ASSERT_EQ(read.players->tags.items.size(), 3u);
  EXPECT_EQ(read.players->tags.items[2]->nick, "Top3");
  EXPECT_EQ(read.tables, top.tables);
  EXPECT_EQ(read.pairs, top.pairs);
}

TEST(PeerRecords, PlayerRequestEqualsTheWireAndReadsBack) {
  // The fourth constructor argument is the kind. The reading side starts with 0 there, so the 2
  // found at the end comes from the wire.
  PlayerRequest request(0, 0, 0, 2);
  request.id = 503;
  request.senderId = 0x0102;
  request.senderNick = "Bravo2";
  request.argument = 45;
  request.lifetime = 8000;
  WireWriter out;
  testpeer::WritePlayerRequest(out, request);
  // id, sender id, nick (16-bit length), clan, kind, lifetime.
  const Bytes expected = {0xF7, 0x01, 0x00, 0x00, 0x02, 0x01, 0x00, 0x00, 0x00, 0x00,
                          0x00, 0x00, 0x06, 0x00, 'B',  'r',  'a',  'v',  'o',  '2',
                          0x2D, 0x00, 0x02, 0x00, 0x00, 0x00, 0x40, 0x1F, 0x00, 0x00};
  EXPECT_EQ(out.Get(), expected);
  ReadBack in(out.Get());
  PlayerRequest read(0, 0, 0, 0);
  ASSERT_TRUE(read.Read(in.stream));
  EXPECT_TRUE(in.AllTaken());
  EXPECT_EQ(read.id, 503);
  EXPECT_EQ(read.senderId, 0x0102);
  EXPECT_EQ(read.senderNick, "Bravo2");
  EXPECT_EQ(read.argument, 45);
  EXPECT_EQ(read.kind, 2u);
  EXPECT_EQ(read.lifetime, 8000);
}

}  // namespace
}  // namespace qlx::test
