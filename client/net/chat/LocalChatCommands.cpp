/*
 * Looks the whole lower-cased text up in the table: "//$CLEAR" gives 0, while "//$clear now"
 * matches nothing and gives -1.
 */
#include "client/net/chat/LocalChatCommands.h"

#include <string>

#include "engine/core/text/TextConversion.h"

namespace qlx {

int32_t FindLocalChatCommand(std::u16string_view text) {
  const std::u16string lower = ToLower(text);
  for (size_t index = 0; index < LocalChatCommands.size(); ++index) {
    if (LocalChatCommands[index] == lower) return static_cast<int32_t>(index);
  }
  return -1;
}

}  // namespace qlx
