/*
 * Plays the market side of a lobby server for tests, turning the client's chat lines into canned
 * search and listing bodies. The constructor sets the lobby knobs and hooks up a named cue and a
 * chat handler, and both lead to PushListings, which sends the own and the buyer listings at most
 * once per scenario. A put-up line is parsed before that push, so the own listing can carry its
 * item, price and kind. Cue and ChatLines take the lock themselves, while the handlers touch the
 * same flags and lines without taking it.
 */
#include "tools/testpeer/MarketScenario.h"

#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "game/model/Stuff.h"
#include "tools/testpeer/PeerExchange.h"
#include "tools/testpeer/PeerRecords.h"
#include "tools/testpeer/WireWriter.h"

namespace qlx::testpeer {

namespace {

constexpr uint16_t kMarketChatId = 204;
constexpr uint16_t kMarketOwnId = 126;
constexpr uint16_t kMarketInfoId = 127;
constexpr uint16_t kMarketPageId = 128;
constexpr uint16_t kMarketRifle = 50001;
constexpr int64_t kMarketHour = 36'000'000'000;
constexpr char16_t kMarketShowPrefix[] = u"/market show ";
constexpr char16_t kMarketPutPrefix[] = u"/market put ";

// The item, price and kind of a "/market put <item> <price> <auction> <password>" line; none when a number
// does not read.
std::optional<MarketScenario::PutUp> ReadPutUp(std::u16string_view text) {
  // from_chars reads plain char only, so the text is narrowed first; a character outside ASCII
  // becomes '?', which ends any number it stands in.
  std::string narrow;
  for (char16_t c : text.substr(std::char_traits<char16_t>::length(kMarketPutPrefix)))
    narrow.push_back(c < 0x80 ? static_cast<char>(c) : '?');
  MarketScenario::PutUp put;
  int32_t auction = 0;
  const char* end = narrow.data() + narrow.size();
  std::from_chars_result read = std::from_chars(narrow.data(), end, put.item);
  // One separator is stepped over after each number, so text must follow it: "9102 150 1 pw" gives
  // item 9102, price 150, auction 1, while "9102" alone gives none.
  if (read.ec != std::errc() || read.ptr == end) return std::nullopt;
  read = std::from_chars(read.ptr + 1, end, put.price);
  if (read.ec != std::errc() || read.ptr == end) return std::nullopt;
  read = std::from_chars(read.ptr + 1, end, auction);
  // The kind may end the line, as the password is not read. The range is checked before the value
  // is narrowed to a byte.
  if (read.ec != std::errc() || auction < 0 || auction > 1) return std::nullopt;
  put.auction = static_cast<uint8_t>(auction);
  return put;
}

void WriteMarketRifle(WireWriter& out, int64_t id) {
  Stuff rifle;
  rifle.SetPrototype(kMarketRifle);
  rifle.id = id;
  rifle.count = 1;
  rifle.durability = 150;
  WriteStuff(out, rifle);
}

}  // namespace

MarketScenario::MarketScenario(uint16_t authPort, uint16_t gamePort) : LobbyScenario(authPort, gamePort) {
  LobbyKnobs knobs = FitSquadKnobs();
  knobs.playerLevel = 12;
  knobs.marketItems = true;
  knobs.accountFlags = 3;  // bit 1: the account may use the market
  SetKnobs(knobs);
  AddCue("market", [this](PeerExchange& exchange) { PushListings(exchange); });
  OnRequest(kMarketChatId, [this](PeerExchange& exchange) { OnMarketChat(exchange); });
}

// The registered handlers hold this, so the peer is stopped while the members they use still
// exist.
MarketScenario::~MarketScenario() { StopPeer(); }

// There is no exchange to push on here, so only the flag is set and OnMarketChat does the sending.
void MarketScenario::Cue() {
  const auto lock = Lock();
  cued_ = true;
}

std::vector<std::u16string> MarketScenario::ChatLines() const {
  const auto lock = Lock();
  return lines_;
}

void MarketScenario::OnMarketChat(PeerExchange& exchange) {
  // The base class handles the chat first; the body is then read again from its start with a
  // separate reader.
  OnChat(exchange);
  WireReader in(exchange.BodyBytes());
  in.Str();
  const std::u16string text = in.WStr();
  if (in.Failed()) return;
  lines_.push_back(text);
  if (text.rfind(kMarketShowPrefix, 0) == 0 && !shown_) {
    shown_ = true;
    exchange.Reply(kMarketPageId, SearchResultBody());
  }
  if (text.rfind(kMarketPutPrefix, 0) == 0) {
    // Once the listings are out a new put-up changes nothing. A line that does not parse keeps the
    // current values and still cues the push.
    if (!listingsSent_) {
      if (const std::optional<PutUp> put = ReadPutUp(text)) putUp_ = *put;
    }
    cued_ = true;
  }
  if (cued_) PushListings(exchange);
}

void MarketScenario::PushListings(PeerExchange& exchange) {
  if (listingsSent_) return;
  listingsSent_ = true;
  exchange.Push(kMarketOwnId, OwnListingsBody(putUp_.item, putUp_.price, putUp_.auction));
  exchange.Push(kMarketInfoId, BuyerListingsBody(SignInKnobs().serverTime));
}

Bytes MarketScenario::SearchResultBody() {
  WireWriter out;
  out.U8(0);  // a whole page
  out.I32(kFound).I32(kFoundExtra);
  // The filter as applied: any type, levels 0 to 15, ranks 1 to 15, modification 0, no password, page 0.
  out.I32(65535).U8(0).U8(15).U8(1).U8(15).U8(0).WStr(u"").I32(0);
  // Must match the number of lots written below.
  out.U16(3);
  WriteMarketRifle(out, kFixedLot);
  out.I32(300).U8(0).U8(0);
  WriteMarketRifle(out, kAuctionLot);
  out.I32(500).U8(1).U8(0).I32(0);
  WriteMarketRifle(out, kBidLot);
  // An auction carries its bid after the two flag bytes, and a bid other than 0 is followed by one
  // more 64-bit field; the lot without a bid stops at the 0.
  out.I32(500).U8(1).U8(0).I32(700).I64(0);
  return out.Get();
}

Bytes MarketScenario::OwnListingsBody(int64_t item, int32_t price, uint8_t auction) {
  WireWriter out;
  out.U16(1);
  out.I64(item).I32(price).U8(auction).WStr(u"").I64(0).U8(0);
  if (auction != 0) out.I32(0);  // no bid yet
  return out.Get();
}

Bytes MarketScenario::BuyerListingsBody(int64_t serverNow) {
  WireWriter out;
  out.U16(1);
  WriteMarketRifle(out, kWonLot);
  out.I32(400).U8(0).I64(serverNow - kMarketHour).I32(400);
  return out.Get();
}

}  // namespace qlx::testpeer
