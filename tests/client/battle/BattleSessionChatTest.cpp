/*
 * Shows that the session's frame update moves queued chat messages into their channels, one
 * message per update, and only while a battle screen exists. The fixture joins a real chat panel
 * and a bare game screen, and Holder finds out where a message went.
 */
#include <gtest/gtest.h>

#include <string>

#include "client/battle/BattleSession.h"
#include "client/battle/GameScreen.h"
#include "tests/client/net/chat/ChatFixture.h"

namespace qlx::test::battle_session_chat_test {
namespace {

// The battle's frame over the real chat panel of the sample layout.
class BattleSessionChatTest : public ChatFixture {
 protected:
  void SetUp() override {
    ChatFixture::SetUp();
    AttachPanel();
    Chat().CreateChannel("", true, false);
    // Update leaves the chat queue alone without a game screen, so an empty one is put in place
    // here.
    BattleSession::Instance().gameScreen = MakeIntrusive<GameScreen>();
  }
  void TearDown() override {
    BattleSession::Instance().Reset();
    ChatFixture::TearDown();
  }

  // The name of the channel that holds the message, "" when none does.
  static std::string Holder(const IntrusivePtr<MSGData>& message) {
    for (const auto& channel : Chat().GetChannels()) {
      // Messages are compared by pointer, so two with equal text are still told apart.
      for (const auto& held : channel->messages) {
        if (held == message) return channel->name;
      }
    }
    return "";
  }
};

using BattleSessionChat = BattleSessionChatTest;

TEST_F(BattleSessionChat, EachFrameFilesOneQueuedMessageIntoItsChannel) {
  const IntrusivePtr<MSGData> first = Message("Other1", "", u"one");
  const IntrusivePtr<MSGData> second = Message("Other1", "", u"two");
  Queue().Push(first);
  Queue().Push(second);
  BattleSession::Instance().Update();
  EXPECT_EQ(Holder(first), "$12");
  EXPECT_EQ(Holder(second), "");
  // The second message must still be waiting: one update takes the oldest and leaves the rest for
  // later frames.
  EXPECT_EQ(Queue().Size(), 1u);
  BattleSession::Instance().Update();
  EXPECT_EQ(Holder(second), "$12");
}

TEST_F(BattleSessionChat, NoBattleScreenLeavesTheQueue) {
  BattleSession::Instance().gameScreen = nullptr;
  Queue().Push(Message("Other1", "", u"one"));
  BattleSession::Instance().Update();
  EXPECT_EQ(Queue().Size(), 1u);
}

}  // namespace
}  // namespace qlx::test::battle_session_chat_test
