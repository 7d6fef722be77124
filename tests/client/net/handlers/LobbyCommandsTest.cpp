/*
 * Builds the bodies of lobby messages numbered between 201 and 212 field by field, hands them to
 * the client through Push and Handle, and then looks at the client's state, the message queue and
 * the recorded screen calls. Most tests come in two halves: a whole body that must be applied, and
 * shortened ones that must return false and leave everything as it was. Where a handler stores
 * before it checks for leftover bytes, the test pins that order too. State is preset to a value
 * the handler would change, so an untouched field can be told from a rewritten one.
 */
#include "client/net/handlers/LobbyCommands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/tasks/Core.h"
#include "engine/core/tasks/Timer.h"
#include "engine/gui/widget/GUIEditBox.h"
#include "engine/gui/widget/GUITab.h"
#include "game/model/BlockpostInfo.h"
#include "game/model/GameContainer.h"
#include "game/model/LocationArea.h"
#include "game/model/LocationManager.h"
#include "game/model/Player.h"
#include "game/model/PlayerRequest.h"
#include "game/model/PlayerTag.h"
#include "game/model/PlayerTagSortedBlock.h"
#include "game/model/Stuff.h"
#include "game/model/Tournament.h"
#include "game/model/TournamentSettings.h"
#include "tests/client/net/handlers/HandlerFixture.h"
#include "tools/testpeer/LobbyScenario.h"
#include "tools/testpeer/PeerRecords.h"

