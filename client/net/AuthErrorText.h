#pragma once

#include <cstdint>
#include <string>

namespace qlx {

// The text shown for a status of the authorization server (and of the game server's reply 13): empty for
// 0, a localised message for the known codes, else "Unknown error: " and the code as a signed byte.
std::u16string AuthErrorText(uint8_t status);

}  // namespace qlx
