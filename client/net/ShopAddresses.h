#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qlx {

// The market payment template ends in this token; FillMarketPaymentUrl puts the lot id in its place.
inline constexpr std::string_view kMarketIdToken = "&marketid=%I64X";

// What the shop pages are asked for: the nick, the web hash (a secret), whole years since the account was
// made, bit 0 of the account flags, and the player's affiliate and referrer ("" or "0": none).
struct ShopAccount {
  std::string nick;
  std::string webHash;
  int64_t years = 0;
  int32_t flag = 0;
  std::string affiliate;
  std::string referrer;
};

// The addresses of the shop's pages; they carry the web hash, so they are never logged.
struct ShopAddresses {
  std::string charge;
  std::string market;  // a template ending in kMarketIdToken
  std::string freeCash;

  // Overwrites the addresses before emptying them.
  void Wipe();
};

// The three addresses on the site, each value percent-encoded. A site that is not an "https://" address
// gives none (all empty) and logs the refusal.
ShopAddresses BuildShopAddresses(const std::string& site, const ShopAccount& account);

// The template with its final kMarketIdToken replaced by the id in upper-case hex; the template is never
// read as a format. A template that does not end in the token gives "" and logs the refusal.
std::string FillMarketPaymentUrl(const std::string& marketTemplate, int64_t id);

}  // namespace qlx