namespace qlx::test {
namespace {

using testpeer::LobbyScenario;

constexpr int64_t kServerTime = 133485408000000000;  // 2024-01-01 00:00 UTC
// In ticks of 100 nanoseconds: 3600 seconds times 10,000,000. It only serves to make a silence end
// after kServerTime; expected local times use offset_.
constexpr int64_t kOffset = 36000000000;             // the server runs an hour ahead

IntrusivePtr<PlayerTag> Tag(const std::string& nick, int64_t silencedTill = 0) {
  auto tag = MakeIntrusive<PlayerTag>();
  tag->nick = nick;
  tag->level = 5;
  tag->silencedTill = silencedTill;
  if (silencedTill != 0) tag->flags |= PlayerTag::kFlagSilenced;  // the time is on the wire only then
  return tag;
}

Bytes TagList(const std::vector<IntrusivePtr<PlayerTag>>& tags) {
  WireWriter writer;
  testpeer::WritePlayerTagSortedBlock(writer, tags);
  return writer.Get();
}

// Body of message 201: area, the sorted tags, a one-byte line count, then time, sender and text
// for each line. The tags are fixed as Alpha1 and Bravo2, so the stored list has size 2 whatever
// lines are passed. Line times grow by 10,000,000 ticks, one second, to let a test tell the lines
// apart.
Bytes PlayerList(int16_t area, const std::vector<std::pair<std::string, std::u16string>>& lines) {
  WireWriter writer;
  writer.I16(area);
  testpeer::WritePlayerTagSortedBlock(writer, {Tag("Alpha1"), Tag("Bravo2")});
  writer.U8(static_cast<uint8_t>(lines.size()));
  int64_t time = kServerTime;
  for (const auto& [sender, text] : lines) {
    writer.I64(time).Str(sender).WStr(text);
    time += 10000000;
  }
  return writer.Get();
}

Bytes Chat(const std::string& sender, const std::string& key, const std::u16string& text) {
  return LobbyScenario::ChatBody(sender, key, text);
}

// Body of message 212. A negative durability leaves the item record out, as a removal needs only
// the id and the operation. The record has the prototype and count that Item() gives, so a reread
// item differs only in durability.
Bytes ItemBody(int64_t id, int8_t operation, int16_t durability) {
  WireWriter writer;
  writer.I64(id).U8(static_cast<uint8_t>(operation));
  if (durability >= 0) {
    Stuff stuff;
    stuff.SetPrototype(50001);
    stuff.id = id;
    stuff.count = 1;
    stuff.durability = durability;
    EXPECT_TRUE(testpeer::WriteStuff(writer, stuff));
  }
  return writer.Get();
}

IntrusivePtr<Stuff> Item(int64_t id, int16_t durability) {
  auto stuff = MakeIntrusive<Stuff>();
  stuff->SetPrototype(50001);
  stuff->id = id;
  stuff->count = 1;
  stuff->durability = durability;
  return stuff;
}

// The client's times: the server an hour ahead of the local clock.
class LobbyCommands : public HandlerFixture {
 protected:
  // The offset is read back from the synchronizer, not worked out here, so the expected local
  // times are the server time minus whatever the client itself uses.
  void SetUp() override {
    HandlerFixture::SetUp();
    Client().SetTimeSynchronizer(MakeIntrusive<TimeSynchronizer>(kServerTime));
    offset_ = Client().GetTimeSynchronizer()->GetOffset();
  }
  int64_t offset_ = 0;
};

// Runs once with the lobby closed and once with it open; only the closed one may switch the
// screen. Queued() shows a line as sender/key: text, and the key of history lines is empty. Markup
// such as #{:nick|Carol3} must reach the queue unchanged.
TEST_F(LobbyCommands, PlayerListStoresTheListAndQueuesTheHistoryInLocalTime) {
  for (const bool lobbyOpen : {false, true}) {
    SCOPED_TRACE(lobbyOpen);
    screens_->lobbyOpen = lobbyOpen;
    screens_->calls.clear();
    MessageList::Instance().Clear();
    // An outpost and a cleared flag are put in place first, so that their change can only come
    // from the message.
    Client().SetBlockpost(MakeIntrusive<BlockpostInfo>());
    Client().SetPlayerListChanged(0, false);
    Push(201, PlayerList(7, {{"Bravo2", u"see #{:nick|Carol3}"}, {"Carol3", u"#{:www|ftp://x.example}"}}));
    EXPECT_EQ(Client().GetPlayer()->area, 7);
    ASSERT_TRUE(Client().GetPlayerList(0));
    EXPECT_EQ(Client().GetPlayerList(0)->Size(), 2u);
    EXPECT_TRUE(Client().IsPlayerListChanged(0));
    EXPECT_FALSE(Client().GetBlockpost());
    EXPECT_EQ(Queued(),
              (std::vector<std::string>{"Bravo2/: see #{:nick|Carol3}", "Carol3/: #{:www|ftp://x.example}"}));
    const auto& messages = MessageList::Instance().GetMessages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0]->time, kServerTime - offset_);
    EXPECT_EQ(messages[1]->time, kServerTime + 10000000 - offset_);
    EXPECT_EQ(screens_->calls, lobbyOpen ? Calls{} : Calls{"SwitchToLocationScreen"});
  }
}

// Pins the order inside the handler. A body that ends early stores nothing. With one byte too many
// the area is already stored as 7 when the end check fails, but the steps after it, dropping the
// outpost and switching the screen, do not happen.
TEST_F(LobbyCommands, PlayerListCutShortAppliesNothingAndLeftoverBytesKeepTheOutpost) {
  const Bytes body = PlayerList(7, {{"Bravo2", u"hi"}});
  for (const Bytes& cut : CutsOf(body)) EXPECT_FALSE(Handle(201, cut)) << cut.size();
  EXPECT_EQ(Client().GetPlayer()->area, 0);
  EXPECT_FALSE(Client().GetPlayerList(0));
  EXPECT_EQ(Queued(), std::vector<std::string>{});
  Client().SetBlockpost(MakeIntrusive<BlockpostInfo>());
  Bytes longer = body;
  longer.push_back(0);
  EXPECT_FALSE(Handle(201, longer));
  EXPECT_TRUE(Logged(":---->>>  Stream has unprocessed data: 1"));
  EXPECT_EQ(Client().GetPlayer()->area, 7);
  EXPECT_TRUE(Client().GetBlockpost());
  EXPECT_EQ(screens_->calls, Calls{});
}

