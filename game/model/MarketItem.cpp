/*
 * Moves market listings between objects and three stream layouts, and derives prices, durations
 * and names from them. Each reader fills a copy of the listing and assigns it back at the end, so
 * a failure part way leaves the original alone and fields outside the layout keep their values.
 * ReadInfo and WriteInfo share one layout and must change together.
 */
#include "game/model/MarketItem.h"

#include "engine/core/files/BaseFile.h"
#include "engine/core/files/ByteStream.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/tasks/FileTime.h"
#include "game/model/GameSettings.h"
#include "game/model/SpecialProto.h"
#include "game/model/Stuff.h"
#include "game/model/StuffProto.h"
#include "game/model/StuffProtoCast.h"

namespace qlx {

namespace {

constexpr int32_t kSpecialKind = 10;

// Returns false so that a reader can log and leave in one statement.
bool MarketItemTruncated(const char* reader) {
  LogLine(LogLevel::Error) << "MarketItem::" << reader << ": truncated record";
  return false;
}

// A new item read in full; null when it fails (Stuff::Read logs it).
IntrusivePtr<Stuff> ReadMarketStuff(const IntrusivePtr<BaseFile>& file) {
  auto stuff = MakeIntrusive<Stuff>();
  return stuff->Read(file) ? stuff : nullptr;
}

}  // namespace

bool IsArtifactStuff(const IntrusivePtr<Stuff>& stuff) {
  if (!stuff) return false;
  // Modification is tested before the prototype, so a modified item counts even when it has no
  // prototype.
  if (stuff->IsModified()) return true;
  if (!stuff->prototype) return false;
  const SpecialProto* special = ProtoAs<SpecialProto>(stuff->prototype, kSpecialKind);
  if (special && special->kind == 1) return true;
  return stuff->prototype->special != 0;
}

MarketItem::MarketItem() : MarketItem(0, 0, nullptr, 0, std::u16string(), false) {}

// Stamps placed with the current time; of the readers, only ReadOwnListing replaces it.
MarketItem::MarketItem(int32_t value1Value, int32_t value2Value, IntrusivePtr<Stuff> stuffValue,
                       int32_t priceValue, std::u16string passwordValue, bool auctionValue)
    : auction(auctionValue),
      price(priceValue),
      value1(value1Value),
      value2(value2Value),
      placed(static_cast<int64_t>(GetFileTimeNow(true))),
      stuff(std::move(stuffValue)),
      password(std::move(passwordValue)) {}

MarketItem::~MarketItem() = default;

bool MarketItem::ReadInfo(const IntrusivePtr<BaseFile>& file) {
  if (!file || file->HasReadError()) return false;
  BaseFile& stream = *file;
  MarketItem read(*this);
  read.stuff = ReadMarketStuff(file);
  if (!read.stuff) return false;
  stream >> read.price >> read.auction >> read.wonTime >> read.ownOffer;
  // The stream is checked before the flag picks a branch, so a failed read does not lead to
  // further fields. For a fixed price, bid and bidTime keep what the copy held.
  if (read.auction && !stream.HasReadError()) {
    stream >> read.bid;
    // A bid of 650 with wonTime 0 is followed by its time; the same bid on a won listing is not,
    // and reading one there would swallow the next record's bytes.
    if (read.bid != 0 && read.wonTime == 0) stream >> read.bidTime;
  }
  if (stream.HasReadError()) return MarketItemTruncated("ReadInfo");
  *this = read;
  return true;
}

bool MarketItem::WriteInfo(const IntrusivePtr<BaseFile>& file) const {
  if (!file) return false;
  if (!stuff) {
    LogLine(LogLevel::Error) << "MarketItem::WriteInfo: no item";
    return false;
  }
  // The item goes first and its failure is checked before the listing's own fields are written.
  if (!stuff->Write(file)) return false;  // logged there
  BaseFile& stream = *file;
  stream << price << auction << wonTime << ownOffer;
  if (auction) {
    stream << bid;
    // Must stay the same condition as in ReadInfo, or the reader loses its place in the stream.
    if (bid != 0 && wonTime == 0) stream << bidTime;
  }
  return true;
}

bool MarketItem::ReadOwnListing(const IntrusivePtr<BaseFile>& file) {
  if (!file || file->HasReadError()) return false;
  BaseFile& stream = *file;
  MarketItem read(*this);
  // Only the id is filled in, so this item serves for matching by id and not for its name or
  // prototype.
  auto ownStuff = MakeIntrusive<Stuff>();
  // The state is one byte on the wire but the member is 64 bits wide, so it passes through a byte
  // variable to consume the right size.
  uint8_t readState = 0;
  stream >> ownStuff->id >> read.price >> read.auction >> read.password >> read.placed >> readState;
  if (read.auction && !stream.HasReadError()) stream >> read.bid;
  if (stream.HasReadError()) return MarketItemTruncated("ReadOwnListing");
  read.stuff = ownStuff;
  read.state = readState;
  *this = read;
  return true;
}

bool MarketItem::Read(const IntrusivePtr<BaseFile>& file) {
  if (!file || file->HasReadError()) return false;
  BaseFile& stream = *file;
  MarketItem read(*this);
  read.stuff = ReadMarketStuff(file);
  if (!read.stuff) return false;
  uint8_t readState = 0;
  stream >> read.price >> read.auction >> readState;
  // Here the state decides, not wonTime: a closed auction sends neither bid nor time, and the
  // listing's bid stays as it was.
  if (read.auction && readState == 0 && !stream.HasReadError()) {
    stream >> read.bid;
    if (read.bid != 0) stream >> read.bidTime;
  }
  if (stream.HasReadError()) return MarketItemTruncated("Read");
  read.state = readState;
  *this = read;
  return true;
}

// With no bids, bid is 0 and the asking price stands: price 500 and bid 0 give 500, while a bid of
// 650 gives 650.
int32_t MarketItem::GetCurrentPrice() const { return bid > price ? bid : price; }

int64_t MarketItem::GetDuration() const {
  const GameSettings& settings = GameSettings::Instance();
  return auction ? settings.market_duration_auction_buying : settings.market_duration_buying;
}

std::u16string MarketItem::GetStuffName() const {
  return stuff ? stuff->GetDisplayName(false) : std::u16string();
}

}  // namespace qlx
