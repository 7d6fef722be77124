/*
 * Builds the shop's page addresses from a site and an account, and turns the market template into
 * a payment address for one lot. BuildShopAddresses ends the market address in kMarketIdToken,
 * which FillMarketPaymentUrl requires and cuts off before it adds the id.
 */
#include "client/net/ShopAddresses.h"

#include "engine/core/log/LogLine.h"
#include "engine/core/text/PercentEncode.h"
#include "engine/core/text/TextHelpers.h"
#include "platform/SecureWipe.h"

namespace qlx {

namespace {

constexpr std::string_view kHttps = "https://";

// "&key=value" for a value other than "" and "0".
std::string OptionalQuery(std::string_view key, const std::string& value) {
  if (value.empty() || value == "0") return std::string();
  return "&" + std::string(key) + "=" + PercentEncode(value);
}

}  // namespace

void ShopAddresses::Wipe() {
  platform::SecureWipe(charge);
  platform::SecureWipe(market);
  platform::SecureWipe(freeCash);
}

ShopAddresses BuildShopAddresses(const std::string& site, const ShopAccount& account) {
  ShopAddresses addresses;
  if (!site.starts_with(kHttps) || site.size() == kHttps.size()) {
    LogLine(LogLevel::Error) << "BuildShopAddresses: refused: the shop site is not an https address: "
                             << site;
    return addresses;
  }
  std::string login = "?login=" + PercentEncode(account.nick) + "&hash=" + PercentEncode(account.webHash);
  const std::string extra =
      OptionalQuery("affiliate", account.affiliate) + OptionalQuery("ref", account.referrer);
  const std::string numbers = "&s=" + Int64ToString(account.years) + "&g=" + Int64ToString(account.flag);
  addresses.charge = site + "/shop/charge.php" + login + numbers + extra;
  addresses.freeCash = site + "/shop/free.php" + login + numbers + extra;
  // The token must stay last, or FillMarketPaymentUrl refuses the template.
  addresses.market = site + "/shop/charge.php" + login + extra + std::string(kMarketIdToken);
  // This working string holds the web hash too, so it is overwritten once the addresses are built.
  platform::SecureWipe(login);
  return addresses;
}

std::string FillMarketPaymentUrl(const std::string& marketTemplate, int64_t id) {
  if (!marketTemplate.ends_with(kMarketIdToken)) {
    LogLine(LogLevel::Error) << "FillMarketPaymentUrl: refused: the template does not end in the market id";
    return std::string();
  }
  // The first two characters of FormatHex64's text are dropped. A negative id goes in as its
  // 64-bit pattern: -1 becomes 0xFFFFFFFFFFFFFFFF.
  return marketTemplate.substr(0, marketTemplate.size() - kMarketIdToken.size()) +
         "&marketid=" + FormatHex64(static_cast<uint64_t>(id)).substr(2);
}

}  // namespace qlx
