/*
 * Follows a chat line from the pre-game screen's input box to the loopback peer. The fixture
 * prepares an area, a header and two occupied slots, and Room pushes a real screen over them. A
 * test looks up the box and the tabs by name, moves the clock past the flood limit, types and
 * clicks the say button. What was said since a mark is then compared with the expected channel and
 * text, together with what the box and the input history hold afterwards.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "client/lobby/PreGameScreen.h"
#include "client/net/chat/ChatChannelKeys.h"
#include "client/net/chat/MessageManager.h"
#include "client/net/chat/MsgChannelData.h"
#include "engine/core/window/KeyCodes.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/input/InputHistory.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/widget/GUIEditBox.h"
#include "engine/gui/widget/GUITab.h"
#include "engine/gui/widget/GUITabItem.h"
#include "game/model/LocationArea.h"
#include "game/model/PlayerTag.h"
#include "tests/client/net/chat/ChatSendFixture.h"

namespace qlx::test::pre_game_screen_say_test {
namespace {

// The room of game 77 hosted by the signed-in "Owner1" (slot 0), "Bravo2" in slot 5, over the chat of the
// loopback peer.
class PreGameScreenSayFixture : public ChatSendFixture {
 protected:
  // The base comes first, as the rest works on the client it provides. The area has settings for
  // game type 1, the type the header names.
  void SetUp() override {
    ChatSendFixture::SetUp();
    area_ = MakeIntrusive<LocationArea>();
    area_->id = 12;
    area_->maxPlayersInGame = 10;
    area_->maxTeamsInGame = 5;
    area_->settings.emplace_back();
    area_->settings.back().gameType = 1;
    Client().SetCurrentArea(area_);
    header_.id = 77;
    // The title names the creator, so using the signed-in nick makes this player the host.
    header_.title = kOwnNick;
    header_.gameType = 1;
    header_.teamCount = 2;
    header_.turnTime = 60;
    Take(0, kOwnNick);
    Take(5, "Bravo2");
  }
  // Undone in reverse: the screen goes while its area and the chat are still there, then the area,
  // then the base.
  void TearDown() override {
    GUIManager::Instance().PopAllScreens();
    Client().SetCurrentArea(nullptr);
    ChatSendFixture::TearDown();
  }

  // The ready mark and the marker keep their defaults, as no test here looks at them.
  void Take(int32_t slot, const std::string& nick) {
    auto tag = MakeIntrusive<PlayerTag>();
    tag->nick = nick;
    tag->level = 5;
    slots_.states[static_cast<size_t>(slot)] = 1;
    slots_.tags[static_cast<size_t>(slot)] = tag;
  }

  // Runs one idle frame before handing the room back, so a test starts on a screen that has
  // already been through a frame.
  IntrusivePtr<PreGameScreen> Room() {
    auto room = MakeIntrusive<PreGameScreen>(header_, slots_);
    GUIManager::Instance().PushScreen(room, 0, true);
    script->Idle();
    return room;
  }

  // Selects the strip's tab of the channel with that key, as a click on it does.
  static void SelectTab(const IntrusivePtr<GUITab>& strip, std::string_view key) {
    // A failed ASSERT_TRUE or FAIL leaves this helper alone; the calling test carries on with the
    // tab selected before.
    const IntrusivePtr<MsgChannelData> channel = Chat().FindChannel(key);
    ASSERT_TRUE(channel) << key;
    for (int32_t i = 0; i < strip->GetItemCount(); ++i) {
      // Tabs are matched by the channel's serial number, so the tests do not depend on their order
      // in the strip.
      if (strip->GetItem(i)->GetId() == channel->serial) {
        strip->Select(i);
        return;
      }
    }
    FAIL() << "no tab for " << key;
  }

  IntrusivePtr<LocationArea> area_;
  GameParamsHeader header_;
  PreGamePlayerSlots slots_;
};

using PreGameScreenSay = PreGameScreenSayFixture;

TEST_F(PreGameScreenSay, TheSelectedTabGivesTheKeyAndTheSentLineIsRecalledByUp) {
  const IntrusivePtr<PreGameScreen> room = Room();
  const auto box = DynamicPointerCast<GUIEditBox>(room->GetBaseObject("inputbox"));
  const auto strip = DynamicPointerCast<GUITab>(room->GetBaseObject("chattab"));
  ASSERT_TRUE(box && strip);
  struct Case {
    std::string_view tab;
    std::u16string typed;
    SaidLine said;
  };
  // The first two rows take the channel from the selected tab. In the third the team tab is
  // selected, yet "/ba" sends to $bc, and the prefix is cut from the text that goes out.
  const Case cases[] = {
      {ChatChannelKeys[kChatBattleTeam], u"hold the door", {"$bt", u"hold the door"}},
      {ChatChannelKeys[kChatBattleAll], u"good luck", {"$bc", u"good luck"}},
      // A prefix names its channel whatever tab is selected.
      {ChatChannelKeys[kChatBattleTeam], u"/ba to everyone", {"$bc", u"to everyone"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.typed));
    AdvanceTime(1000);  // past the flood limit
    SelectTab(strip, c.tab);
    // Taken just before typing, so the comparison below sees this case's line and none from
    // earlier rounds.
    const size_t mark = Mark();
    box->SetText(c.typed);
    room->GetComponent("saybutton")->FireClick(true);
    EXPECT_EQ(box->GetText(false, true), u"");
    EXPECT_EQ(SaidSince(mark), std::vector<SaidLine>{c.said});
    // Must be an assertion that stops the test, because back() on an empty list is undefined. The
    // history keeps the line as typed, prefix included, unlike the text sent.
    ASSERT_FALSE(InputHistory::Instance().GetLines().empty());
    EXPECT_EQ(InputHistory::Instance().GetLines().back(), c.typed);
  }
  // Up in the emptied box brings back the last line as it was typed.
  box->SetFocus(true);
  // The pointer is far outside the window, so the frame carries the key press and touches no
  // control.
  script->Run(Frame(-1000, -1000).Press({kKeyUp}));
  EXPECT_EQ(box->GetText(false, true), u"/ba to everyone");
}

TEST_F(PreGameScreenSay, ARefusedLineStaysInTheBoxAndOutOfTheHistory) {
  const IntrusivePtr<PreGameScreen> room = Room();
  const auto box = DynamicPointerCast<GUIEditBox>(room->GetBaseObject("inputbox"));
  ASSERT_TRUE(box);
  AdvanceTime(1000);
  // The clock was moved on first, so the flood limit cannot be what holds this line back.
  const size_t mark = Mark();
  box->SetText(u"a gadget");  // abuse
  room->GetComponent("saybutton")->FireClick(true);
  EXPECT_EQ(box->GetText(false, true), u"a gadget");
  // Looks at the whole history rather than at a mark, so the test relies on starting with an empty
  // one.
  EXPECT_TRUE(InputHistory::Instance().GetLines().empty());
  EXPECT_EQ(SaidSince(mark), std::vector<SaidLine>{});
}

}  // namespace
}  // namespace qlx::test::pre_game_screen_say_test
