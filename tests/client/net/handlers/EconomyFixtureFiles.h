/*
 * Pairs the bodies of EconomyFixtures.h with a command id and a file name, so one call yields all
 * that is needed to write or compare the files. Ids repeat where a command has several kinds, so
 * an entry is told apart by its name, not its id.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/client/net/handlers/EconomyFixtures.h"

namespace qlx::test::economy {

// One body per command and kind, under the name of its file in kFixtureFolder (the fuzz corpus takes them).
struct FixtureFile {
  int16_t id;
  // Starts with the id; kind255 is the kind byte 0xFF, which is -1 when read as signed.
  std::string name;
  Bytes body;
};

inline constexpr const char* kFixtureFolder = "tests/client/net/handlers/fixtures/economy";

// Copies the bodies into a new list on each call. Arguments pick the variant: DiplomacyOne(8, 2)
// adds eight time bytes, while DiplomacyOne(5, -1) ends after its state byte, four bytes in all.
inline std::vector<FixtureFile> FixtureFiles() {
  return {
      {111, "111_assortment.bin", kAssortment},
      {112, "112_shop_opened.bin", kShopOpened},
      {114, "114_prize.bin", kPrize},
      {114, "114_no_prize.bin", kNoPrize},
      {115, "115_give_money.bin", StringBody(kGiveMoneyUrl)},
      {117, "117_clan_data.bin", ShortClan()},
      {119, "119_kind0_tags.bin", kClanTagsAll},
      {119, "119_kind1_tag.bin", kClanTagOne},
      {120, "120_kind0_battles.bin", kBattleTagsAll},
      {120, "120_kind1_battle.bin", kBattleTagOne},
      {121, "121_kind0_all.bin", kDiplomacyAll},
      {121, "121_kind1_state2.bin", DiplomacyOne(8, 2)},
      {121, "121_kind1_removed.bin", DiplomacyOne(5, -1)},
      {122, "122_clan_top.bin", kClanTopBody},
      {123, "123_clan_info.bin", ClanInfoBody()},
      {124, "124_player_top.bin", kPlayerTopBody},
      {125, "125_bonuses.bin", kBonuses},
      {126, "126_own_lots.bin", kOwnLots},
      {127, "127_news.bin", MarketNews(3, 90)},
      {128, "128_kind0_page.bin", MarketPageBody(3)},
      {128, "128_kind1_lot.bin", kMarketOneLot},
      {128, "128_kind255_removed.bin", kMarketRemoved},
      {302, "302_trade_started.bin", kTradeStarted},
      {303, "303_container.bin", ContainerOf(900)},
      {310, "310_proposal.bin", TradeProposal()},
  };
}

}  // namespace qlx::test::economy
