#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "client/net/DataGram.h"
#include "client/net/GameClient.h"
#include "client/net/OutgoingObserver.h"
#include "client/net/chat/IsValidNick.h"
#include "client/net/chat/MessageList.h"
#include "client/net/chat/MessageManager.h"
#include "client/net/chat/SendSay.h"
#include "client/net/chat/TextCommands.h"
#include "client/net/links/LinkHandler_IP.h"
#include "client/net/links/LinkHandler_Nick.h"
#include "engine/core/files/BaseFile.h"
#include "engine/core/files/ByteStream.h"
#include "engine/core/files/MemoryFile.h"
#include "engine/core/system/RunProgram.h"
#include "engine/core/text/TextConversion.h"
#include "game/model/Player.h"

namespace qlx::fuzz {

// Keeps the bodies of the chat requests that reach the game client's send.
class ChatInputRecorder : public OutgoingObserver {
 public:
  void OnSend(Server, const DataGram& message) override {
    if (message.id == 204) bodies.push_back(message.body);
  }
  std::vector<IntrusivePtr<MemoryFile>> bodies;
};

// Hostile typed lines: the first byte picks the own player's flags (bit 0: the markup privilege),
// location (bit 1) and the flood check (bit 2); the rest is UTF-16, low byte first. The line goes through
// ParseInput, SendSay up to the recording point (no connection) and the text command builders; its first
// "|" part goes through the link value checks. Aborts when a result breaks its contract.
inline void RunChatInput(const uint8_t* data, size_t size) {
  if (size == 0) return;
  const uint8_t mode = data[0];
  std::u16string line;
  for (size_t i = 1; i + 1 < size; i += 2)
    line.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));

  auto recorder = std::make_shared<ChatInputRecorder>();
  OutgoingObserver::Set(recorder);
  GameClient& client = GameClient::Instance();
  auto player = MakeIntrusive<Player>(0, "Owner1");
  player->flags = (mode & 1) != 0 ? 0x80 : 0;
  player->area = (mode & 2) != 0 ? 12 : 0;
  client.SetPlayer(player);
  client.SetLastChatTime(0);
  client.SetLastChargeTime(0);

  std::string key;
  std::u16string text;
  MessageManager::ParseInput(line, key, text, true);
  if (text.size() > line.size() || line.compare(line.size() - text.size(), text.size(), text) != 0)
    std::abort();

  bool blocked = false;
  if (SendSay(key, text, blocked, (mode & 4) != 0)) std::abort();  // never connected
  if (recorder->bodies.size() > 1) std::abort();
  if (!recorder->bodies.empty()) {
    MemoryFile& body = *recorder->bodies[0];
    body.Seek(0, BaseFile::kSeekBegin);
    std::string sentKey;
    std::u16string sentText;
    body >> sentKey >> sentText;
    if (sentText.empty() || sentText.size() > 250 || blocked) std::abort();
    if (sentKey != key && sentKey != "$t") std::abort();
  }
  MessageList::Instance().Clear();
  OutgoingObserver::Set(nullptr);

  const std::string nick = NarrowString(line);
  const TextCommands::Line whois = TextCommands::Whois(nick);
  if (whois.has_value() != IsValidNick(nick)) std::abort();
  for (const TextCommands::Line& command :
       {TextCommands::ClanMessage(45, line), TextCommands::SetInfoMessage("Alpha1", line),
        TextCommands::MarketSearch(1, line)}) {
    if (!command) continue;
    const size_t open = command->find(u'"');
    const size_t close = command->rfind(u'"');
    for (size_t i = 0; i < command->size(); ++i) {
      const char16_t c = (*command)[i];
      if (c < u' ' || (c == u'"' && i != open && i != close)) std::abort();
    }
  }

  // A link value as the markup hands it over: the text before the first "|".
  const std::u16string value = line.substr(0, line.find(u'|'));
  if (LinkHandler_IP::IsValidValue(value)) {
    if (value.size() < 8 || value.size() > 15) std::abort();
    for (const char16_t c : value) {
      if (c != u'.' && (c < u'0' || c > u'9')) std::abort();
    }
  }
  if (LinkHandler_Nick::IsValidValue(value) && !IsValidNick(NarrowString(value))) std::abort();
  const std::string address = WideToUtf8(value);
  if (IsOpenableWebAddress(address)) {
    const std::string lower = ToLower(address.substr(0, 8));
    if (!lower.starts_with("http://") && !lower.starts_with("https://")) std::abort();
    for (const char c : address) {
      if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) std::abort();
    }
  }
}

}  // namespace qlx::fuzz
