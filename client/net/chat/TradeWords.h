#pragma once

#include <array>
#include <string>
#include <string_view>

namespace qlx {

// The first words that mark a line in the location or battle channel as a trade offer.
inline constexpr std::array<std::u16string_view, 21> TradeWords = {
    u"buy",    u"buying", u"sell",   u"selling", u"sel",     u"trade",   u"trading",
    u"vende",  u"vender", u"vendo",  u"compra",  u"comprar", u"compro",  u"troca",
    u"trocar", u"troco",  u"продам", u"продаю",  u"куплю",   u"покупаю", u"меняю"};

// The letters a word of the trade check consists of: Latin a to z and the Russian lower-case letters
// without ё.
inline constexpr std::u16string_view TradeAlphabet =
    u"qwertyuiopasdfghjklzxcvbnmйцукенгшщзхъфывапролджэячсмитьбю";

// The text lower-cased for the trade check: A–Z and the Russian capitals U+0410–U+042F.
std::u16string TradeLower(std::u16string_view text);
// The first run of TradeAlphabet letters of the lower-cased text; empty when there is none.
std::u16string FirstTradeCheckWord(std::u16string_view text);
// The first word of the text is one of TradeWords.
bool IsTradeOffer(std::u16string_view text);

}  // namespace qlx
