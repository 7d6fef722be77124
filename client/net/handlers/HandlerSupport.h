#pragma once

#include <string>
#include <string_view>

namespace qlx {

// Whether the screen stack holds a screen of that name (false without a GUI).
bool IsScreenOpen(const std::string& name);
// The name of the top screen; empty without a GUI or a screen.
std::string TopScreenName();
// Posts a line without a sender on the chat channel of the key.
void PostSystemMessage(std::string_view channelKey, std::u16string text);

}  // namespace qlx
