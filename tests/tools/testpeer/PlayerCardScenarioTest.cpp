#include "tools/testpeer/PlayerCardScenario.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "client/net/PlayerCardData.h"
#include "engine/core/files/MemoryFile.h"
#include "game/model/Player.h"
#include "game/model/Stuff.h"
#include "game/model/Unit.h"
#include "tests/support/MemoryFileOf.h"
#include "tests/tools/testpeer/LobbyClient.h"
#include "tools/testpeer/PeerServer.h"
#include "tools/testpeer/WireWriter.h"

namespace qlx::test::player_card_scenario_test {
namespace {

using testpeer::Bytes;
using testpeer::PlayerCardScenario;

// Reads a 107 body the way the client's handler does; the whole body must be taken.
bool ReadCard(const Bytes& body, PlayerCardData& card) {
  const IntrusivePtr<MemoryFile> file = FileOf(body);
  if (!card.Read(IntrusivePtr<BaseFile>(file.get()))) return false;
  return file->GetPosition() == file->GetSize();
}

TEST(PlayerCardScenario, CardsReadBackThroughTheHandlersReader) {
  PlayerCardData bravo;
  ASSERT_TRUE(ReadCard(PlayerCardScenario::BravoCardBody(), bravo));
  EXPECT_EQ(bravo.player->id, 78);
  EXPECT_EQ(bravo.player->nick, "Bravo2");
  // The level the location list gives Bravo2, and the experience that level starts at.
  EXPECT_EQ(bravo.player->level, 5);
  EXPECT_EQ(bravo.player->statistics[0], 14160);
  EXPECT_EQ(bravo.player->flags, 0x8010);
  EXPECT_EQ(bravo.player->statistics[5], 20);
  EXPECT_EQ(bravo.player->statistics[6], 40);
  EXPECT_EQ(bravo.player->statistics[7], 3);
  EXPECT_GE(bravo.player->GetRankStage(), 2);
  EXPECT_EQ(bravo.units[0]->name, "Rex");
  EXPECT_EQ(bravo.units[1]->name, "Kit");
  EXPECT_EQ(bravo.units[2]->name, "Max");
  EXPECT_EQ(bravo.locationStatus, 0);
  EXPECT_EQ(bravo.attackStatus, 0);
  EXPECT_EQ(bravo.player->away, 2);
  EXPECT_EQ(bravo.player->country, 5);

  PlayerCardData carol;
  ASSERT_TRUE(ReadCard(PlayerCardScenario::CarolCardBody(), carol));
  EXPECT_EQ(carol.player->nick, "Carol3");
  EXPECT_EQ(carol.player->flags, 0x8000);
  EXPECT_EQ(carol.locationStatus, 4);

  PlayerCardData own;
  ASSERT_TRUE(ReadCard(PlayerCardScenario::OwnCardBody(), own));
  EXPECT_EQ(own.player->id, 77);
  EXPECT_EQ(own.player->nick, "Alpha1");
  EXPECT_EQ(own.player->level, 10);
  EXPECT_EQ(own.player->clanId, 45);
  EXPECT_EQ(own.player->clanRole, 7);
  EXPECT_EQ(own.player->flags, 0x0010);
  EXPECT_EQ(own.player->abilities.GetAmounts().at(8), 1);
}

TEST(PlayerCardScenario, TheTailFieldsFollowTheUnits) {
  PlayerCardScenario::CardTail tail;
  tail.locationStatus = 1;
  tail.combatName = u"Go";
  tail.attackStatus = 9;
  tail.moneyFlags = 2;
  tail.country = 248;
  const Bytes body = PlayerCardScenario::PlayerCardBody(Player(), {"A", "B", "C"}, tail);
  // Status, the wide name (length 2, "G", "o"), attack status, money flags, country.
  const Bytes expected = {0x01, 0x02, 0x00, 0x47, 0x00, 0x6F, 0x00, 0x09, 0x02, 0xF8};
  ASSERT_GE(body.size(), expected.size());
  EXPECT_EQ(Bytes(body.end() - static_cast<std::ptrdiff_t>(expected.size()), body.end()), expected);
  PlayerCardData card;
  ASSERT_TRUE(ReadCard(body, card));
  EXPECT_EQ(card.combatName, u"Go");
  EXPECT_EQ(card.attackStatus, 9);
  EXPECT_EQ(card.player->country, 248);
  // A cut body is refused whole.
  PlayerCardData cut;
  EXPECT_FALSE(ReadCard(Bytes(body.begin(), body.end() - 1), cut));
  EXPECT_FALSE(cut.player);
}

// The ids of the frames the client reads until one of the id arrives (at most eight frames).
std::vector<uint8_t> IdsUntil(LobbyClient& client, uint8_t id) {
  std::vector<uint8_t> ids;
  for (int32_t i = 0; i < 8; ++i) {
    const std::vector<Bytes> frame = client.Next(1);
    if (frame.size() != 1 || frame[0].size() < 2) break;
    ids.push_back(frame[0][0]);
    if (frame[0][0] == id) break;
  }
  return ids;
}

// "/claninfo 45" is held until the cue pushes the clan's information; another clan is a named failure.
TEST(PlayerCardScenario, TheOwnClansInformationWaitsForItsCue) {
  PlayerCardScenario scenario;
  LobbyClient client(scenario, "Alpha1");
  client.Next(1);
  client.Raw().Send(EnterLocationRequest(77));
  ASSERT_EQ(client.Next(5).size(), 5u);
  client.Raw().Send(ChatRequest(u"/claninfo 45"));
  client.Raw().Send(ChatRequest(u"/whois Bravo2"));
  // The card of the whois comes after the chat's echoes, and no clan information before it.
  const std::vector<uint8_t> beforeCue = IdsUntil(client, 107);
  ASSERT_FALSE(beforeCue.empty());
  EXPECT_EQ(beforeCue.back(), 107);
  EXPECT_EQ(std::count(beforeCue.begin(), beforeCue.end(), uint8_t{123}), 0);
  client.Raw().Send(ChatRequest(u"/testpeer claninfo"));
  const std::vector<uint8_t> afterCue = IdsUntil(client, 123);
  ASSERT_FALSE(afterCue.empty());
  EXPECT_EQ(afterCue.back(), 123);
  EXPECT_TRUE(scenario.CheckFailures().empty()) << testing::PrintToString(scenario.CheckFailures());
  client.Raw().Send(ChatRequest(u"/claninfo 46"));
  client.Raw().Send(ChatRequest(u"/whois Bravo2"));
  EXPECT_EQ(IdsUntil(client, 107).back(), 107);
  EXPECT_EQ(scenario.CheckFailures(),
            (std::vector<std::string>{"204.claninfo: only the viewer's clan 45 is known"}));
}

}  // namespace
}  // namespace qlx::test::player_card_scenario_test
