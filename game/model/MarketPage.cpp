/*
 * Holds one page of search results, reads it from a stream and edits it by item id. Read gathers
 * the totals, filter and listings in locals and moves them in only when everything has succeeded.
 * Lookup, removal and replacement share HoldsStuff, so they agree on what matches.
 */
#include "game/model/MarketPage.h"

#include <algorithm>

#include "engine/core/files/BaseFile.h"
#include "engine/core/files/ByteStream.h"
#include "engine/core/log/LogLine.h"
#include "game/model/MarketFilter.h"
#include "game/model/MarketItem.h"
#include "game/model/Stuff.h"

namespace qlx {

namespace {

// Null listings and listings without an item match no id, not even 0.
bool HoldsStuff(const IntrusivePtr<MarketItem>& listing, int64_t id) {
  return listing && listing->stuff && listing->stuff->id == id;
}

}  // namespace

MarketPage::MarketPage(IntrusivePtr<MarketFilter> filterValue) : filter(std::move(filterValue)) {}

MarketPage::~MarketPage() = default;

bool MarketPage::Read(const IntrusivePtr<BaseFile>& file) {
  if (!file || file->HasReadError()) return false;
  BaseFile& stream = *file;
  int32_t readFound = 0;
  int32_t readFoundExtra = 0;
  stream >> readFound >> readFoundExtra;
  if (stream.HasReadError()) {
    LogLine(LogLevel::Error) << "MarketPage::Read: truncated record";
    return false;
  }
  // The filter starts from defaults, and its record carries no flags, so after a successful read
  // useModification and byPassword are false whatever the old filter had.
  auto readFilter = MakeIntrusive<MarketFilter>();
  if (!readFilter->Read(file)) return false;  // logged there
  uint16_t count = 0;
  stream >> count;
  if (stream.HasReadError()) {
    LogLine(LogLevel::Error) << "MarketPage::Read: truncated record";
    return false;
  }
  std::vector<IntrusivePtr<MarketItem>> readListings;
  for (uint32_t i = 0; i < count; ++i) {
    auto listing = MakeIntrusive<MarketItem>();
    // One bad listing drops the whole page, including those already read, because the start of the
    // next record is no longer known.
    if (!listing->Read(file)) return false;  // logged there
    readListings.push_back(std::move(listing));
  }
  found = readFound;
  foundExtra = readFoundExtra;
  filter = std::move(readFilter);
  listings = std::move(readListings);
  return true;
}

IntrusivePtr<MarketItem> MarketPage::FindItemByStuffId(int64_t id) const {
  for (const auto& listing : listings) {
    if (HoldsStuff(listing, id)) return listing;
  }
  return nullptr;
}

IntrusivePtr<MarketItem> MarketPage::FindFirstWon() const {
  for (const auto& listing : listings) {
    // The page form carries no wonTime, so right after Read this finds nothing; a listing matches
    // once its wonTime is set, as ReadInfo can do.
    if (listing && listing->wonTime != 0) return listing;
  }
  return nullptr;
}

void MarketPage::RemoveByStuffId(int64_t id) {
  const auto at = std::find_if(listings.begin(), listings.end(),
                               [id](const auto& listing) { return HoldsStuff(listing, id); });
  // Only the first match goes, and found keeps its value, so the total can exceed what is still
  // held.
  if (at != listings.end()) listings.erase(at);
}

void MarketPage::ReplaceListing(IntrusivePtr<MarketItem> listing, bool appendIfMissing) {
  if (!listing) return;
  // A listing without an item searches for id 0, which normally leaves appendIfMissing to decide.
  const int64_t id = listing->stuff ? listing->stuff->id : 0;
  const auto at =
      std::find_if(listings.begin(), listings.end(), [id](const auto& held) { return HoldsStuff(held, id); });
  if (at != listings.end()) {
    // The replacement does not take the old position: replacing A in A, B, C gives B, C, A.
    listings.erase(at);
  } else if (!appendIfMissing) {
    return;
  }
  listings.push_back(std::move(listing));
}

}  // namespace qlx
