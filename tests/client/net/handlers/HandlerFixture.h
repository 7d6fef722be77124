#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/net/CommandHandlers.h"
#include "client/net/DataGram.h"
#include "client/net/GameClient.h"
#include "client/net/chat/MSGData.h"
#include "client/net/chat/MessageList.h"
#include "engine/core/files/ByteStream.h"
#include "engine/core/files/MemoryFile.h"
#include "engine/core/text/TextConversion.h"
#include "game/model/PrototypeRepository.h"
#include "tests/client/net/RequestFixture.h"
#include "tests/game/model/SampleLanguage.h"
#include "tests/support/RecordingSoundPlayer.h"
#include "tools/testpeer/FrameBuilder.h"
#include "tools/testpeer/WireWriter.h"

namespace qlx::test {

using testpeer::Bytes;
using testpeer::WireWriter;
using Calls = std::vector<std::string>;

// A message as the dispatcher gets it from the wire: the body positioned after the id; no body for an
// empty one.
inline IntrusivePtr<DataGram> MessageOf(int16_t id, const Bytes& body) {
  auto payload = MakeIntrusive<MemoryFile>();
  *payload << id;
  if (!body.empty()) payload->Write(body.data(), static_cast<int32_t>(body.size()));
  return DataGram::FromNetDatagram(payload);
}

// The client signed in as "Alpha1" (RequestFixture), the sample language and item prototypes, a sound
// recorder, and the peer's game connection to push commands on.
class HandlerFixture : public RequestFixture {
 protected:
  void SetUp() override {
    RequestFixture::SetUp();
    UseSampleLanguage();
    PrototypeRepository::Instance().LoadStuff("data/prototype/-stuff");
    sounds_ = std::make_unique<RecordingSoundPlayer>();
    SignIn();
    for (const testpeer::JournalEntry& entry : Peer().Journal()) {
      if (entry.listener == "game") connection_ = entry.connection;
    }
    ASSERT_NE(connection_, 0);
    MessageList::Instance().Clear();
    sounds_->played.clear();
    screens_->calls.clear();
    battle_->calls.clear();
    log_->lines.clear();
  }

  void TearDown() override {
    MessageList::Instance().Clear();
    RequestFixture::TearDown();
  }

  static GameClient& Client() { return GameClient::Instance(); }

  // The peer pushes the command; answers once the client has dispatched it.
  void Push(int16_t id, const Bytes& body) {
    const std::string event = " <-- event: " + std::to_string(id) + ",";
    const size_t before = log_->CountLinesWith(event);
    ASSERT_TRUE(Peer().Push(connection_, static_cast<uint16_t>(id), body));
    ASSERT_TRUE(PumpTasksUntil([&] { return log_->CountLinesWith(event) > before; })) << id;
  }

  // Runs the registered handler of the id on the body as the dispatcher would; its answer.
  static bool Handle(int16_t id, const Bytes& body) {
    const CommandHandler handler = CommandHandlers::Instance().Find(id);
    EXPECT_NE(handler, nullptr) << id;
    return handler != nullptr && handler(MessageOf(id, body));
  }

  // The queued chat messages as "<sender>/<key>: <text>".
  static std::vector<std::string> Queued() {
    std::vector<std::string> lines;
    for (const IntrusivePtr<MSGData>& message : MessageList::Instance().GetMessages())
      lines.push_back(message->sender + "/" + message->key + ": " + WideToUtf8(message->text));
    return lines;
  }

  // Whether the log holds a line that starts with the text.
  bool Logged(const std::string& text) const { return log_->HasLineWith(text); }

  std::unique_ptr<RecordingSoundPlayer> sounds_;
  int32_t connection_ = 0;
};

// Every prefix of the body shorter than it.
inline std::vector<Bytes> CutsOf(const Bytes& body) {
  std::vector<Bytes> cuts;
  for (size_t n = 0; n < body.size(); ++n)
    cuts.emplace_back(body.begin(), body.begin() + static_cast<std::ptrdiff_t>(n));
  return cuts;
}

}  // namespace qlx::test
