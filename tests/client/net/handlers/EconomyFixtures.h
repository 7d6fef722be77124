#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/game/model/MarketFixtures.h"
#include "tests/game/model/PlayerFixtures.h"
#include "tests/game/model/ShopFixtures.h"

// Bodies of the shop, market, clan, ranking and trade commands, written by hand from their layouts; each
// test adds its own sentinel or cuts them short. Items are of the sample prototypes in data/prototype.
namespace qlx::test::economy {

using Bytes = std::vector<uint8_t>;

// 111: value 0x01020304, "Sale", three parts.
inline const Bytes kAssortment =
    Joined({ShopHead(0x03, 0x00), kShopItemPart, kShopFacePart, kShopAbilityPart});

// 112: money 1500, money2 -7.
inline const Bytes kShopOpened = {0xDC, 0x05, 0x00, 0x00, 0xF9, 0xFF, 0xFF, 0xFF};

// 114: a clan award prize: source 5, award 12, level 300, stuff 0x0102030405060708, ability kind 3, count 2,
// money 1500, experience 250 (28 bytes).
inline const Bytes kPrize = {0x05, 0x00, 0x0C, 0x00, 0x00, 0x00, 0x2C, 0x01, 0x00, 0x00,
                             0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01, 0x03, 0x00,
                             0x02, 0x00, 0xDC, 0x05, 0x00, 0x00, 0xFA, 0x00};
// The same with source -1: nothing to show.
inline const Bytes kNoPrize = {0xFF, 0xFF, 0x0C, 0x00, 0x00, 0x00, 0x2C, 0x01, 0x00, 0x00,
                               0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01, 0x03, 0x00,
                               0x02, 0x00, 0xDC, 0x05, 0x00, 0x00, 0xFA, 0x00};

// 115: a string.
inline Bytes StringBody(const std::string& text) {
  Bytes bytes = {static_cast<uint8_t>(text.size() & 0xFF), static_cast<uint8_t>(text.size() >> 8)};
  bytes.insert(bytes.end(), text.begin(), text.end());
  return bytes;
}
inline const std::string kGiveMoneyUrl = "https://pay.test/give?x=1&target=nick1&access=k";

// 125: two bonuses: kind 0, extra 5, 30 %, ending at 133000000000000000; kind 5, value 620, no end (0).
inline const Bytes kBonuses = Joined(
    {{0x02, 0x00}, kShopBonus, {0x05, 0xFF, 0x6C, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}});

// An own listing of item 42 (kOwnListing) and one of item 99, fixed price 10, no password, placed 0,
// state 0.
inline const Bytes kOwnListing99 = {
    // id 99, price 10, no auction, no password
    0x63, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0A, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    // placed 0, state 0
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
// 126: items 42 and 99.
inline const Bytes kOwnLots = Joined({{0x02, 0x00}, kOwnListing, kOwnListing99});

// Info form of the ticket (item 17): price 100, auction, won at 133000000000000000, paid-in 90, bid count 2
// or 3, and of the same lot paid in full (200).
inline Bytes TicketNews(uint8_t bids, uint8_t paidIn) {
  return Joined({kMarketTicket, {0x64, 0x00, 0x00,   0x00, 0x01, 0x00, 0x80, 0x20, 0x9B, 0xCB, 0x82,
                                 0xD8, 0x01, paidIn, 0x00, 0x00, 0x00, bids, 0x00, 0x00, 0x00}});
}
// 127: the ticket's news alone.
inline Bytes MarketNews(uint8_t bids, uint8_t paidIn) {
  return Joined({{0x01, 0x00}, TicketNews(bids, paidIn)});
}

// A filter as kMarketFilter on the page index.
inline Bytes FilterOnPage(uint8_t page) {
  Bytes filter = kMarketFilter;
  filter[filter.size() - 4] = page;
  return filter;
}
// A ticket lot of the item id at a fixed price 500.
inline Bytes TicketLot(uint8_t id) {
  Bytes item = kMarketTicket;
  item[0] = id;
  return Joined({item, kFixedTail});
}
// 128 kind 0: page index 2 with n tickets of ids 100 up.
inline Bytes MarketPageBody(uint8_t lots, uint8_t page = 2) {
  Bytes bytes = Joined({{0x00}, kPageCounts, FilterOnPage(page), {lots, 0x00}});
  for (uint8_t i = 0; i < lots; ++i) {
    const Bytes lot = TicketLot(static_cast<uint8_t>(100 + i));
    bytes.insert(bytes.end(), lot.begin(), lot.end());
  }
  return bytes;
}
// 128 kind 1: ticket 101 at a fixed price 500 after the kind.
inline const Bytes kMarketOneLot = Joined({{0x01}, TicketLot(101)});
// 128 kind 1 with an item of an unknown prototype.
inline const Bytes kMarketUnknownLot = Joined({{0x01}, kMarketUnknown, kFixedTail});
// 128 kind -1: item 101 removed.
inline const Bytes kMarketRemoved = {0xFF, 0x65, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};

// A short clan record: id 5, spare 7, empty name, boughtmembers 2, feature 19 max 3, no perks (132 bytes).
inline Bytes ShortClan() {
  Bytes bytes = {0x01, 0x05, 0x00, 0x07, 0x00, 0x00};
  const Bytes statistics = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                            0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00};
  bytes.insert(bytes.end(), statistics.begin(), statistics.end());
  bytes.insert(bytes.end(), 20 + 24 + 38, 0x00);
  bytes.push_back(0x03);
  bytes.push_back(0x00);
  bytes.insert(bytes.end(), 24, 0x00);
  bytes.push_back(0x00);
  bytes.push_back(0x00);
  return bytes;
}

// Clan tags: 5 "ABC" (flag 1) and 265 "Z".
inline const Bytes kClanTagBlock = {0x02, 0x00, 0x05, 0x00, 0x01, 0x03, 0x00, 0x41,
                                    0x42, 0x43, 0x09, 0x01, 0x00, 0x01, 0x00, 0x5A};
// 119 kind 0 and kind 1 (clan 5 renamed "New").
inline const Bytes kClanTagsAll = Joined({{0x00}, kClanTagBlock});
inline const Bytes kClanTagOne = {0x01, 0x05, 0x00, 0x00, 0x03, 0x00, 0x4E, 0x65, 0x77};

// A penalty of -30 in area 2 with nobody (21 bytes) and a battle scoring 120 against clan 40 with nobody.
inline const Bytes kPenaltyTag = {0x00, 0x3E, 0xE9, 0xB1, 0xD9, 0x8B, 0xDD, 0x01, 0x02, 0x00, 0x00,
                                  0x00, 0x00, 0xE2, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
inline const Bytes kBattleTag = {0x00, 0xA8, 0x9C, 0x71, 0x66, 0x8B, 0xDD, 0x01, 0x05, 0x00, 0x28,
                                 0x00, 0x2D, 0x78, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
// 120 kind 0 (both) and kind 1 (the battle once more).
inline const Bytes kBattleTagsAll = Joined({{0x00, 0x02, 0x00}, kPenaltyTag, kBattleTag});
inline const Bytes kBattleTagOne = Joined({{0x01}, kBattleTag});

// 121 kind 1: one clan's state (time 16 for states 2 and 4).
inline Bytes DiplomacyOne(uint8_t clanId, int8_t state) {
  Bytes bytes = {0x01, clanId, 0x00, static_cast<uint8_t>(state)};
  if (state == 2 || state == 4) bytes.insert(bytes.end(), {0x10, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00});
  return bytes;
}
// 121 kind 0: clan 7 in state 1, clan 8 in state 2, clan 9 in state 3, clan 10 in state 0; extra ids 8
// and 10.
inline const Bytes kDiplomacyAll = {0x00, 0x04, 0x00, 0x07, 0x00, 0x01, 0x08, 0x00, 0x02, 0x01,
                                    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x09, 0x00, 0x03,
                                    0x0A, 0x00, 0x00, 0x02, 0x00, 0x08, 0x00, 0x0A, 0x00};

// A clan rank item (70 bytes): table t's rank t + 1 and value 0x100 * (t + 1) + base, then extra.
inline Bytes RankItem(uint8_t clanId, uint8_t base, uint8_t extra) {
  Bytes bytes = {clanId, 0x00};
  for (uint8_t t = 0; t < 11; ++t)
    bytes.insert(bytes.end(),
                 {static_cast<uint8_t>(t + 1), 0x00, base, static_cast<uint8_t>(t + 1), 0x00, 0x00});
  bytes.push_back(extra);
  bytes.push_back(0x00);
  return bytes;
}
// A clan top of the items; every carried table's rows have value 0 and no awards.
inline Bytes ClanTopRecord(std::initializer_list<Bytes> items) {
  Bytes bytes = {static_cast<uint8_t>(items.size()), 0x00};
  for (const Bytes& item : items) bytes.insert(bytes.end(), item.begin(), item.end());
  for (int kind = 0; kind < 6; ++kind) {
    for (int row = 0; row < 10; ++row) bytes.insert(bytes.end(), {0x00, 0x00, 0x00});
  }
  return bytes;
}
// 122: server time 133000000000000000 and the clan top of clans 5 (extra 9) and 265.
inline const Bytes kClanTopBody = Joined({{0x00, 0x80, 0x20, 0x9B, 0xCB, 0x82, 0xD8, 0x01},
                                          ClanTopRecord({RankItem(5, 0x01, 0x09), RankItem(9, 0x02, 0x00)})});

// A brief member block of "dusk".
inline const Bytes kMembers = Joined({{0x01, 0x01, 0x00}, kDuskBrief});
// Diplomacy of clan 7 in state 1.
inline const Bytes kInfoDiplomacy = {0x01, 0x00, 0x07, 0x00, 0x01};
// 123: the short clan, its members and diplomacy.
inline Bytes ClanInfoBody() { return Joined({ShortClan(), kMembers, kInfoDiplomacy}); }

// The five tables of a player top over a block of two tags, and the ten pairs: table 0 index 0 (1500)
// and index 1 (-2); table 1 index 1 (7); table 2 indices 0 and 5 (past the block); table 3 empty; table 4
// index 1.
inline const Bytes kTopTables = {0x02, 0x00, 0x00, 0x00, 0xDC, 0x05, 0x00, 0x00, 0x01, 0x00, 0xFE,
                                 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x01, 0x00, 0x07, 0x00, 0x00, 0x00,
                                 0x02, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01,
                                 0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A,
                                 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x10, 0x11, 0x12, 0xFF, 0xFE};
// 124: time 133000000000000000, the top of "dusk" and an empty tag, own places 100, 101, 1, 0, 300 with
// values 10 to 50.
inline const Bytes kPlayerTopBody =
    Joined({{0x00, 0x80, 0x20, 0x9B, 0xCB, 0x82, 0xD8, 0x01},
            {0x01, 0x02, 0x00},
            kDuskBrief,
            kMinimalBriefTag,
            kTopTables,
            {0x64, 0x00, 0x0A, 0x00, 0x00, 0x00, 0x65, 0x00, 0x14, 0x00, 0x00, 0x00, 0x01, 0x00, 0x1E,
             0x00, 0x00, 0x00, 0x00, 0x00, 0x28, 0x00, 0x00, 0x00, 0x2C, 0x01, 0x32, 0x00, 0x00, 0x00}});

// 302: partner "Crow".
inline const Bytes kTradeStarted = {0x04, 0x00, 0x43, 0x72, 0x6F, 0x77};
// A container of the owner (8 bytes little-endian), capacity 20, holding the ticket item 17.
inline Bytes ContainerOf(int64_t owner) {
  Bytes bytes;
  for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<uint8_t>(static_cast<uint64_t>(owner) >> (8 * i)));
  bytes.insert(bytes.end(), {0x14, 0x00, 0x01, 0x00});
  bytes.insert(bytes.end(), kMarketTicket.begin(), kMarketTicket.end());
  return bytes;
}
// 310: "dusk" in full form, value 250, and the partner's container of owner 77.
inline Bytes TradeProposal() { return Joined({kDuskFull, {0xFA, 0x00}, ContainerOf(77)}); }

}  // namespace qlx::test::economy
