#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/net/DataGram.h"
#include "client/net/GameClient.h"
#include "client/net/TimeSynchronizer.h"
#include "client/net/chat/MSGData.h"
#include "client/net/chat/MessageList.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/text/TextConversion.h"
#include "engine/gui/screen/GUIManager.h"
#include "game/model/Player.h"
#include "tests/client/net/FakeBattle.h"
#include "tests/client/net/FakeScreens.h"
#include "tests/engine/gui/TestScreen.h"
#include "tests/support/FakeClock.h"
#include "tests/support/MemoryFileOf.h"
#include "tests/support/RecordingLogTarget.h"

namespace qlx::test {

// The game client of player 900 "Owner1" in clan 5, on a clock fixed at kLocalNow with the server one hour
// ahead; fake screens and battle; screens opened by name on the GUI stack.
class EconomyFixture : public testing::Test {
 protected:
  static constexpr int64_t kLocalNow = 133000000000000000;
  static constexpr int64_t kServerAhead = 36000000000;  // one hour
  static constexpr int64_t kOwnId = 900;
  static constexpr uint8_t kSentinel = 0xEE;

  void SetUp() override {
    clock = InstallFakeClock();
    clock->SetFileTime(static_cast<uint64_t>(kLocalNow), 0);
    screens = FakeScreens::Install(false);
    battle = FakeBattle::Install();
    player = MakeIntrusive<Player>(0, "Owner1");
    player->id = kOwnId;
    player->clanId = 5;
    Client().SetPlayer(player);
    Client().SetTimeSynchronizer(MakeIntrusive<TimeSynchronizer>(kLocalNow + kServerAhead, kLocalNow));
  }

  void TearDown() override {
    MessageList::Instance().Clear();
    if (GUIManager* gui = GUIManager::Peek()) gui->PopAllScreens();
    if (Core* core = Core::Peek()) core->GetTaskManager().Run();
  }

  static GameClient& Client() { return GameClient::Instance(); }

  // A message of the id carrying the bytes (no body for none given).
  static IntrusivePtr<DataGram> Message(int16_t id, const std::vector<uint8_t>& bytes) {
    return MakeIntrusive<DataGram>(id, FileOf(bytes));
  }
  static IntrusivePtr<DataGram> WithoutBody(int16_t id) { return MakeIntrusive<DataGram>(id); }
  // The bytes followed by the sentinel.
  static std::vector<uint8_t> Leftover(std::vector<uint8_t> bytes) {
    bytes.push_back(kSentinel);
    return bytes;
  }

  // Pushes an empty screen of the name on top.
  static IntrusivePtr<TestScreen> Open(const std::string& name) {
    auto screen = MakeIntrusive<TestScreen>();
    screen->SetName(name);
    GUIManager::Instance().PushScreen(screen, 0, true);
    return screen;
  }

  // The lines posted to the chat, as "<channel> <text>", oldest first; the queue is emptied.
  static std::vector<std::string> Posted() {
    std::vector<std::string> lines;
    for (const IntrusivePtr<MSGData>& message : MessageList::Instance().GetMessages())
      lines.push_back(message->key + " " + WideToUtf8(message->text));
    MessageList::Instance().Clear();
    return lines;
  }

  std::shared_ptr<FakeClock> clock;
  std::shared_ptr<FakeScreens> screens;
  std::shared_ptr<FakeBattle> battle;
  std::shared_ptr<RecordingLogTarget> log = AttachRecordingLog();
  IntrusivePtr<Player> player;
};

}  // namespace qlx::test