// Tags are merged by nick: the second message brings Bravo2 again, so the size stays 2 and only
// the silence end becomes 5. The own player's end goes to times[1] in server time, with no offset
// taken off, and an update without the own tag leaves it alone.
TEST_F(LobbyCommands, TagUpdateInsertsTagsAndCopiesTheOwnSilenceEnd) {
  Client().SetPlayerListChanged(0, false);
  Push(202, TagList({Tag("Alpha1", kServerTime + kOffset), Tag("Bravo2")}));
  ASSERT_TRUE(Client().GetPlayerList(0));
  EXPECT_EQ(Client().GetPlayerList(0)->Size(), 2u);
  EXPECT_EQ(Client().GetPlayer()->times[1], kServerTime + kOffset);
  EXPECT_TRUE(Client().IsPlayerListChanged(0));
  Push(202, TagList({Tag("Bravo2", 5)}));
  EXPECT_EQ(Client().GetPlayerList(0)->Size(), 2u);
  EXPECT_EQ(Client().GetPlayerList(0)->FindByNick("Bravo2")->silencedTill, 5);
  EXPECT_EQ(Client().GetPlayer()->times[1], kServerTime + kOffset);
}

// The count claims 65535 tags with three bytes behind it. The cuts then show that a partly read
// block creates no list and does not touch the own silence end.
TEST_F(LobbyCommands, TagUpdateWithACountTheBodyDoesNotHoldAppliesNothing) {
  WireWriter writer;
  writer.U16(65535).Raw({1, 2, 3});
  EXPECT_FALSE(Handle(202, writer.Get()));
  const Bytes body = TagList({Tag("Alpha1", 9)});
  for (const Bytes& cut : CutsOf(body)) EXPECT_FALSE(Handle(202, cut)) << cut.size();
  EXPECT_FALSE(Client().GetPlayerList(0));
  EXPECT_EQ(Client().GetPlayer()->times[1], 0);
}

// Both rows work on the list of the first message, so their order matters: the unknown nick leaves
// both tags, then Bravo2 leaves one. An unknown nick still counts as handled; only the changed
// flag stays down.
TEST_F(LobbyCommands, LeavingPlayerIsRemovedAndAnUnknownNickLeavesTheFlag) {
  Push(201, PlayerList(1, {}));
  const struct {
    const char* nick;
    bool changed;
    size_t size;
  } cases[] = {{"Nobody9", false, 2}, {"Bravo2", true, 1}};
  for (const auto& row : cases) {
    Client().SetPlayerListChanged(0, false);
    WireWriter writer;
    writer.Str(row.nick);
    EXPECT_TRUE(Handle(203, writer.Get()));
    EXPECT_EQ(Client().IsPlayerListChanged(0), row.changed) << row.nick;
    EXPECT_EQ(Client().GetPlayerList(0)->Size(), row.size) << row.nick;
  }
}

// A private line whose sender is no nick is dropped, yet the handler returns true, since the
// message itself was well formed. It must not open a channel under that name either. A leftover
// byte returns false and, unlike in the player list, nothing is queued.
TEST_F(LobbyCommands, ChatLineIsQueuedAndAPrivateLineFromANonNickIsDropped) {
  Push(204, Chat("Bravo2", "", u"hello"));
  Push(204, Chat("Bravo2", "Alpha1", u"psst"));
  EXPECT_EQ(Queued(), (std::vector<std::string>{"Bravo2/: hello", "Bravo2/Alpha1: psst"}));
  MessageList::Instance().Clear();
  log_->lines.clear();
  EXPECT_TRUE(Handle(204, Chat("#{:www|https://x}", "Alpha1", u"click")));
  EXPECT_EQ(Queued(), std::vector<std::string>{});
  EXPECT_EQ(log_->CountLinesWith("is no nick is dropped"), 1u);
  EXPECT_FALSE(Client().GetMessageManager().FindChannel("#{:www|https://x}"));
  Bytes longer = Chat("Bravo2", "", u"x");
  longer.push_back(1);
  EXPECT_FALSE(Handle(204, longer));
  EXPECT_EQ(Queued(), std::vector<std::string>{});
}

