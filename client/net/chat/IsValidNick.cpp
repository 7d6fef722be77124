/*
 * Tests the length first, then the alphabet; the narrow form widens its text and asks the wide
 * one, so both follow one rule.
 */
#include "client/net/chat/IsValidNick.h"

#include "client/net/links/IsAllOf.h"
#include "client/net/links/NickAlphabet.h"
#include "engine/core/text/TextConversion.h"

namespace qlx {

namespace {

constexpr size_t kLongestNick = 14;

}  // namespace

bool IsValidNick(std::string_view nick) { return IsValidNick(WidenString(nick)); }

bool IsValidNick(std::u16string_view nick) {
  return nick.size() <= kLongestNick && IsAllOf(nick, NickAlphabet);
}

}  // namespace qlx
