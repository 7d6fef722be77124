/*
 * Checks the way of an incoming chat line from the network side into the shared message list and
 * on into the channels. QueueIncomingChat either appends a message stamped with the current time
 * or drops the line; ProcessQueue later takes queued lines and files them, opening a conversation
 * where needed. The plain tests look at the list alone, the fixture tests at the channels and tabs
 * as well.
 */
#include "client/net/chat/QueueIncomingChat.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "client/net/chat/MessageList.h"
#include "client/net/chat/MessageManager.h"
#include "engine/core/tasks/FileTime.h"
#include "tests/client/net/chat/ChatFixture.h"
#include "tests/support/RecordingLogTarget.h"

namespace qlx::test::queue_incoming_chat_test {
namespace {

TEST(QueueIncomingChat, AnotherPlayersLineIsQueuedWithItsLinksAsSent) {
  // Taken before the call, so that together with the second reading below it brackets the stamp
  // without a fake clock.
  const auto before = static_cast<int64_t>(GetFileTimeNow(true));
  const std::u16string text = u"see #{:nick|Bob} at #{:www|http://example.org/a|b} #{!0xFFFF0000}now";
  QueueIncomingChat("Other1", "$c", text);
  // An assertion that stops the test, since front() on an empty list would be undefined.
  ASSERT_EQ(MessageList::Instance().Size(), 1u);
  const auto message = MessageList::Instance().GetMessages().front();
  EXPECT_EQ(message->sender, "Other1");
  EXPECT_EQ(message->key, "$c");
  EXPECT_EQ(message->text, text);
  EXPECT_TRUE(message->sound);
  EXPECT_GE(message->time, before);
  EXPECT_LE(message->time, static_cast<int64_t>(GetFileTimeNow(true)));
}

TEST(QueueIncomingChat, AnEmptyLineIsNotQueued) {
  QueueIncomingChat("Other1", "", u"");
  EXPECT_FALSE(MessageList::Instance().HasMessages());
}

// Incoming lines filed into the sample chat panel.
class QueueIncomingChatFilingTest : public ChatFixture {};

using QueueIncomingChatFiling = QueueIncomingChatFilingTest;

// The check sits before the queue: a refused line leaves one log entry and never reaches
// ProcessQueue, which then has nothing to file and returns null. Either side can cause the
// refusal, such as a link as sender or a link as key.
TEST_F(QueueIncomingChatFiling, APrivateLineFromOrToANonNickMakesNoChannelAndNoTab) {
  AttachPanel();
  const size_t tabsBefore = static_cast<size_t>(tabs->GetItemCount());
  const std::vector<std::string> channelsBefore = ChannelNames();
  const struct {
    std::string sender;
    std::string key;
  } cases[] = {
      {"#{:www|https://x}", kOwnNick}, {"Other1", "#{:www|https://x}"}, {"", "$hierarchy.x"},
      {"Other1\xC5\x81", kOwnNick},    {"abcdefghijklmno", kOwnNick},  // 15 characters
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sender + " to " + c.key);
    // A new recording for each row keeps the count of one from including earlier rows.
    auto log = AttachRecordingLog();
    QueueIncomingChat(c.sender, c.key, u"click me");
    EXPECT_FALSE(Queue().HasMessages());
    EXPECT_EQ(Chat().ProcessQueue(), nullptr);
    EXPECT_EQ(ChannelNames(), channelsBefore);
    EXPECT_EQ(static_cast<size_t>(tabs->GetItemCount()), tabsBefore);
    EXPECT_EQ(log->CountLines("QueueIncomingChat: a private line whose sender or key is no nick is dropped"),
              1u);
  }
}

TEST_F(QueueIncomingChatFiling, APrivateLineBetweenNicksOpensItsConversation) {
  AttachPanel();
  std::vector<std::string> channels = ChannelNames();
  QueueIncomingChat("Other1", kOwnNick, u"hi");
  QueueIncomingChat("", "Other2", u"a notice");  // a notice to a conversation has no sender
  // Two lines were queued, and each call has to file one of them.
  ASSERT_TRUE(Chat().ProcessQueue());
  ASSERT_TRUE(Chat().ProcessQueue());
  // A line sent to the own nick is filed under its sender, while the notice without a sender is
  // filed under its key. The new channels follow the existing ones in order of arrival.
  channels.insert(channels.end(), {"Other1", "Other2"});
  EXPECT_EQ(ChannelNames(), channels);
}

}  // namespace
}  // namespace qlx::test::queue_incoming_chat_test
