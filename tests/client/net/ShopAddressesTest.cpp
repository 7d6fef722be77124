/*
 * Checks how the shop's web addresses are built from a site and an account, and how a market id is
 * later put into the market address. BuildShopAddresses gives three addresses, of which the market
 * one ends in a %I64X token that FillMarketPaymentUrl replaces. Bad input gives empty strings and
 * a log line, and the tests read both.
 */
#include "client/net/ShopAddresses.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/support/RecordingLogTarget.h"

namespace qlx::test::shop_addresses_test {
namespace {

// The nick holds a space so that every address built from this account shows percent encoding
// (Al%20pha). Only the affiliate and the referrer vary between tests.
ShopAccount Account(std::string affiliate = "", std::string referrer = "") {
  ShopAccount account;
  account.nick = "Al pha";
  account.webHash = "0123abcd";
  account.years = 3;
  account.flag = 1;
  account.affiliate = std::move(affiliate);
  account.referrer = std::move(referrer);
  return account;
}

TEST(ShopAddresses, ThreePagesWithEncodedValuesOnTheHttpsSite) {
  // The values mix characters that would break a query (&, %, a space, quotes) with a two-byte
  // UTF-8 letter. Each byte is encoded on its own, so D0 9F becomes %D0%9F.
  const ShopAddresses addresses =
      BuildShopAddresses("https://shop.invalid", Account("a&b c%", "\xD0\x9F\"r\""));
  EXPECT_EQ(addresses.charge,
            "https://shop.invalid/shop/charge.php?login=Al%20pha&hash=0123abcd&s=3&g=1"
            "&affiliate=a%26b%20c%25&ref=%D0%9F%22r%22");
  EXPECT_EQ(addresses.freeCash,
            "https://shop.invalid/shop/free.php?login=Al%20pha&hash=0123abcd&s=3&g=1"
            "&affiliate=a%26b%20c%25&ref=%D0%9F%22r%22");
  // The market address carries no s or g value, and its marketid token stays unencoded at the very
  // end, where FillMarketPaymentUrl looks for it.
  EXPECT_EQ(addresses.market,
            "https://shop.invalid/shop/charge.php?login=Al%20pha&hash=0123abcd"
            "&affiliate=a%26b%20c%25&ref=%D0%9F%22r%22&marketid=%I64X");
}

TEST(ShopAddresses, AnEmptyOrZeroAffiliateOrReferrerAddsNothing) {
  struct Case {
    const char* affiliate;
    const char* referrer;
    const char* charge;
  };
  // Only the exact text "0" counts as absent. "00" is kept, so the test is on the text and not on
  // its numeric value, and each of the two values is dropped without regard to the other.
  const Case cases[] = {
      {"", "", "https://s.invalid/shop/charge.php?login=Al%20pha&hash=0123abcd&s=3&g=1"},
      {"0", "0", "https://s.invalid/shop/charge.php?login=Al%20pha&hash=0123abcd&s=3&g=1"},
      {"0", "r", "https://s.invalid/shop/charge.php?login=Al%20pha&hash=0123abcd&s=3&g=1&ref=r"},
      {"a", "", "https://s.invalid/shop/charge.php?login=Al%20pha&hash=0123abcd&s=3&g=1&affiliate=a"},
      {"00", "", "https://s.invalid/shop/charge.php?login=Al%20pha&hash=0123abcd&s=3&g=1&affiliate=00"},
  };
  for (const Case& c : cases) {
    const ShopAddresses addresses = BuildShopAddresses("https://s.invalid", Account(c.affiliate, c.referrer));
    EXPECT_EQ(addresses.charge, c.charge) << c.affiliate << " / " << c.referrer;
  }
  const ShopAddresses none = BuildShopAddresses("https://s.invalid", Account("0", ""));
  EXPECT_EQ(none.market, "https://s.invalid/shop/charge.php?login=Al%20pha&hash=0123abcd&marketid=%I64X");
}

TEST(ShopAddresses, ASiteThatIsNotHttpsGivesNoAddresses) {
  const auto log = AttachRecordingLog();
  for (const char* site : {"http://shop.invalid", "https://", "", "javascript:x", "HTTPS://shop.invalid"}) {
    const ShopAddresses addresses = BuildShopAddresses(site, Account());
    EXPECT_EQ(addresses.charge, "") << site;
    EXPECT_EQ(addresses.market, "") << site;
    EXPECT_EQ(addresses.freeCash, "") << site;
  }
  EXPECT_TRUE(log->HasLine(
      "BuildShopAddresses: refused: the shop site is not an https address: http://shop.invalid"));
  // The account's web hash must stay out of the log even when the refusal is logged.
  EXPECT_EQ(log->CountLinesWith("0123abcd"), 0u);
}

TEST(ShopAddresses, FillMarketPaymentUrlPutsTheIdInUpperCaseHexInPlaceOfTheToken) {
  struct Case {
    const char* what;
    const char* marketTemplate;
    int64_t id;
    const char* address;
  };
  // The id is written without leading zeros, so 0x0123456789ABCDEF loses its first 0, and -1 shows
  // as sixteen F digits. The template is not used as a format string: %25s, %n and %d come out
  // unchanged, and of two tokens just the last is replaced.
  const Case cases[] = {
      {"0x1F", "https://s.invalid/shop/charge.php?login=a&hash=h&marketid=%I64X", 0x1F,
       "https://s.invalid/shop/charge.php?login=a&hash=h&marketid=1F"},
      {"zero", "x&marketid=%I64X", 0, "x&marketid=0"},
      {"a large id", "x&marketid=%I64X", 0x0123456789ABCDEF, "x&marketid=123456789ABCDEF"},
      {"a negative id as its 64 bits", "x&marketid=%I64X", -1, "x&marketid=FFFFFFFFFFFFFFFF"},
      {"percent signs before the token stay text", "x?login=%25s%n%d&marketid=%I64X", 10,
       "x?login=%25s%n%d&marketid=A"},
      {"only the final token", "x&marketid=%I64X&marketid=%I64X", 10, "x&marketid=%I64X&marketid=A"},
      {"no token at the end", "x&marketid=%I64X&y=1", 10, ""},
      {"empty", "", 10, ""},
  };
  const auto log = AttachRecordingLog();
  for (const Case& c : cases) EXPECT_EQ(FillMarketPaymentUrl(c.marketTemplate, c.id), c.address) << c.what;
  // Two rows are refused, the one with text after the token and the empty one, and each logs one
  // line.
  EXPECT_EQ(log->CountLines("FillMarketPaymentUrl: refused: the template does not end in the market id"), 2u);
}

TEST(ShopAddresses, WipeEmptiesEveryAddress) {
  ShopAddresses addresses = BuildShopAddresses("https://s.invalid", Account());
  // Without this check the test would also pass if the build had been refused and left nothing to
  // wipe.
  ASSERT_FALSE(addresses.charge.empty());
  addresses.Wipe();
  EXPECT_EQ(addresses.charge, "");
  EXPECT_EQ(addresses.market, "");
  EXPECT_EQ(addresses.freeCash, "");
}

}  // namespace
}  // namespace qlx::test::shop_addresses_test
