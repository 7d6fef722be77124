#include "client/net/chat/QueueIncomingChat.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "client/net/chat/MessageList.h"
#include "engine/core/tasks/FileTime.h"

namespace qlx::test::queue_incoming_chat_test {
namespace {

TEST(QueueIncomingChat, AnotherPlayersLineIsQueuedWithItsLinksAsSent) {
  const auto before = static_cast<int64_t>(GetFileTimeNow(true));
  const std::u16string text = u"see #{:nick|Bob} at #{:www|http://example.org/a|b} #{!0xFFFF0000}now";
  QueueIncomingChat("Other1", "$c", text);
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

}  // namespace
}  // namespace qlx::test::queue_incoming_chat_test
