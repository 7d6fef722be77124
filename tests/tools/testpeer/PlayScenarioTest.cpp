#include "tools/testpeer/PlayScenario.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"
#include "game/model/GameParamsHeader.h"
#include "game/model/PlayerTag.h"
#include "game/model/PreGamePlayerSlots.h"
#include "tests/support/MemoryFileOf.h"
#include "tests/tools/testpeer/HexFixture.h"
#include "tests/tools/testpeer/LobbyClient.h"
#include "tools/testpeer/FrameBuilder.h"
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
