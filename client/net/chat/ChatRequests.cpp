/*
 * Builds a text command from a clan id or nick and sends it as a location line; when the builder
 * yields no line, the answer is false and SendSay is not called.
 */
#include "client/net/chat/ChatRequests.h"

#include <string>

#include "client/net/chat/SendSay.h"
#include "client/net/chat/TextCommands.h"

namespace qlx {

namespace {

bool SayToLocation(const TextCommands::Line& line) {
  if (!line) return false;
  // SendSay requires this argument, but its value is dropped here: callers learn only sent or not
  // sent.
  bool blocked = false;
  return SendSay(std::string(), *line, blocked, true);
}

}  // namespace

bool RequestClanInfo(uint16_t clanId) { return SayToLocation(TextCommands::ClanInfo(clanId)); }

bool RequestWhois(std::string_view nick) { return SayToLocation(TextCommands::Whois(nick)); }

}  // namespace qlx
