#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "client/lobby/ApproveScreen.h"
#include "client/lobby/PlayerRequestQueue.h"
#include "client/net/DataGram.h"
#include "client/net/OutgoingObserver.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/gui/screen/GUIManager.h"
#include "game/model/PlayerRequest.h"
#include "tests/client/net/chat/ChatFixture.h"
#include "tests/support/TokenLocalizer.h"

namespace qlx::test {

// Records the body of every request 211 the game client sends, as hex bytes.
class RequestAnswerRecorder : public OutgoingObserver {
 public:
  void OnSend(Server, const DataGram& message) override {
    if (message.id != 211) return;
    std::string hex;
    const int32_t size = message.BodySize();
    for (int32_t i = 0; i < size; ++i) {
      char byte[4];
      std::snprintf(byte, sizeof(byte), i == 0 ? "%02X" : " %02X", message.body->GetData()[i]);
      hex += byte;
    }
    answers.push_back(hex);
  }
  std::vector<std::string> answers;
};

// The approval queue and dialog over the chat fixture's player: the sent answers recorded, the request
// texts of a token localizer, the clan 45 "Wolves" known, the system timer past the trade hold of the start.
class ApproveFixture : public ChatFixture {
 protected:
  void SetUp() override {
    ChatFixture::SetUp();
    TextLocalizerRegistry::Set(std::make_shared<TokenLocalizer>(std::map<std::u16string, std::u16string>{
        {u"msg.friendlist_invite", u"friend %s"},
        {u"msg.clan_invite", u"clan %s %s"},
        {u"msg.trade_invite", u"trade %s"},
        {u"msg.clanleader_change", u"leader %s %s"},
        {u"msg.givemoney_request", u"money %s"},
        {u"msg.givemoney_request_big", u"really %s"},
        {u"diplomacy.request_alliance", u"alliance %s"},
        {u"diplomacy.request_peace", u"peace %s"},
        {u"yes", u"Yes"},
        {u"no", u"No"},
        {u"cancel", u"Cancel"},
    }));
    KnowAreaAndClan();
    PlayerRequestQueue::ResetForTest();
    recorder = std::make_shared<RequestAnswerRecorder>();
    OutgoingObserver::Set(recorder);
    AdvanceTime(20000);
  }
  void TearDown() override {
    OutgoingObserver::Set(nullptr);
    ChatFixture::TearDown();
  }

  static PlayerRequestQueue& Queue() { return PlayerRequestQueue::Instance(); }

  // A request received now.
  static IntrusivePtr<PlayerRequest> Request(int32_t id, uint32_t kind, const std::string& nick = "Bravo2",
                                             int32_t lifetime = 60000, int16_t clan = 0) {
    auto request = MakeIntrusive<PlayerRequest>(0, 0, 0, kind);
    request->id = id;
    request->senderNick = nick;
    request->lifetime = lifetime;
    request->argument = clan;
    return request;
  }
  // Queues a request received now.
  static IntrusivePtr<PlayerRequest> Queued(int32_t id, uint32_t kind, const std::string& nick = "Bravo2",
                                            int32_t lifetime = 60000, int16_t clan = 0) {
    IntrusivePtr<PlayerRequest> request = Request(id, kind, nick, lifetime, clan);
    EXPECT_TRUE(Queue().Add(request));
    return request;
  }
  // The ids of the listed requests in order.
  static std::vector<int32_t> ListedIds() {
    std::vector<int32_t> ids;
    for (const auto& request : Queue().GetRequests()) ids.push_back(request->id);
    return ids;
  }

  static IntrusivePtr<ApproveScreen> OpenDialog() {
    return IntrusivePtr<ApproveScreen>(
        dynamic_cast<ApproveScreen*>(GUIManager::Instance().FindScreen(ApproveScreen::kName).get()));
  }
  // Frames until no dialog is on the stack (at most frames of them); answers whether it left.
  bool RunUntilDialogGone(int32_t frames = 200) {
    for (int32_t i = 0; i < frames && OpenDialog(); ++i) script->Idle();
    return !OpenDialog();
  }

  std::shared_ptr<RequestAnswerRecorder> recorder;
};

}  // namespace qlx::test
