#include "tools/testpeer/PlayScenario.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "client/lobby/PreGameRoom.h"
#include "engine/core/base/IntrusivePtr.h"
#include "game/model/Experience.h"
#include "game/model/GameParamsHeader.h"
#include "game/model/GameResultItem.h"
#include "game/model/GameSettings.h"
#include "game/model/Player.h"
#include "game/model/PlayerTag.h"
#include "game/model/PreGamePlayerSlots.h"
#include "tests/support/MemoryFileOf.h"
#include "tests/tools/testpeer/HexFixture.h"
#include "tests/tools/testpeer/LobbyClient.h"
#include "tools/testpeer/FrameBuilder.h"
#include "tools/testpeer/RoundTripVariant.h"
#include "tools/testpeer/ShopScenario.h"
#include "tools/testpeer/WireWriter.h"

namespace qlx::test {
namespace {

using testpeer::Bytes;
using testpeer::PlayScenario;

uint16_t IdOf(const Bytes& payload) { return static_cast<uint16_t>(payload.at(0) | payload.at(1) << 8); }

// A cart of one armour 10001, no abilities, units 7701 to 7703 and no new outfit (3 × 13 layers).
Bytes ArmourCart() {
  testpeer::WireWriter cart;
  cart.U16(1).U16(10001).U16(1).U16(0).I64(7701).I64(7702).I64(7703);
  for (int32_t layer = 0; layer < 39; ++layer) cart.U16(0);
  return cart.Get();
}

TEST(PlayScenario, TheListedGameJoinedIsBravo2sRoomAndTheGuestsReadyStartsTheBattleOnSettingFour) {
  PlayScenario scenario;
  RawClient client(scenario.GamePort());
  client.Send(GameRequest(404, {0x59, 0x1B, 0, 0, 0, 0, 0, 0, 0x00, 0x00}));
  const std::vector<Bytes> room = NextPayloads(client, 1);
  ASSERT_EQ(room.size(), 1u);
  ASSERT_EQ(IdOf(room[0]), 403);
  const IntrusivePtr<BaseFile> stream(FileOf(Bytes(room[0].begin() + 2, room[0].end())).get());
  GameParamsHeader header;
  PreGamePlayerSlots slots;
  ASSERT_TRUE(header.Read(stream));
  ASSERT_TRUE(slots.Read(stream));
  EXPECT_EQ(header.id, 7001);
  EXPECT_EQ(header.title, "Bravo2");
  ASSERT_TRUE(slots.tags[0] && slots.tags[5]);
  EXPECT_EQ(slots.tags[0]->nick, "Alpha1");
  EXPECT_FALSE(slots.ready[0]);
  EXPECT_EQ(slots.tags[5]->nick, "Bravo2");
  EXPECT_TRUE(slots.ready[5]);

  client.Send(GameRequest(503, {0x02}));
  // The room with both ready, the start, the chest's lock, the turn of 77 and the places.
  std::vector<uint16_t> ids;
  for (const Bytes& payload : NextPayloads(client, 5)) ids.push_back(IdOf(payload));
  EXPECT_EQ(ids, (std::vector<uint16_t>{403, 505, 511, 512, 511}));
  EXPECT_EQ(scenario.GetRoster().settingId, 4);
  EXPECT_TRUE(scenario.CheckFailures().empty()) << testing::PrintToString(scenario.CheckFailures());
}

// Leaving the battle from its menu ends it for the player: the lost result, then the lobby with its game
// list.
TEST(PlayScenario, LeavingTheBattleBringsTheResultAndTheLobby) {
  PlayScenario scenario;
  RawClient client(scenario.GamePort());
  client.Send(GameRequest(404, {0x59, 0x1B, 0, 0, 0, 0, 0, 0, 0x00, 0x00}));
  ASSERT_EQ(NextPayloads(client, 1).size(), 1u);
  client.Send(GameRequest(503, {0x02}));
  ASSERT_EQ(NextPayloads(client, 5).size(), 5u);
  client.Send(GameRequest(501, {0x01}));
  const std::vector<Bytes> left = NextPayloads(client, 3);
  ASSERT_EQ(left.size(), 3u);
  EXPECT_EQ(left[0], Command(502, testpeer::LeaveResultBody(scenario.GetRoster())));
  // The area's first list here, with its history: this client never entered the lobby.
  EXPECT_EQ(left[1], Command(201, ReadHexFixture("play-201.hex")));
  EXPECT_EQ(left[2], Command(402, ReadHexFixture("lobby-402.hex")));
  EXPECT_TRUE(scenario.CheckFailures().empty()) << testing::PrintToString(scenario.CheckFailures());
}

// A room (403) as the host "Alpha1" sees it in an area of ten places: the turn time, whether "Bravo2" is
// ready and whether Start is enabled.
struct HostsRoom {
  int32_t turnTime = 0;
  bool guestReady = false;
  bool startEnabled = false;
};

HostsRoom ReadHostsRoom(const Bytes& payload) {
  HostsRoom view;
  if (payload.size() < 2 || IdOf(payload) != 403) {
    ADD_FAILURE() << "not a room: " << testing::PrintToString(payload);
    return view;
  }
  const IntrusivePtr<BaseFile> stream(FileOf(Bytes(payload.begin() + 2, payload.end())).get());
  GameParamsHeader header;
  PreGamePlayerSlots slots;
  if (!header.Read(stream) || !slots.Read(stream)) {
    ADD_FAILURE() << "a room cut short";
    return view;
  }
  PreGameRoom room;
  room.Apply(header, slots, 10, "Alpha1");
  // Players of one machine would carry one marker and be marked.
  EXPECT_FALSE(room.Refresh({}, "").suspicious);
  EXPECT_TRUE(room.IsHost());
  view.turnTime = header.turnTime;
  for (int32_t slot = 0; slot < PreGamePlayerSlots::kSlots; ++slot) {
    const IntrusivePtr<PlayerTag> player = room.PlayerAt(slot);
    if (player && player->nick == "Bravo2") view.guestReady = slots.ready[static_cast<size_t>(slot)];
  }
  view.startEnabled = room.Buttons().startEnabled;
  return view;
}

TEST(PlayScenario, ACreatedGameStartsOnTheHostsStartOnceTheGuestIsReadyAgainAfterASettingChange) {
  PlayScenario scenario;
  RawClient client(scenario.GamePort());
  client.Send(GameRequest(401));
  std::vector<Bytes> rooms = NextPayloads(client, 1);
  // The turn time raised to 120 s: the room with it and "Bravo2" not ready, then ready again.
  client.Send(GameRequest(405, ReadHexFixture("room-405-turn-120.hex")));
  const std::vector<Bytes> changed = NextPayloads(client, 2);
  rooms.insert(rooms.end(), changed.begin(), changed.end());
  ASSERT_EQ(rooms.size(), 3u);
  const struct {
    int32_t turnTime;
    bool guestReady;
    bool startEnabled;
  } expected[] = {{60, true, true}, {120, false, false}, {120, true, true}};
  for (size_t i = 0; i < rooms.size(); ++i) {
    const HostsRoom room = ReadHostsRoom(rooms[i]);
    EXPECT_EQ(room.turnTime, expected[i].turnTime) << i;
    EXPECT_EQ(room.guestReady, expected[i].guestReady) << i;
    EXPECT_EQ(room.startEnabled, expected[i].startEnabled) << i;
  }
  client.Send(GameRequest(409));
  // The start, the chest's lock, the turn of 77 and the places.
  std::vector<uint16_t> ids;
  for (const Bytes& payload : NextPayloads(client, 4)) ids.push_back(IdOf(payload));
  EXPECT_EQ(ids, (std::vector<uint16_t>{505, 511, 512, 511}));
  EXPECT_TRUE(scenario.CheckFailures().empty()) << testing::PrintToString(scenario.CheckFailures());
}

// The client adds every history line of a 201 to the area's chat, which it keeps while the player is in
// the shop or a room.
TEST(PlayScenario, TheAreasHistoryComesWithTheLobbyEntryAloneAndALeftRoomBringsTheGameList) {
  PlayScenario scenario;
  LobbyClient client(scenario, "Alpha1");
  client.Raw().Send(EnterLocationRequest(77));
  const std::vector<Bytes> entry = client.Next(6);
  ASSERT_EQ(entry.size(), 6u);
  EXPECT_EQ(entry[2], Command(201, ReadHexFixture("play-201.hex")));
  // Back from the shop.
  client.Raw().Send(GameRequest(201, {0xFF, 0xFF}));
  EXPECT_EQ(client.Next(1), std::vector<Bytes>{Command(201, ReadHexFixture("play-201-back.hex"))});
  // Back from the listed game's room.
  client.Raw().Send(GameRequest(404, {0x59, 0x1B, 0, 0, 0, 0, 0, 0, 0x00, 0x00}));
  ASSERT_EQ(client.Next(1).size(), 1u);
  client.Raw().Send(GameRequest(501, {0x00}));
  EXPECT_EQ(client.Next(2), (std::vector<Bytes>{Command(201, ReadHexFixture("play-201-back.hex")),
                                                Command(402, ReadHexFixture("lobby-402.hex"))}));
  EXPECT_TRUE(scenario.CheckFailures().empty()) << testing::PrintToString(scenario.CheckFailures());
}

// The results screen counts the own level from the player's experience (105) and the experience won (502).
TEST(PlayScenario, TheBattlesResultKeepsTheLevel8PlayerAtLevel8) {
  PlayScenario scenario;
  const Bytes data = PlayScenario::PlayerDataBody(scenario.GetLobbyKnobs());
  ASSERT_FALSE(data.empty());
  Player player;
  ASSERT_TRUE(player.Read(IntrusivePtr<BaseFile>(FileOf(Bytes(data.begin() + 1, data.end())).get())));
  EXPECT_EQ(player.level, 8);

  GameResultSummary summary;
  std::vector<IntrusivePtr<GameResultItem>> rows;
  ASSERT_TRUE(ReadGameResult(
      IntrusivePtr<BaseFile>(FileOf(testpeer::RoundTripResultBody(scenario.GetRoster())).get()), summary,
      rows));
  ASSERT_EQ(rows.size(), 2u);
  ASSERT_TRUE(rows[0]->tag);
  EXPECT_EQ(rows[0]->tag->nick, "Alpha1");
  EXPECT_EQ(rows[0]->tag->level, 8);
  EXPECT_GT(summary.experience, 0);

  const GameSettings& settings = GameSettings::Instance();
  const auto levelOf = [&settings](int64_t experience) {
    return LevelFromExperience(static_cast<int32_t>(experience), settings.e_base, settings.e_factor, 50);
  };
  EXPECT_EQ(levelOf(player.statistics[0]), 8);
  EXPECT_EQ(levelOf(int64_t{player.statistics[0]} + summary.experience), 8);
}

TEST(PlayScenario, OpensTheShopAndAnswersTheAreaChange) {
  PlayScenario scenario;
  RawClient client(scenario.GamePort());
  client.Send(GameRequest(112));
  const std::vector<Bytes> shop = NextPayloads(client, 3);
  ASSERT_EQ(shop.size(), 3u);
  EXPECT_EQ(shop[0], Command(111, testpeer::ShopScenario::AssortmentBody()));
  EXPECT_EQ(shop[1], Command(125, testpeer::ShopScenario::BonusesBody(PlayScenario::kServerTime)));
  EXPECT_EQ(shop[2], Command(112, {0xF4, 0x01, 0, 0, 0x64, 0, 0, 0}));  // 500 and 100
  client.Send(GameRequest(201, {0xFF, 0xFF}));
  EXPECT_EQ(NextPayloads(client, 1), std::vector<Bytes>{Command(201, ReadHexFixture("play-201.hex"))});
  EXPECT_TRUE(scenario.CheckFailures().empty()) << testing::PrintToString(scenario.CheckFailures());
}

TEST(PlayScenario, APurchaseIsAnsweredByThePlayerDataWithEveryItemBoughtInTheStorage) {
  PlayScenario scenario;
  RawClient client(scenario.GamePort());
  client.Send(GameRequest(113, ArmourCart()));
  const std::vector<Bytes> first = NextPayloads(client, 1);
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(IdOf(first[0]), 105);
  // Leaving the shop without buying: nothing; the area change after it is answered first.
  client.Send(GameRequest(113));
  client.Send(GameRequest(201, {0xFF, 0xFF}));
  ASSERT_EQ(NextPayloads(client, 1).size(), 1u);
  client.Send(GameRequest(113, ArmourCart()));
  const std::vector<Bytes> second = NextPayloads(client, 1);
  ASSERT_EQ(second.size(), 1u);
  const Bytes storage = ReadHexFixture("play-storage-bought.hex");
  EXPECT_NE(std::search(second[0].begin(), second[0].end(), storage.begin(), storage.end()), second[0].end());
  EXPECT_TRUE(scenario.CheckFailures().empty()) << testing::PrintToString(scenario.CheckFailures());
}

TEST(PlayScenario, ACartCutShortIsAFailureWithoutAnswer) {
  PlayScenario scenario;
  RawClient client(scenario.GamePort());
  client.Send(GameRequest(113, {0x02, 0x00, 0x11, 0x27, 0x01, 0x00, 0x68}));
  client.Send(GameRequest(201, {0xFF, 0xFF}));
  const std::vector<Bytes> next = NextPayloads(client, 1);
  ASSERT_EQ(next.size(), 1u);
  EXPECT_EQ(IdOf(next[0]), 201);
  EXPECT_EQ(scenario.CheckFailures(), std::vector<std::string>{"113: the cart's items are cut short"});
}

}  // namespace
}  // namespace qlx::test
