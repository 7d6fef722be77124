#pragma once

#include <cstdint>
#include <string_view>

namespace qlx {

// Text commands sent through SendSay to the location key with the flood check on. Each answers whether
// the line was sent.

// "/claninfo <id>"; false for clan 0.
bool RequestClanInfo(uint16_t clanId);
// "/whois <nick>"; false, silently, for a nick IsValidNick refuses.
bool RequestWhois(std::string_view nick);

}  // namespace qlx
