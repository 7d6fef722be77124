#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/net/GameClient.h"
#include "client/net/chat/MSGData.h"
#include "client/net/chat/MessageList.h"
#include "client/net/chat/MessageManager.h"
#include "client/net/chat/MsgChannelData.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/widget/GUIEditBox.h"
#include "engine/gui/widget/GUITab.h"
#include "engine/gui/widget/GUITabItem.h"
#include "game/model/ClanTag.h"
#include "game/model/ClanTagBlock.h"
#include "game/model/LocationArea.h"
#include "game/model/Player.h"
#include "tests/client/net/FakeBattle.h"
#include "tests/client/net/FakeScreens.h"
#include "tests/engine/gui/PopupFixture.h"
#include "tests/game/model/SampleLanguage.h"
#include "tests/support/RecordingSoundPlayer.h"

namespace qlx::test {

// The game client's chat over the real widgets of the sample chat panel: the sample language, the block
// font, fake screens and battle, recorded sounds, and an own player "Owner1" in location 12 and clan 45 at
// level 5. Channel serials start at 1 in every test.
class ChatFixture : public PopupFixture {
 protected:
  static constexpr const char* kPanel = "/-gui/test/chatpanel.xml";
  static constexpr const char* kOwnNick = "Owner1";
  static constexpr int64_t kGameId = 777;

  void SetUp() override {
    PopupFixture::SetUp();
    UseSampleLanguage();
    MsgChannelData::ResetSerialForTest();
    screens = FakeScreens::Install(false);
    battle = FakeBattle::Install();
    battle->gameId = kGameId;
    played = std::make_unique<RecordingSoundPlayer>();
    player = MakeIntrusive<Player>(0, kOwnNick);
    player->area = 12;
    player->clanId = 45;
    player->level = 5;
    Client().SetPlayer(player);
    Chat().SetOwnNick(kOwnNick);
  }

  void TearDown() override {
    Chat().AttachPanel(nullptr, nullptr, nullptr);
    Chat().ClearChannels();
    MessageList::Instance().Clear();
    panel.reset();
    tabs.reset();
    chatLog.reset();
    input.reset();
    played.reset();
    PopupFixture::TearDown();
  }

  static GameClient& Client() { return GameClient::Instance(); }
  static MessageManager& Chat() { return GameClient::Instance().GetMessageManager(); }
  static MessageList& Queue() { return MessageList::Instance(); }

  // Pushes the sample panel's screen and attaches its widgets.
  void AttachPanel() {
    panel = Push(kPanel);
    tabs = DynamicPointerCast<GUITab>(panel->GetBaseObject("chattabs"));
    chatLog = DynamicPointerCast<GUIEditBox>(panel->GetBaseObject("chatlog"));
    input = DynamicPointerCast<GUIEditBox>(panel->GetBaseObject("chatinput"));
    ASSERT_TRUE(tabs && chatLog && input);
    Chat().AttachPanel(tabs, chatLog, input);
  }

  // The current location (title "Harbour") and the clan-name cache with clan 45.
  static void KnowAreaAndClan() {
    auto area = MakeIntrusive<LocationArea>();
    area->id = 12;
    area->title = u"Harbour";
    Client().SetCurrentArea(area);
    auto clans = MakeIntrusive<ClanTagBlock>();
    auto tag = MakeIntrusive<ClanTag>();
    tag->id = 45;
    tag->name = "Wolves";
    clans->Add(tag);
    Client().SetClanTags(clans);
  }

  static IntrusivePtr<MSGData> Message(const std::string& sender, const std::string& key,
                                       const std::u16string& text) {
    return MakeIntrusive<MSGData>(sender, key, text, 0);
  }

  // The strip's normal captions in tab order.
  std::vector<std::u16string> Captions() const {
    std::vector<std::u16string> captions;
    for (int32_t i = 0; i < tabs->GetItemCount(); ++i)
      captions.push_back(tabs->GetItem(i)->GetNormalCaption());
    return captions;
  }
  // The names of the channels in list order.
  static std::vector<std::string> ChannelNames() {
    std::vector<std::string> names;
    for (const auto& channel : Chat().GetChannels()) names.push_back(channel->name);
    return names;
  }
  // The log's text without markup, lines joined by "\r\n".
  std::u16string LogText() const { return chatLog->GetText(false, false); }
  // The selected tab's normal caption; empty without a selection.
  std::u16string SelectedCaption() const {
    const IntrusivePtr<GUITabItem> item = tabs->GetItem(tabs->GetSelectedIndex());
    return item ? item->GetNormalCaption() : std::u16string();
  }

  std::shared_ptr<FakeScreens> screens;
  std::shared_ptr<FakeBattle> battle;
  std::unique_ptr<RecordingSoundPlayer> played;
  IntrusivePtr<Player> player;
  IntrusivePtr<TestScreen> panel;
  IntrusivePtr<GUITab> tabs;
  IntrusivePtr<GUIEditBox> chatLog;
  IntrusivePtr<GUIEditBox> input;
};

}  // namespace qlx::test
