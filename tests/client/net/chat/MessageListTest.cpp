/*
 * Checks which messages the chat queue accepts, in what order it gives them back, and which sounds
 * it plays. The fixture fills the ignore list and clears the ignore settings in the shared client
 * and configuration objects, then the tests push into the singleton queue and pop from it. Sender
 * and key together decide both the dropping and the sound. The queue is shared between tests, so
 * each test takes out every message that was accepted.
 */
#include "client/net/chat/MessageList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/net/GameClient.h"
#include "client/net/chat/MSGData.h"
#include "client/settings/UserConfig.h"
#include "game/model/PlayerTag.h"
#include "game/model/PlayerTagSortedBlock.h"
#include "tests/support/RecordingLogTarget.h"
#include "tests/support/RecordingSoundPlayer.h"

namespace qlx::test::message_list_test {
namespace {

using Sounds = std::vector<std::string>;

constexpr const char* kSystem = "/sound/message_system.ogg";
constexpr const char* kPrivate = "/sound/message_private.ogg";

// The queue with "Pest1" on the ignore list, the ignore settings all off and the sounds recorded.
class MessageListTest : public testing::Test {
 protected:
  void SetUp() override {
    log = AttachRecordingLog();
    auto ignored = MakeIntrusive<PlayerTagSortedBlock>();
    auto tag = MakeIntrusive<PlayerTag>();
    tag->nick = "Pest1";
    ignored->Insert(tag);
    GameClient::Instance().SetPlayerList(GameClient::kIgnoreList, ignored);
    SetIgnore(false, false, false);
  }

  // The indexes do not follow the parameter order: slot 1 holds the private setting and slot 2 the
  // team setting.
  static void SetIgnore(bool common, bool team, bool privately) {
    auto& flags = UserConfig::Instance().GetSettings().ignoreFlags;
    flags[0] = common;
    flags[1] = privately;
    flags[2] = team;
  }
  // Inside this class MessageList still means the queue, because the alias that gives the fixture
  // the same name is declared only after it.
  static MessageList& Queue() { return MessageList::Instance(); }
  // The text is never empty here, so Push cannot refuse such a message for lack of text.
  static IntrusivePtr<MSGData> Message(const std::string& sender, const std::string& key) {
    return MakeIntrusive<MSGData>(sender, key, u"text", 0);
  }

  std::shared_ptr<RecordingLogTarget> log;
  RecordingSoundPlayer sounds;
};

using MessageList = MessageListTest;

TEST_F(MessageList, OnlyMessagesWithTextAreQueuedAndTheyLeaveInOrder) {
  EXPECT_FALSE(Queue().HasMessages());
  // Popping an empty queue is allowed and gives a null pointer.
  EXPECT_FALSE(Queue().Pop());
  Queue().Push(nullptr);
  Queue().Push(MakeIntrusive<MSGData>("Other1", "", u"", 0));
  EXPECT_FALSE(Queue().HasMessages());
  const auto first = Message("Other1", "");
  const auto second = Message("", "$sd");
  Queue().Push(first);
  Queue().Push(second);
  EXPECT_TRUE(Queue().HasMessages());
  EXPECT_EQ(Queue().Pop(), first);
  EXPECT_EQ(Queue().Pop(), second);
  EXPECT_FALSE(Queue().HasMessages());
}

TEST_F(MessageList, AnIgnoredSendersMessageIsDroppedWhereTheSettingsSaySo) {
  struct Case {
    const char* sender;
    const char* key;
    bool common, team, privately;
    bool dropped;
  };
  // For the ignored sender the common setting covers the location, "$bc" and "$c", the team
  // setting "$bt", and the private setting a nick as key. "$t", "$m" and "$sd" get through with
  // all three on. So "$bt" is dropped with only team set, but kept with common and private set.
  // The "PEST1" row shows that the sender's case does not matter.
  const Case cases[] = {
      {"Pest1", "", true, false, false, true},       {"Pest1", "", false, true, true, false},
      {"PEST1", "$bc", true, false, false, true},    {"Pest1", "$c", true, false, false, true},
      {"Pest1", "$bt", false, true, false, true},    {"Pest1", "$bt", true, false, true, false},
      {"Pest1", "Owner1", false, false, true, true}, {"Pest1", "Owner1", true, true, false, false},
      {"Pest1", "$t", true, true, true, false},      {"Pest1", "$m", true, true, true, false},
      {"Pest1", "$sd", true, true, true, false},     {"Other1", "", true, true, true, false},
      {"Other1", "Owner1", true, true, true, false}, {"", "", true, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.sender) + " to " + c.key);
    SetIgnore(c.common, c.team, c.privately);
    const auto message = Message(c.sender, c.key);
    Queue().Push(message);
    EXPECT_EQ(Queue().Pop(), c.dropped ? nullptr : message);
    EXPECT_FALSE(Queue().HasMessages());
  }
}

TEST_F(MessageList, SystemPrivateAndTeamMessagesPlayTheirSounds) {
  struct Case {
    const char* sender;
    const char* key;
    bool sound;
    Sounds played;
  };
  // An empty sender gives the system sound even when the key is a nick. A named sender gives the
  // private sound for a nick or for the team key in any case, and none for the other keys. With
  // the message's sound flag off, nothing plays.
  const Case cases[] = {
      {"", "", true, {kSystem}},
      {"", "Owner1", true, {kSystem}},
      {"Other1", "Owner1", true, {kPrivate}},
      {"Other1", "$BT", true, {kPrivate}},
      {"Other1", "", true, {}},
      {"Other1", "$bc", true, {}},
      {"Other1", "$c", true, {}},
      {"", "", false, {}},
      {"Other1", "Owner1", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.sender) + " to " + c.key);
    // The recorder adds up over the rows, so it must be emptied before each one.
    sounds.played.clear();
    const auto message = Message(c.sender, c.key);
    message->sound = c.sound;
    Queue().Push(message);
    EXPECT_EQ(Queue().Pop(), message);
    EXPECT_EQ(sounds.played, c.played);
  }
  // A dropped message plays nothing.
  SetIgnore(true, true, true);
  sounds.played.clear();
  Queue().Push(Message("Pest1", "Owner1"));
  EXPECT_FALSE(Queue().Pop());
  EXPECT_EQ(sounds.played, Sounds{});
}

}  // namespace
}  // namespace qlx::test::message_list_test
