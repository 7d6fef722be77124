/*
 * Answers a shop request with three hand-built bodies, and an area change with the location's
 * player list. The constructor sets the lobby knobs and registers the two handlers;
 * UseBuyingVariant then changes the knobs and a flag that the shop handler reads on each request.
 * In the assortment the offers carry the prices, while the group trees refer to them by id only,
 * so an id in a group needs an offer in the same section. The body builders are static and depend
 * only on their arguments.
 */
#include "tools/testpeer/ShopScenario.h"

#include <string>
#include <vector>

#include "game/model/UnitOutfit.h"
#include "tools/testpeer/PeerExchange.h"
#include "tools/testpeer/WireWriter.h"

namespace qlx::testpeer {

namespace {

constexpr uint16_t kShopAssortmentId = 111;
constexpr uint16_t kShopOpenId = 112;
constexpr uint16_t kShopBonusesId = 125;
constexpr uint16_t kShopAreaId = 201;
// One day in units of 100 nanoseconds: 86,400 seconds times 10,000,000.
constexpr int64_t kShopDay = 864'000'000'000;

struct ShopOffer {
  uint16_t id;
  int32_t price;
  int8_t mark;
  int16_t days;
};

// A node of the group tree: the ids that sit directly in it and its child groups, which it owns by
// value.
struct ShopGroupRecord {
  std::u16string name;
  int32_t category;
  std::vector<uint16_t> ids;
  std::vector<ShopGroupRecord> groups;
};

// Writes depth first: a group's own ids, then the number of its children, then each child in the
// same layout. A leaf ends with a child count of 0, which is what stops the recursion.
void WriteShopGroup(WireWriter& out, const ShopGroupRecord& group) {
  out.WStr(group.name).I32(group.category).U16(static_cast<uint16_t>(group.ids.size()));
  for (const uint16_t id : group.ids) out.U16(id);
  out.U16(static_cast<uint16_t>(group.groups.size()));
  for (const ShopGroupRecord& child : group.groups) WriteShopGroup(out, child);
}

void WriteShopOffers(WireWriter& out, const std::vector<ShopOffer>& offers, bool face) {
  out.U16(static_cast<uint16_t>(offers.size()));
  for (const ShopOffer& offer : offers) {
    out.U16(offer.id).I32(offer.price).U8(static_cast<uint8_t>(offer.mark));
    // Only face offers have the days field on the wire. With the wrong flag every field after the
    // first offer would shift by two bytes.
    if (face) out.I16(offer.days);
  }
}

}  // namespace

ShopScenario::ShopScenario(uint16_t authPort, uint16_t gamePort) : LobbyScenario(authPort, gamePort) {
  LobbyKnobs knobs = FitSquadKnobs();
  knobs.accountFlags = 3;  // bit 1: an activated account, whose shop opens
  SetKnobs(knobs);
  OnRequest(kShopOpenId, [this](PeerExchange& exchange) { OnOpenShop(exchange); });
  OnRequest(kShopAreaId, [this](PeerExchange& exchange) { OnChangeArea(exchange); });
}

// The handlers capture this and read buying_, so the peer has to be stopped here, before that
// member is destroyed and the base destructor runs.
ShopScenario::~ShopScenario() { StopPeer(); }

void ShopScenario::OnOpenShop(PeerExchange& exchange) {
  AnswerOpenShop(exchange, buying_, SignInKnobs().serverTime);
}

void ShopScenario::AnswerOpenShop(PeerExchange& exchange, bool withHeavyGun, int64_t serverNow) {
  // The assortment is the direct reply and goes first. The money comes last, under the same id as
  // the request itself.
  exchange.Reply(kShopAssortmentId, AssortmentBody(withHeavyGun));
  exchange.Push(kShopBonusesId, BonusesBody(serverNow));
  exchange.Push(kShopOpenId, MoneyBody(500, 100));
}

void ShopScenario::OnChangeArea(PeerExchange& exchange) {
  exchange.Reply(kShopAreaId, AreaEntryBody(GetLobbyKnobs().area));
}

void ShopScenario::UseBuyingVariant(int64_t hatExpiry) {
  // Starting from the current knobs keeps what the constructor set, such as the account flags.
  LobbyKnobs knobs = GetLobbyKnobs();
  knobs.playerLevel = 5;
  // The expiry is captured by value because the lobby calls this function after UseBuyingVariant
  // has returned.
  knobs.unitOutfit = [hatExpiry](size_t slot, UnitOutfit& outfit) {
    constexpr size_t kHatLayer = 8;
    if (slot != 0) return;
    // The element and its expiry belong together and must be set at the same layer index. Other
    // slots are left untouched by the test above.
    outfit.temporaryElements[kHatLayer] = 820;
    outfit.expiryTimes[kHatLayer] = hatExpiry;
  };
  SetKnobs(knobs);
  buying_ = true;
}

// Writes a header and then three sections in a fixed order: items, faces and abilities. Each
// section starts with its offers and ends with its group tree.
Bytes ShopScenario::AssortmentBody(bool withHeavyGun) {
  WireWriter out;
  out.I32(0).WStr(u"Welcome to the shop #{:www|x}").I16(3);
  // Items.
  std::vector<ShopOffer> items = {
      {50001, 250, 5, 0},          {52001, 300, 0, 0}, {53001, 200, 4, 0}, {kUnlockedPistol, 90, 1, 0},
      {kWarnedShotgun, 180, 1, 0}, {50020, 60, 0, 0},  {50030, 40, 2, 0},  {50040, 50, 5, 0},
      {49000, 10, 0, 0},           {49001, 12, 3, 0},  {59001, 25, 2, 0},  {20001, 15, 5, 0},
      {10001, 120, 0, 0}};
  std::vector<uint16_t> rifles = {50001, 52001, 53001, kUnlockedPistol, kWarnedShotgun};
  if (withHeavyGun) {
    // The heavy gun joins both lists: the offer gives it a price, and the group entry places it
    // among the rifles.
    items.push_back({kHeavyGun, 30, 0, 0});
    rifles.push_back(kHeavyGun);
  }
  WriteShopOffers(out, items, false);
  out.U16(0).U16(0);
  // Every group is named by an icon: the roots name the narrow category tabs of the hot page.
  WriteShopGroup(out,
                 {u"#{s_assaultrifle}",
                  0,
                  {},
                  {{u"#{star}", 99, {}, {}},
                   {u"#{s_assaultrifle}",
                    1,
                    {},
                    {{u"#{s_assaultrifle}", 1, rifles, {}}, {u"#{s_upgrade}", 3, {50020, 50030, 50040}, {}}}},
                   {u"#{s_ammo}", 2, {49000, 49001, 59001, 20001, 10001}, {}}}});
  // Faces: single elements, colours, the hair group.
  WriteShopOffers(out, {{830, 20, 3, 0}, {820, 15, 0, 7}, {1100, 100, 0, 30}, {610, 10, 0, 0}}, true);
  // The colours' swatches: the red, green and yellow the sample hair of colours 1 to 3 is drawn in.
  out.U16(3);
  out.U8(1).U32(0xFFC82828).I32(5).U8(0);
  out.U8(2).U32(0xFF28A028).I32(5).U8(0);
  out.U8(3).U32(0xFFDCC828).I32(5).U8(1);
  out.U16(1).U16(5).I32(30).U8(4);
  WriteShopGroup(
      out, {u"#{btn_squad}",
            10,
            {},
            {{u"Hair", 11, {620, 610}, {}}, {u"Hats", 12, {830, 820}, {}}, {u"Clothes", 13, {1100}, {}}}});
  // Abilities.
  WriteShopOffers(out, {{1, 400, 3, 0}, {2, 50, 0, 0}, {3, 75, 0, 0}}, false);
  out.U16(0).U16(0);
  WriteShopGroup(out, {u"#{perc_accuracy_s}", 20, {}, {{u"All", 20, {1, 2, 3}, {}}}});
  return out.Get();
}

Bytes ShopScenario::BonusesBody(int64_t serverNow) {
  WireWriter out;
  // The count must match the three records below, which all have the same layout and end with an
  // expiry time.
  out.U16(3);
  out.U8(0).U8(0).U16(25).I64(serverNow + kShopDay);
  // This expiry lies a day before serverNow, so the bonus has already run out when it is sent.
  out.U8(0).U8(0).U16(50).I64(serverNow - kShopDay);
  // Here the field that holds a percentage in the records above carries the pistol's item id.
  out.U8(4).U8(0).U16(kUnlockedPistol).I64(serverNow + kShopDay);
  return out.Get();
}

Bytes ShopScenario::MoneyBody(int32_t money, int32_t money2) {
  WireWriter out;
  out.I32(money).I32(money2);
  return out.Get();
}

}  // namespace qlx::testpeer