TEST_F(LobbyCommands, AreaStatesResetEveryAreaThenTakeTheRecords) {
  LocationManager& locations = LocationManager::Instance();
  const IntrusivePtr<LocationArea> first = locations.Find(1, false);
  const IntrusivePtr<LocationArea> second = locations.Find(2, false);
  ASSERT_TRUE(first && second);
  // Area 2 is not named in the message, so these values must fall to 0 through the reset alone.
  second->ownerClanId = 44;
  second->ownerCount = 3;
  second->players = 9;
  WireWriter writer;
  writer.I16(3);
  // The owner count follows only when the clan id is not 0, so records differ in length. The
  // unknown area 9999 still has to be read to its last field, or the third record would start at
  // the wrong byte. Area 1 comes twice and the later record wins: 13 players, clan 7, count 4.
  writer.U16(1).I16(12).U16(0);           // no owner: three fields
  writer.U16(9999).I16(1).U16(5).U16(2);  // an unknown area, owned: four fields
  writer.U16(1).I16(13).U16(7).U16(4);
  screens_->lobbyOpen = true;
  Push(205, writer.Get());
  EXPECT_EQ(first->players, 13);
  EXPECT_EQ(first->ownerClanId, 7);
  EXPECT_EQ(first->ownerCount, 4);
  EXPECT_EQ(second->players, 0);
  EXPECT_EQ(second->ownerClanId, 0);
  EXPECT_EQ(second->ownerCount, 0);
  EXPECT_EQ(screens_->calls, (Calls{"UpdateOnlineCount", "RebuildMapList"}));
}

// The second record stops before its clan id, so even the longest cut is incomplete. Some cuts
// hold the whole first record, and players must still stay 9: records are applied only once all
// are read. A count of -1 is accepted as no records, but the reset still runs and players drops to
// 0.
TEST_F(LobbyCommands, AreaStatesCutShortOrWithANegativeCountApplyNothing) {
  const IntrusivePtr<LocationArea> first = LocationManager::Instance().Find(1, false);
  first->players = 9;
  WireWriter writer;
  writer.I16(2).U16(1).I16(12).U16(3).U16(1).U16(1).I16(4);
  for (const Bytes& cut : CutsOf(writer.Get())) EXPECT_FALSE(Handle(205, cut)) << cut.size();
  EXPECT_EQ(first->players, 9);
  WireWriter negative;
  negative.I16(-1);
  EXPECT_TRUE(Handle(205, negative.Get()));
  EXPECT_EQ(first->players, 0);
}

// The settings are written by TournamentSettings itself into a memory file and copied from there,
// so the body follows its format without repeating it. The last two bytes are the state and the
// round of the standing.
Bytes TournamentBody(uint8_t show, int64_t startTime, int8_t standingState) {
  TournamentSettings settings;
  settings.id = 31;
  settings.startTime = startTime;
  auto file = MakeIntrusive<MemoryFile>();
  settings.Write(IntrusivePtr<BaseFile>(file.get()));
  WireWriter writer;
  writer.U8(show).U8(0);  // mode 0: settings and winners
  writer.Raw(Bytes(file->GetData(), file->GetData() + file->GetSize()));
  writer.U8(0).U8(0).I16(4).I16(2).U8(0xFF).I16(0).I16(0);
  writer.U8(static_cast<uint8_t>(standingState)).U8(2);
  return writer.Get();
}

