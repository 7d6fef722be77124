/*
 * Checks how a chat line is recognised as a trade offer: its first word is cut out, put in lower
 * case and looked up in a table.
 */
#include "client/net/chat/TradeWords.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/text/TextConversion.h"

namespace qlx::test {
namespace {

TEST(TradeWords, TheFirstWordOfTheAlphabetDecides) {
  const struct {
    std::u16string text;
    std::u16string word;
    bool offer;
  } cases[] = {
      {u"Selling sword!", u"selling", true},
      {u"I am selling", u"i", false},
      {u"  ...BUY: shield", u"buy", true},
      {u"sellers", u"sellers", false},
      {u"sel", u"sel", true},
      {u"Troco 2", u"troco", true},
      {u"\u041F\u0420\u041E\u0414\u0410\u041C \u043C\u0435\u0447", u"\u043F\u0440\u043E\u0434\u0430\u043C",
       true},
      {u"\u041C\u0415\u041D\u042F\u042E", u"\u043C\u0435\u043D\u044F\u044E", true},
      {u"\u0401\u043B\u043A\u0430", u"\u043B\u043A\u0430", false},  // Ё is not a letter of the check
      {u"12345", u"", false},
      {u"", u"", false},
      {u"s\u00E9ll", u"s", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FirstTradeCheckWord(c.text), c.word) << WideToUtf8(c.text);
    EXPECT_EQ(IsTradeOffer(c.text), c.offer) << WideToUtf8(c.text);
  }
}

TEST(TradeWords, TheTablesHoldTheTradeWordsAndTheAlphabet) {
  EXPECT_EQ(TradeWords.size(), 21u);
  EXPECT_EQ(TradeWords[16], u"\u043F\u0440\u043E\u0434\u0430\u043C");
  EXPECT_EQ(TradeAlphabet.size(), 58u);
  EXPECT_EQ(TradeLower(u"AZaz\u0410\u042F\u0401\u00C0"), u"azaz\u0430\u044F\u0401\u00C0");
}

}  // namespace
}  // namespace qlx::test
