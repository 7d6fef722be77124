#include "tools/testpeer/PlayerCardScenario.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/net/PlayerCardData.h"
#include "engine/core/files/MemoryFile.h"
#include "game/model/Player.h"
#include "game/model/Stuff.h"
#include "game/model/Unit.h"
#include "tests/support/MemoryFileOf.h"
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

}  // namespace
}  // namespace qlx::test::player_card_scenario_test
