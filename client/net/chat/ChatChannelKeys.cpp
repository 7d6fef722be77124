/*
 * Turns a key into its kind by searching the table in order, so table order and kind constants
 * must change together: "$T" is lowered to "$t" and gives 3, "Bob" gives 9.
 */
#include "client/net/chat/ChatChannelKeys.h"

#include <string>

#include "engine/core/text/TextConversion.h"

namespace qlx {

int32_t GetChannelKind(std::string_view key) {
  const std::string lower = ToLower(key);
  for (size_t kind = 0; kind < ChatChannelKeys.size(); ++kind) {
    if (ChatChannelKeys[kind] == lower) return static_cast<int32_t>(kind);
  }
  return kChatPrivate;
}

}  // namespace qlx
