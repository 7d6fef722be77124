#pragma once

#include <string>
#include <string_view>

namespace qlx {

// Checks a chat line (markup, length, silence, flood, abuse, reply partner, ignore list), unwraps the
// nick and ip links of a text command, moves a trade offer to the trade channel and sends it as request
// 204. Every refusal but the silent ones (empty or longer than 250 characters) queues a notice for the
// selected channel. blocked is set only for an abusive line. True when the game client sent the request.
bool SendSay(std::string key, std::u16string text, bool& blocked, bool floodCheck);

// Removes the links of the kind ("#{:nick|", "#{:ip|") around their content, scanning from the end: the
// first "}" after each link start goes, then the start; a start without "}" goes alone.
void UnwrapLinks(std::u16string& text, std::u16string_view linkStart);

}  // namespace qlx
