/*
 * Runs a pre-game room and the battle after it against one session, to show that both work on the
 * same game record and the same chat channels. The first case writes a header through the
 * registered battle port and reads it back from the port and from the session. The second opens
 * and closes a room, puts in the record of the started game, opens the battle screen and looks at
 * the channels, the tabs and the selected channel. The message manager and the session are shared
 * by the cases, so the fixture clears them after each one.
 */
#include "client/battle/BattleSessionPort.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/battle/BattleSession.h"
#include "client/battle/GameScreen.h"
#include "client/lobby/PreGameScreen.h"
#include "client/net/BattlePort.h"
#include "client/net/GameClient.h"
#include "client/net/chat/MessageManager.h"
#include "client/net/chat/MsgChannelData.h"
#include "engine/core/tasks/Core.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/widget/GUIEditBox.h"
#include "engine/gui/widget/GUITab.h"
#include "game/model/GameParams.h"
#include "game/model/GameParamsHeader.h"
#include "game/model/PreGamePlayerSlots.h"
#include "tests/client/battle/GameScreenFixture.h"

namespace qlx::test::battle_session_port_test {
namespace {

constexpr int64_t kRoomGame = 4242;

class BattleSessionPortTest : public GameScreenFixture {
 protected:
  // Channels or a game id left behind would reach the next case. The base teardown comes last,
  // after the message manager has been handed null panel pointers.
  void TearDown() override {
    GameClient::Instance().GetMessageManager().AttachPanel(nullptr, nullptr, nullptr);
    GameClient::Instance().GetMessageManager().ClearChannels();
    Session().gameParams = GameParams();
    GameScreenFixture::TearDown();
  }

  static GameParamsHeader RoomHeader() {
    GameParamsHeader header;
    header.id = kRoomGame;
    header.title = "Alpha1";
    header.gameType = 1;
    header.teamCount = 2;
    return header;
  }

  static std::vector<std::string> ChannelNames() {
    std::vector<std::string> names;
    for (const auto& channel : GameClient::Instance().GetMessageManager().GetChannels())
      names.push_back(channel->name);
    return names;
  }
};

using BattleSessionPort = BattleSessionPortTest;

TEST_F(BattleSessionPort, TheRoomsHeaderIsTheSessionsGame) {
  BattlePort& port = BattlePortRegistry::Get();
  port.SetGameHeader(RoomHeader());
  EXPECT_EQ(port.GetGameId(), kRoomGame);
  EXPECT_EQ(port.GetGameHeader().title, "Alpha1");
  EXPECT_EQ(Session().gameParams.teamCount, 2);
}

// The room makes the battle's channels; the battle that follows finds them instead of adding a second pair,
// and shows its common one.
TEST_F(BattleSessionPort, TheBattleAfterARoomShowsEachChatTabOnce) {
  {
    PreGamePlayerSlots slots;
    auto room = MakeIntrusive<PreGameScreen>(RoomHeader(), slots);
    GUIManager::Instance().PushScreen(room, 0, true);
    GUIManager::Instance().PopScreen(room);
    room = nullptr;
    // Work the closed room has queued runs here, before the battle opens.
    Core::Instance().GetTaskManager().Run();
  }
  // The battle start replaces the whole game record with the server's, of the same game.
  GameParams started;
  started.id = kRoomGame;
  started.gameType = 1;
  Session().gameParams = started;
  GameScreen& screen = Open();
  // The names end in the game's id, here 4242. Two entries show that the pair was reused, where a
  // second pair would make four.
  EXPECT_EQ(ChannelNames(), (std::vector<std::string>{"$bt$4242", "$bc$4242"}));
  const auto tabs = DynamicPointerCast<GUITab>(screen.GetBaseObject("chattab"));
  ASSERT_TRUE(tabs);
  EXPECT_EQ(tabs->GetItemCount(), 2);
  // The room showed the lobby's tab; the battle shows its own common channel.
  const auto shown = GameClient::Instance().GetMessageManager().GetSelectedChannel();
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->name, "$bc$4242");
}

}  // namespace
}  // namespace qlx::test::battle_session_port_test