// A start time of 0 stays 0 and is not moved by the offset. The first byte decides whether the
// tournament screen is shown besides the panel. The cuts carry kServerTime, so one applied by
// mistake would replace the 0 left by the second message.
TEST_F(LobbyCommands, TournamentTakesLocalTimesAndAStandingWithAState) {
  screens_->lobbyOpen = true;
  Push(207, TournamentBody(1, kServerTime, 1));
  const Tournament& tournament = *Client().GetTournament();
  EXPECT_EQ(tournament.settings.id, 31);
  EXPECT_EQ(tournament.settings.startTime, kServerTime - offset_);
  EXPECT_EQ(tournament.standing.state, 1);
  EXPECT_EQ(tournament.standing.round, 2);
  EXPECT_EQ(screens_->calls, (Calls{"UpdateTournamentPanel", "ShowTournamentScreen"}));

  screens_->calls.clear();
  Push(207, TournamentBody(0, 0, 0));
  EXPECT_EQ(Client().GetTournament()->settings.startTime, 0);
  EXPECT_EQ(Client().GetTournament()->standing.state, 1);  // a standing of state 0 is not copied
  EXPECT_EQ(screens_->calls, Calls{"UpdateTournamentPanel"});

  const Bytes body = TournamentBody(1, kServerTime, 1);
  for (const Bytes& cut : CutsOf(body)) EXPECT_FALSE(Handle(207, cut)) << cut.size();
  EXPECT_EQ(Client().GetTournament()->settings.startTime, 0);
}

TEST_F(LobbyCommands, OutpostStateIsStoredAndItsPanelRefreshed) {
  WireWriter writer;
  writer.I16(5).I16(0).I16(0).I64(0).U16(0).U16(0).U16(0);
  screens_->lobbyOpen = true;
  EXPECT_FALSE(Handle(208, {}));
  // Holds the whole area id and nothing after it, which must not be enough to store an outpost.
  EXPECT_FALSE(Handle(208, {5, 0}));
  EXPECT_FALSE(Client().GetBlockpost());
  EXPECT_EQ(screens_->calls, Calls{});
  Push(208, writer.Get());
  ASSERT_TRUE(Client().GetBlockpost());
  EXPECT_EQ(Client().GetBlockpost()->areaId, 5);
  EXPECT_EQ(screens_->calls, Calls{"UpdateBlockpostPanel"});
}

// Kinds 7 and -1 are refused although the tag list behind them is whole. List 1 must still be
// missing after the cuts, so a list appears only with the complete body.
TEST_F(LobbyCommands, PlayerListOfAKindIsMergedOnlyWhenWholeAndKnown) {
  const Bytes list = TagList({Tag("Bravo2")});
  const auto body = [&](int8_t kind) {
    WireWriter writer;
    writer.U8(static_cast<uint8_t>(kind)).Raw(list);
    return writer.Get();
  };
  EXPECT_FALSE(Handle(210, body(7)));
  EXPECT_FALSE(Handle(210, body(-1)));
  for (const Bytes& cut : CutsOf(body(1))) EXPECT_FALSE(Handle(210, cut)) << cut.size();
  EXPECT_FALSE(Client().GetPlayerList(1));
  EXPECT_TRUE(Handle(210, body(1)));
  ASSERT_TRUE(Client().GetPlayerList(1));
  EXPECT_TRUE(Client().IsInPlayerList(1, "Bravo2"));
}

// The handler returns what the queue answers, but the request reaches the queue in both cases.
// Receiver 5001 and the arrival time are not in the body; the client fills them in. The time is
// checked against a window, as the timer runs on between the handler and the check.
TEST_F(LobbyCommands, RequestIsStampedAndTheQueuesAnswerReturned) {
  WireWriter writer;
  writer.I32(12).I64(6001).Str("Bravo2").I16(3).U32(2).I32(30000);
  Core::Instance().GetSystemTimer()->Start(true);
  for (const bool answer : {true, false}) {
    screens_->queueAnswer = answer;
    screens_->queuedRequests.clear();
    EXPECT_EQ(Handle(211, writer.Get()), answer);
    ASSERT_EQ(screens_->queuedRequests.size(), 1u);
    const PlayerRequest& request = *screens_->queuedRequests[0];
    EXPECT_EQ(request.id, 12);
    EXPECT_EQ(request.senderNick, "Bravo2");
    EXPECT_EQ(request.receiverId, 5001);
    const int64_t now = static_cast<int64_t>(Core::Instance().GetSystemTimer()->GetTime());
    EXPECT_LE(request.received, now);
    EXPECT_GE(request.received, now - 60000);
  }
  screens_->queuedRequests.clear();
  for (const Bytes& cut : CutsOf(writer.Get())) EXPECT_FALSE(Handle(211, cut)) << cut.size();
  EXPECT_TRUE(screens_->queuedRequests.empty());
}

