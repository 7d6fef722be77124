#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/files/BaseFile.h"
#include "engine/core/files/ByteStream.h"
#include "engine/core/files/MemoryFile.h"
#include "game/model/Competitor.h"
#include "game/model/MarketFilter.h"
#include "game/model/MarketItem.h"
#include "game/model/MarketPage.h"
#include "game/model/Match.h"
#include "game/model/ShopAssortment.h"
#include "game/model/ShopBonus.h"
#include "game/model/ShopBonusManager.h"
#include "game/model/ShopCart.h"
#include "game/model/ShopItem.h"
#include "game/model/ShopPart.h"
#include "game/model/Stuff.h"
#include "game/model/Tournament.h"
#include "game/model/TournamentSettings.h"
#include "game/model/TournamentStanding.h"
#include "tests/support/MemoryFileOf.h"

namespace qlx::fuzz {

// Which shop, market and tournament readers took the input from its start.
struct ShopMarketResult {
  bool assortmentRead = false;
  int32_t hotPages = 0;  // hot pages built from an assortment that read
  bool bonusesRead = false;
  bool filterRead = false;
  bool listingRead = false;
  bool infoRead = false;
  bool infoRoundTrips = true;  // a listing of the info form survived WriteInfo, then ReadInfo, unchanged
  bool ownListingRead = false;
  bool pageRead = false;
  bool pageMessageRead = false;  // the market page message, its form byte first
  bool settingsRead = false;
  bool settingsRoundTrips = true;  // settings that read survived Write, then Read, unchanged
  bool tournamentRead = false;
  bool standingRead = false;
};

// An assortment that reads builds each part's hot page and prices a cart of everything it sells.
inline void ExerciseAssortment(const ShopAssortment& assortment, ShopMarketResult& result) {
  ShopCart cart(1, 2, 3);
  for (int32_t part = 0; part < ShopAssortment::kPartCount; ++part) {
    if (ShopPart::MakeFilteredCopy(assortment, part)) ++result.hotPages;
    const IntrusivePtr<ShopPart> held = assortment.GetPart(part);
    if (!held) continue;
    for (size_t i = 0; i < held->items.size() && i < 16; ++i) {
      cart.Add(part, held->items[i]->id, static_cast<int32_t>(i % 3));
      cart.newOutfits[i % 3][i % ShopCart::kLayerCount] = held->items[i]->id;
    }
  }
  cart.GetTotalPrice(assortment, 0.5f, 0.9f, 1.0f);
  cart.Count(1, 0, 0);
}

// The listing's info form through a memory file and back.
inline bool InfoRoundTrips(const MarketItem& listing) {
  auto copy = MakeIntrusive<MemoryFile>();
  const IntrusivePtr<BaseFile> stream(copy.get());
  if (!listing.WriteInfo(stream)) return true;  // an item without a prototype has no info form
  copy->Seek(0, BaseFile::kSeekBegin);
  MarketItem again;
  return again.ReadInfo(stream) && again.stuff->Compare(listing.stuff) == 4 && again.price == listing.price &&
         again.auction == listing.auction && again.wonTime == listing.wonTime &&
         again.ownOffer == listing.ownOffer && again.bid == listing.bid && again.bidTime == listing.bidTime &&
         copy->GetPosition() == copy->GetSize();
}

// The market page message: form 0 a page, 1 one listing for the current page, 0xFF an item id to remove.
inline bool ReadMarketPageMessage(const IntrusivePtr<BaseFile>& file, MarketPage& current) {
  uint8_t form = 0;
  *file >> form;
  if (file->HasReadError()) return false;
  if (form == 0) return current.Read(file);
  if (form == 1) {
    auto listing = MakeIntrusive<MarketItem>();
    if (!listing->Read(file)) return false;
    current.ReplaceListing(listing, false);
    return true;
  }
  if (form == 0xFF) {
    int64_t id = 0;
    *file >> id;
    if (file->HasReadError()) return false;
    current.RemoveByStuffId(id);
  }
  return true;
}

inline void ReadMarketRecords(const uint8_t* data, size_t size, ShopMarketResult& result) {
  MarketFilter filter;
  result.filterRead = filter.Read(test::StreamOf(data, size));
  IsValidMarketPassword(filter.password);

  MarketItem listing;
  result.listingRead = listing.Read(test::StreamOf(data, size));
  if (result.listingRead) {
    listing.GetCurrentPrice();
    listing.CoversCurrentPrice();
    listing.GetStuffName();
    IsArtifactStuff(listing.stuff);
  }
  MarketItem info;
  result.infoRead = info.ReadInfo(test::StreamOf(data, size));
  if (result.infoRead && !InfoRoundTrips(info)) result.infoRoundTrips = false;
  MarketItem own;
  result.ownListingRead = own.ReadOwnListing(test::StreamOf(data, size));
  if (result.ownListingRead) {
    own.GetDuration();
    own.GetStuffName();
  }

  MarketPage page(nullptr);
  result.pageRead = page.Read(test::StreamOf(data, size));
  if (result.pageRead) {
    page.FindFirstWon();
    if (!page.listings.empty()) {
      const IntrusivePtr<MarketItem> first = page.listings.front();
      page.ReplaceListing(first, false);
      if (first->stuff) page.RemoveByStuffId(first->stuff->id);
    }
  }
  result.pageMessageRead = ReadMarketPageMessage(test::StreamOf(data, size), page);
}

inline void ReadTournamentRecords(const uint8_t* data, size_t size, ShopMarketResult& result) {
  TournamentSettings settings;
  result.settingsRead = settings.Read(test::StreamOf(data, size));
  if (result.settingsRead) {
    auto copy = MakeIntrusive<MemoryFile>();
    const IntrusivePtr<BaseFile> stream(copy.get());
    settings.Write(stream);
    copy->Seek(0, BaseFile::kSeekBegin);
    TournamentSettings again;
    if (!again.Read(stream) || !(again == settings)) result.settingsRoundTrips = false;
    settings.Validate();
  }

  auto tournament = MakeIntrusive<Tournament>();
  result.tournamentRead = tournament->Read(test::StreamOf(data, size));
  if (result.tournamentRead) {
    tournament->IsRunning();
    for (int32_t slot = 0; slot <= 5; ++slot)
      tournament->GetRoundStartTime(tournament->winners.currentRound, slot);
    for (size_t index = 0; index < tournament->competitors.size() && index < 64; ++index) {
      int32_t round = 0;
      int32_t match = 0;
      int32_t side = 0;
      tournament->FindCompetitorMatch(static_cast<int16_t>(index), round, match, side);
    }
    std::vector<IntrusivePtr<Match>> open;
    tournament->CollectOpenMatches(open);
    for (const auto& match : open) {
      MatchHasWinner(*match);
      if (match->HasBothCompetitors()) {
        tournament->FindCompetitor(match->competitors[0]);
        tournament->FindCompetitor(match->competitors[1]);
      }
    }
  }
  TournamentStanding standing;
  result.standingRead = standing.Read(test::StreamOf(data, size));
  if (result.standingRead) {
    uint8_t first = 0;
    uint8_t last = 0;
    RoundMaskRange(standing.timeMask, first, last);
    TournamentSettings::IsValidRoundMask(standing.timeMask);
  }
}

// Reads the shop assortment and bonuses, the market filter, listings and page, the market page message,
// the tournament settings, the tournament and the standing, each from the start of the input.
inline ShopMarketResult ReadShopMarketRecords(const uint8_t* data, size_t size) {
  ShopMarketResult result;
  ShopAssortment assortment(test::StreamOf(data, size));
  result.assortmentRead = assortment.IsValid();
  if (result.assortmentRead) ExerciseAssortment(assortment, result);

  ShopBonusManager bonuses;
  result.bonusesRead = bonuses.Read(test::StreamOf(data, size));
  if (result.bonusesRead) {
    for (int32_t kind = -1; kind <= 7; ++kind) bonuses.GetBestDiscount(kind);
    std::set<uint16_t> stuff;
    std::set<uint16_t> outfit;
    std::set<uint16_t> feature;
    bonuses.CollectUnlocks(stuff, outfit, feature);
  }
  ReadMarketRecords(data, size, result);
  ReadTournamentRecords(data, size, result);
  return result;
}

}  // namespace qlx::fuzz
