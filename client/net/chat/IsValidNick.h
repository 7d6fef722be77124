#pragma once

#include <string_view>

namespace qlx {

// 1 to 14 characters, every one of NickAlphabet: the only nicks a text command carries.
bool IsValidNick(std::string_view nick);
// The same on wide text, before any narrowing: a character outside NickAlphabet never passes.
bool IsValidNick(std::u16string_view nick);

}  // namespace qlx
