/*
 * Decides whether a chat line is a trade offer by comparing its first word, lower-cased, with a
 * fixed list.
 */
#include "client/net/chat/TradeWords.h"

#include <algorithm>

namespace qlx {

std::u16string TradeLower(std::u16string_view text) {
  std::u16string lower(text);
  for (char16_t& c : lower) {
    if (c >= u'A' && c <= u'Z') {
      // Capitals outside the two ranges, such as Ё, stay as they are.
      c = static_cast<char16_t>(c + (u'a' - u'A'));
    } else if (c >= u'\u0410' && c <= u'\u042F') {
      c = static_cast<char16_t>(c + (u'\u0430' - u'\u0410'));
    }
  }
  return lower;
}

std::u16string FirstTradeCheckWord(std::u16string_view text) {
  const std::u16string lower = TradeLower(text);
  const auto isLetter = [](char16_t c) { return TradeAlphabet.find(c) != std::u16string_view::npos; };
  // Leading digits and signs are skipped: "123 Buying!" gives "buying".
  const auto start = std::find_if(lower.begin(), lower.end(), isLetter);
  const auto end = std::find_if_not(start, lower.end(), isLetter);
  return std::u16string(start, end);
}

bool IsTradeOffer(std::u16string_view text) {
  const std::u16string word = FirstTradeCheckWord(text);
  // The whole word must match, so "buyer" is no offer.
  return !word.empty() && std::find(TradeWords.begin(), TradeWords.end(), word) != TradeWords.end();
}

}  // namespace qlx
