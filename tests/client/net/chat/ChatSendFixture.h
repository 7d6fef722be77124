#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/net/GameClient.h"
#include "client/net/chat/MSGData.h"
#include "client/net/chat/MessageList.h"
#include "client/net/requests/AccountRequests.h"
#include "engine/core/phrases/PhraseList.h"
#include "engine/core/text/TextConversion.h"
#include "tests/client/net/SignInFixture.h"
#include "tests/client/net/chat/ChatFixture.h"
#include "tools/testpeer/PeerServer.h"
#include "tools/testpeer/SignInScenario.h"

namespace qlx::test {

// One chat line as the peer received it in a 204.
struct SaidLine {
  std::string key;
  std::u16string text;
  bool operator==(const SaidLine&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const SaidLine& line) {
  return out << "{\"" << line.key << "\", \"" << WideToUtf8(line.text) << "\"}";
}

// One queued notice or message: sender, key and text.
struct QueuedLine {
  std::string sender;
  std::string key;
  std::u16string text;
  bool operator==(const QueuedLine&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const QueuedLine& line) {
  return out << "{\"" << line.sender << "\", \"" << line.key << "\", \"" << WideToUtf8(line.text) << "\"}";
}

// The chat fixture's own player "Owner1" (player 5001, location 12, clan 45) signed in to the loopback
// peer, on the fixture's fake clock (the system timer starts at 100000 ms). A neutral phrase pattern
// "gadget" stands for abuse. The lines the peer received after a mark come back fenced by the marker
// request 103.
class ChatSendFixture : public ChatFixture {
 protected:
  static constexpr int64_t kOwnPlayerId = 5001;

  void SetUp() override {
    ChatFixture::SetUp();
    PhraseList::Instance().SetPatternsForTest({u"gadget"});
    AdvanceTime(100000);
    scenario = std::make_unique<testpeer::SignInScenario>();
    ASSERT_TRUE(scenario->IsListening());
    UseTestStorageFolder();
    ASSERT_NO_FATAL_FAILURE(LogInToPeer(scenario->AuthPort()));
    Client().EnterGameServerByNick(kOwnNick, 1);
    ASSERT_TRUE(PumpTasksUntil([&] { return Client().GetState() == GameClient::kEntered; }));
    player->id = kOwnPlayerId;
    Client().SetPlayer(player);
    Client().SetLastChatTime(0);
    Client().SetLastChargeTime(0);
    Queue().Clear();
  }

  void TearDown() override {
    Client().Disconnect();
    EXPECT_TRUE(scenario->CheckFailures().empty()) << testing::PrintToString(scenario->CheckFailures());
    scenario.reset();
    ChatFixture::TearDown();
  }

  size_t Mark() { return scenario->Peer().Journal().size(); }

  // The 204 lines since the mark, in order; the marker request waited for.
  std::vector<SaidLine> SaidSince(size_t mark) {
    EXPECT_TRUE(SendEnterLocation(kOwnPlayerId));
    std::vector<testpeer::JournalEntry> entries;
    const bool arrived = PumpTasksUntil([&] {
      entries.clear();
      const std::vector<testpeer::JournalEntry> journal = scenario->Peer().Journal();
      for (size_t i = mark; i < journal.size(); ++i) {
        if (journal[i].listener == "game" && !journal[i].keepAlive) entries.push_back(journal[i]);
      }
      return !entries.empty() && entries.back().id == 103;
    });
    EXPECT_TRUE(arrived);
    std::vector<SaidLine> lines;
    for (const testpeer::JournalEntry& entry : entries) {
      if (entry.id == 204) lines.push_back(Decode(entry.bodyHex));
    }
    return lines;
  }

  // Takes every queued message out of the queue.
  static std::vector<QueuedLine> TakeQueued() {
    std::vector<QueuedLine> queued;
    while (const IntrusivePtr<MSGData> message = Queue().Pop())
      queued.push_back({message->sender, message->key, message->text});
    return queued;
  }

  // A notice for the selected channel.
  static QueuedLine Notice(const std::u16string& text) { return {"", "$sc", text}; }

  std::unique_ptr<testpeer::SignInScenario> scenario;

 private:
  // A 204 body: a narrow key (16-bit length, bytes) and a wide text (16-bit length, UTF-16LE).
  static SaidLine Decode(const std::string& hex) {
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 3)
      bytes.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    SaidLine line;
    size_t at = 0;
    const auto u16 = [&] {
      const uint16_t value =
          at + 1 < bytes.size() ? static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8) : 0;
      at += 2;
      return value;
    };
    for (uint16_t n = u16(); n > 0 && at < bytes.size(); --n)
      line.key.push_back(static_cast<char>(bytes[at++]));
    for (uint16_t n = u16(); n > 0 && at < bytes.size(); --n)
      line.text.push_back(static_cast<char16_t>(u16()));
    return line;
  }
};

}  // namespace qlx::test
