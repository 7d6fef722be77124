#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/base/Counted.h"

namespace qlx {

// One chat message, system (no sender) or from a player.
class MSGData : public Counted {
 public:
  MSGData() = default;
  // The time is the local file time of the message's arrival; 0 shows no time.
  MSGData(std::string sender, std::string key, std::u16string text, int64_t time);

  // No sender.
  bool IsSystem() const { return sender.empty(); }
  // The sender is the own nick (exact bytes); never for a system message.
  bool IsFromSelf(std::string_view ownNick) const;
  // The kind of the key (GetChannelKind).
  int32_t Kind() const;

  // Fills the lines with the message's marked-up chat log lines, wrapped to the width in the font of the
  // slot. ownNick tells the player's own messages apart.
  void Format(std::vector<std::u16string>& lines, float width, int32_t fontSlot, bool showTime,
              std::string_view ownNick) const;

  std::string sender;  // empty for a system message
  std::string key;     // the channel key the message is addressed to
  std::u16string text;
  int64_t time = 0;  // local file time
  bool sound = true;
};

}  // namespace qlx