TEST_F(LobbyCommands, ItemUpdateReadsRemovesOrCreatesByOperation) {
  struct Row {
    const char* name;
    int64_t id;
    int8_t operation;
    int16_t durability;  // -1: no item record
    bool result;
    Calls calls;
    size_t storageCount;
    size_t unit1Count;
  };
  // Storage holds 9001 and unit 1 holds 9002. Operation 0 rereads a found item, -1 removes one
  // from the container that holds it, and 1 adds a missing one to storage. The last three rows
  // pair an id and an operation that do not fit: the result is false, with no screen call and
  // unchanged counts.
  const Row cases[] = {
      {"reread in place", 9001, 0, 77, true, {"ShowGambleResult", "RefreshMarket"}, 1, 1},
      {"removed from unit 1", 9002, -1, -1, true, {"RebuildStorage", "RefreshMarket"}, 1, 0},
      {"created in storage", 9005, 1, 50, true, {"RebuildStorage", "RefreshMarket"}, 2, 1},
      {"missing, op 2", 9005, 2, 50, false, {}, 1, 1},
      {"found, op -2", 9001, -2, -1, false, {}, 1, 1},
      {"missing, op -1", 9005, -1, -1, false, {}, 1, 1},
  };
  for (const Row& row : cases) {
    SCOPED_TRACE(row.name);
    auto storage = MakeIntrusive<GameContainer>(5001, 100);
    const IntrusivePtr<Stuff> stored = Item(9001, 10);
    storage->Add(stored);
    auto unit1 = MakeIntrusive<GameContainer>(7002, 20);
    unit1->Add(Item(9002, 10));
    Client().SetStorage(storage);
    Client().SetUnitContainer(1, unit1);
    screens_->calls.clear();
    EXPECT_EQ(Handle(212, ItemBody(row.id, row.operation, row.durability)), row.result);
    EXPECT_EQ(screens_->calls, row.calls);
    EXPECT_EQ(static_cast<size_t>(storage->GetCount()), row.storageCount);
    EXPECT_EQ(static_cast<size_t>(unit1->GetCount()), row.unit1Count);
    // The pointer must be the same after a reread, so holders of the item see the new durability.
    // It is 77 only for the first row; the refused operation -2 on 9001 leaves 10.
    EXPECT_EQ(storage->FindById(9001), stored);
    EXPECT_EQ(stored->durability, row.id == 9001 && row.result ? 77 : 10);
  }
}

// An item record that breaks off must not leave the stored item half changed, so durability stays
// 10 through the cuts. The whole creation body fails only because the client has no storage to put
// the item in.
TEST_F(LobbyCommands, ItemUpdateCutShortLeavesTheItemAndCreationNeedsAStorage) {
  auto storage = MakeIntrusive<GameContainer>(5001, 100);
  const IntrusivePtr<Stuff> stored = Item(9001, 10);
  storage->Add(stored);
  Client().SetStorage(storage);
  const Bytes update = ItemBody(9001, 0, 77);
  for (const Bytes& cut : CutsOf(update)) EXPECT_FALSE(Handle(212, cut)) << cut.size();
  EXPECT_EQ(stored->durability, 10);
  const Bytes create = ItemBody(9005, 1, 50);
  for (const Bytes& cut : CutsOf(create)) EXPECT_FALSE(Handle(212, cut)) << cut.size();
  EXPECT_EQ(storage->GetCount(), 1);
  Client().SetStorage(nullptr);
  EXPECT_FALSE(Handle(212, create));
  EXPECT_EQ(screens_->calls, Calls{});
}

}  // namespace
}  // namespace qlx::test
