/*
 * Exercises the chat channels from both ends: messages filed into them, directly or through the
 * queue, and the tab strip, log and input that show them. The tests work on a shared manager and
 * client that the fixtures prepare. Where the display matters, a panel is attached first, then
 * channels get tabs and one is selected, because selection decides what the log shows and where
 * some messages go. A channel's name is built from its key and the player's current area, clan or
 * game, so changing the player changes which channel a key finds. The last tests check which lines
 * reach the peer.
 */
#include "client/net/chat/MessageManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/net/chat/SendSay.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/text/TextConversion.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/screen/PopupScreen.h"
#include "engine/gui/widget/GUIEditBoxChunk.h"
#include "engine/gui/widget/GUIEditBoxLine.h"
#include "tests/client/net/chat/ChatFixture.h"
#include "tests/client/net/chat/ChatSendFixture.h"

namespace qlx::test::message_manager_test {
namespace {

using Names = std::vector<std::string>;
using Texts = std::vector<std::u16string>;

constexpr int32_t kCtrl = 0x1D;
constexpr int32_t kShift = 0x2A;
constexpr int32_t kTab = 15;
constexpr int32_t kClick = 1;

// The expected names rest on the player that the fixture provides: own nick Owner1, area 12, clan
// 45 and game 777, seen in names such as "$12", "$c$45" and "$bc$777".
class MessageManagerTest : public ChatFixture {
 protected:
  // Channels with tabs for the keys, in order; none selected by the creation.
  static void Tabs(const std::vector<std::string>& keys) {
    for (const std::string& key : keys) Chat().CreateChannel(key, true, false);
  }
  // Goes by the unselected caption, which depends on what the client knows: the clan tab is
  // "$c$45" before the clan tags come and "#{clan45}" after. A caption that no tab has leaves the
  // selection as it was.
  void Select(const std::u16string& caption) {
    for (int32_t i = 0; i < tabs->GetItemCount(); ++i) {
      if (tabs->GetItem(i)->GetNormalCaption() == caption) tabs->Select(i);
    }
  }
  // The name of the channel that holds the message, "" when none does.
  static std::string Holder(const IntrusivePtr<MSGData>& message) {
    for (const auto& channel : Chat().GetChannels()) {
      for (const auto& held : channel->messages) {
        if (held == message) return channel->name;
      }
    }
    return "";
  }
  // One frame of input, then the chat panel's frame.
  void Frame(std::vector<int32_t> held) {
    // The qualified name is needed because this member function hides the free Frame of the test
    // support.
    script->Run(test::Frame(0, 300).Hold(std::move(held)));
    Chat().ProcessQueue();
  }
};

using MessageManager = MessageManagerTest;

TEST_F(MessageManager, ChannelNamesCarryTheLocationClanOrGame) {
  struct Case {
    const char* key;
    const char* name;
  };
  // The location's empty key becomes "$" and the area number. Clan keys get the clan number and
  // the two battle keys the game number, each after another "$". Other keys are names already. The
  // key's case is kept, so "$C" gives "$C$45".
  const Case cases[] = {
      {"", "$12"},  {"$c", "$c$45"}, {"$C", "$C$45"}, {"$bc", "$bc$777"}, {"$BT", "$BT$777"}, {"$t", "$t"},
      {"$m", "$m"}, {"$sc", "$sc"},  {"$sd", "$sd"},  {"Nick1", "Nick1"}, {"$x", "$x"},
  };
  for (const Case& c : cases) EXPECT_EQ(Chat().MakeChannelName(c.key), c.name) << c.key;
  // With no player the numbers fall back to 0 and the call still gives a usable name.
  Client().SetPlayer(nullptr);
  EXPECT_EQ(Chat().MakeChannelName(""), "$0");
  EXPECT_EQ(Chat().MakeChannelName("$c"), "$c$0");
}

TEST_F(MessageManager, CreatedChannelsTakeTheTableKeyTheNextSerialAndThePrivateFlag) {
  // "$sc" and "$sd" stand for the selected and the active channel, so no channel can be created
  // under them, in either case. The refused calls also use up no serial: the first channel below
  // still gets 1.
  EXPECT_FALSE(Chat().CreateChannel("$sc", false, false));
  EXPECT_FALSE(Chat().CreateChannel("$SD", true, true));
  Chat().CreateChannel("$BC", false, false);
  Chat().CreateChannel("Nick1", false, false);
  Chat().CreateChannel("", false, false);
  Chat().CreateChannel("$x", false, false);
  const auto& channels = Chat().GetChannels();
  ASSERT_EQ(channels.size(), 4u);
  EXPECT_EQ(ChannelNames(), (Names{"$BC$777", "Nick1", "$12", "$x"}));
  const Names keys = {channels[0]->key, channels[1]->key, channels[2]->key, channels[3]->key};
  // Name and key part ways here: "$BC" is stored with the table's key "$bc", while the name keeps
  // the case it was created with, "$BC$777".
  EXPECT_EQ(keys, (Names{"$bc", "Nick1", "", "$x"}));
  EXPECT_EQ(channels[0]->serial, 1);
  EXPECT_EQ(channels[3]->serial, 4);
  EXPECT_FALSE(channels[0]->isPrivate);
  // A nick makes a private channel, and so does an unknown key such as "$x"; the battle and
  // location channels are not private.
  EXPECT_TRUE(channels[1]->isPrivate);
  EXPECT_FALSE(channels[2]->isPrivate);
  EXPECT_TRUE(channels[3]->isPrivate);
  EXPECT_FALSE(channels[1]->hidden || channels[1]->active || channels[1]->unread);
}

TEST_F(MessageManager, FindingGoesByNameIgnoringCaseOrToTheActiveOrSelectedChannel) {
  const auto nick = Chat().CreateChannel("Nick1", false, false);
  const auto location = Chat().CreateChannel("", false, false);
  EXPECT_EQ(Chat().FindChannel("NICK1"), nick);
  EXPECT_EQ(Chat().FindChannel("nick1"), nick);
  EXPECT_FALSE(Chat().FindChannel("nick2"));
  EXPECT_EQ(Chat().FindChannel(""), location);
  // Without a strip nothing is selected.
  EXPECT_FALSE(Chat().FindChannel("$sc"));
  EXPECT_FALSE(Chat().FindChannel("$sd"));
  // Another location is another channel.
  player->area = 13;
  // The name is built anew at each call. With area 13 the empty key means "$13", which no channel
  // has, although "$12" still exists.
  EXPECT_FALSE(Chat().FindChannel(""));
  player->area = 12;

  AttachPanel();
  // Attaching leaves the strip empty, so the tabs of channels created earlier must be built before
  // one can be selected.
  Chat().RefreshTabs();
  Select(u"Nick1");
  EXPECT_EQ(Chat().FindChannel("$sc"), nick);
  EXPECT_EQ(Chat().FindChannel("$SD"), nick);
  // Until now both special keys led to the selected channel. With an active channel set they
  // differ: "$sd" follows the active one and "$sc" stays with the selected one.
  Chat().SetActiveChannel(location);
  EXPECT_EQ(Chat().FindChannel("$sd"), location);
  EXPECT_EQ(Chat().FindChannel("$sc"), nick);
  EXPECT_EQ(Chat().FindChannelBySerial(2), location);
  EXPECT_FALSE(Chat().FindChannelBySerial(3));
}

TEST_F(MessageManager, TabsStaySortedByKindAndPartnerWhateverTheOrderOfCreation) {
  KnowAreaAndClan();
  AttachPanel();
  const std::vector<std::string> forward = {"zed", "$c", "", "$m", "alpha", "$bt", "$t", "$bc", "Beta"};
  const std::vector<std::string> backward(forward.rbegin(), forward.rend());
  // This sequence is already in the expected order, so inserting at the end each time must work as
  // well as inserting in between.
  const std::vector<std::string> kindsFirst = {"$bc", "$bt", "", "$t", "$m", "$c", "alpha", "Beta", "zed"};
  for (const auto& sequence : {forward, backward, kindsFirst}) {
    Chat().ClearChannels();
    // The strip is emptied along with the channels, so that no tab of the previous sequence can
    // mix with the new ones.
    tabs->Clear();
    Tabs(sequence);
    // Kinds come first in a fixed order, then the partners by name ignoring case. By plain
    // character codes "Beta" would stand before "alpha".
    EXPECT_EQ(Captions(), (Texts{u"All", u"Team", u"#{map16}", u"#{trade16}", u"#{warning16}", u"#{clan45}",
                                 u"alpha", u"Beta", u"zed"}));
  }
}

TEST_F(MessageManager, TabCaptionsAndLabelsByKind) {
  struct Case {
    const char* key;
    bool known;  // the current location and the clan tag
    std::u16string caption;
    std::u16string label;
    std::u16string full;
    bool closes;
  };
  // A location or clan tab shows the bare channel name until the client knows the area or the clan
  // tag, then an icon. The selected caption is the normal one, a space and the label, as in
  // "#{clan45} Clan", or just the normal one when the label is empty. Only the partner's tab can
  // be closed.
  const Case cases[] = {
      {"$bc", false, u"All", u"", u"All", false},
      {"$BT", true, u"Team", u"", u"Team", false},
      {"", false, u"$12", u"", u"$12", false},
      {"", true, u"#{map16}", u"Harbour", u"#{map16} Harbour", false},
      {"$t", false, u"#{trade16}", u"Trade", u"#{trade16} Trade", false},
      {"$m", false, u"#{warning16}", u"Moderators", u"#{warning16} Moderators", false},
      {"$c", false, u"$c$45", u"Clan", u"$c$45 Clan", false},
      {"$c", true, u"#{clan45}", u"Clan", u"#{clan45} Clan", false},
      {"Nick1", true, u"Nick1", u"", u"Nick1", true},
  };
  AttachPanel();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + (c.known ? " known" : ""));
    // Area and clan tags live in the client and outlast a row, so both are taken away before the
    // rows that need them unknown.
    Client().SetCurrentArea(nullptr);
    Client().SetClanTags(nullptr);
    if (c.known) KnowAreaAndClan();
    Chat().ClearChannels();
    tabs->Clear();
    const auto channel = Chat().CreateChannel(c.key, true, false);
    ASSERT_EQ(tabs->GetItemCount(), 1);
    const auto item = tabs->GetItem(0);
    // The tab's id is the channel's serial; this is how a tab and its channel find each other.
    EXPECT_EQ(item->GetId(), channel->serial);
    EXPECT_EQ(item->GetNormalCaption(), c.caption);
    EXPECT_EQ(item->GetHint(), c.label);
    EXPECT_EQ(item->GetSelectedCaption(), c.full);
    EXPECT_EQ(item->IsRemovable(), c.closes);
  }
}

// The clan tab built before the clan tags came shows the channel's name; once they come it shows the clan's
// icon in its place, the selection stays where it was and an unread mark stays.
TEST_F(MessageManager, TheClanTabTakesTheClansIconWhenTheClanTagsCome) {
  AttachPanel();
  for (const bool clanSelected : {false, true}) {
    SCOPED_TRACE(clanSelected ? "the clan tab selected" : "the location tab selected");
    Client().SetCurrentArea(nullptr);
    Client().SetClanTags(nullptr);
    Chat().ClearChannels();
    tabs->Clear();
    Tabs({"", "$c", "Nick1"});
    const auto clan = Chat().FindChannel("$c");
    ASSERT_TRUE(clan);
    Select(clanSelected ? u"$c$45" : u"$12");
    // The selection is remembered by id, not by index or caption, because the clan tab's caption
    // changes below.
    const int64_t selected = tabs->GetItem(tabs->GetSelectedIndex())->GetId();
    // The mark is set only when the clan tab is not the selected one, and the last check of the
    // loop expects the highlight in just that case.
    if (!clanSelected) {
      clan->unread = true;
      // With false the tab is brought up to date without being selected; with true it would be
      // selected as well.
      clan->UpdateTab(false);
    }
    EXPECT_EQ(Captions(), (Texts{u"$12", u"$c$45", u"Nick1"}));
    KnowAreaAndClan();
    // The area becomes known at the same moment, yet the location tab keeps "$12": this call
    // renews the clan's tab alone.
    Chat().RefreshClanTab();
    EXPECT_EQ(Captions(), (Texts{u"$12", u"#{clan45}", u"Nick1"}));
    EXPECT_EQ(tabs->GetItem(tabs->GetSelectedIndex())->GetId(), selected);
    EXPECT_EQ(tabs->FindItem(clan->serial)->IsHighlighted(), !clanSelected);
  }
}

// A move to another area shows that area's location tab, selected and active, in place of the old one: one
// location tab, never two. The old channel keeps its lines, hidden, and its tab comes back on a return.
TEST_F(MessageManager, TheLocationTabFollowsTheArea) {
  AttachPanel();
  Tabs({"$t", "$c"});
  // No location channel exists yet, so this call creates it. Its tab goes in front of the two
  // older ones, because tabs are sorted by kind.
  const auto harbour = Chat().ShowLocationChannel();
  ASSERT_TRUE(harbour);
  harbour->AddMessage(Message("Nick1", "", u"hello"));
  EXPECT_EQ(Captions(), (Texts{u"$12", u"#{trade16}", u"$c$45"}));
  EXPECT_EQ(SelectedCaption(), u"$12");

  player->area = 5;
  const auto outpost = Chat().ShowLocationChannel();
  ASSERT_TRUE(outpost);
  EXPECT_NE(outpost, harbour);
  EXPECT_EQ(Captions(), (Texts{u"$5", u"#{trade16}", u"$c$45"}));
  EXPECT_EQ(SelectedCaption(), u"$5");
  EXPECT_EQ(Chat().GetActiveChannel(), outpost);
  EXPECT_TRUE(harbour->hidden);

  player->area = 12;
  // The area number leads back to the name "$12", and the hidden channel of that name is used
  // again instead of a new one.
  EXPECT_EQ(Chat().ShowLocationChannel(), harbour);
  EXPECT_EQ(Captions(), (Texts{u"$12", u"#{trade16}", u"$c$45"}));
  EXPECT_EQ(SelectedCaption(), u"$12");
  EXPECT_EQ(Chat().GetActiveChannel(), harbour);
  EXPECT_EQ(harbour->messages.size(), 1u);
  EXPECT_TRUE(outpost->hidden);
}

TEST_F(MessageManager, RemovingTakesChannelsOutEvenWithoutAStripHidingNeedsOne) {
  Chat().CreateChannel("$t", false, false);
  Chat().CreateChannel("Nick1", false, false);
  // Creation does not look for an existing channel of the same key. The removal below takes out
  // both "$t" channels at once.
  Chat().CreateChannel("$t", false, false);
  // With no strip attached this call changes nothing, as the next check shows; removal does not
  // depend on the strip.
  Chat().HideChannels("Nick1");
  EXPECT_FALSE(Chat().GetChannels()[1]->hidden);
  Chat().RemoveChannels("$t");
  EXPECT_EQ(ChannelNames(), (Names{"Nick1"}));

  AttachPanel();
  Tabs({"", "$t", "nick1"});
  // The older "Nick1" was created without a tab and gets one only now, after "nick1" already has
  // its own.
  Chat().RefreshTabs();
  // Equal keys keep the order in which their tabs came.
  EXPECT_EQ(Captions(), (Texts{u"$12", u"#{trade16}", u"nick1", u"Nick1"}));
  Chat().RemoveChannels("$t");
  EXPECT_EQ(ChannelNames(), (Names{"Nick1", "$12", "nick1"}));
  EXPECT_EQ(Captions(), (Texts{u"$12", u"nick1", u"Nick1"}));
  // Only the exact key hides.
  Chat().HideChannels("Nick1");
  // The channels are now "Nick1", "$12" and "nick1", so index 0 is the one asked for and index 2
  // differs from it only in case.
  EXPECT_TRUE(Chat().GetChannels()[0]->hidden);
  EXPECT_FALSE(Chat().GetChannels()[2]->hidden);
  EXPECT_EQ(ChannelNames(), (Names{"Nick1", "$12", "nick1"}));
  EXPECT_EQ(Captions(), (Texts{u"$12", u"nick1"}));
  // Refreshing shows only what is not hidden; a tab of its own shows a hidden channel again.
  Chat().RefreshTabs();
  EXPECT_EQ(Captions(), (Texts{u"$12", u"nick1"}));
  // Asking for the channel's tab with selection clears its hidden mark, which a refresh of the
  // strip does not do.
  Chat().GetChannels()[0]->UpdateTab(true);
  EXPECT_EQ(Captions(), (Texts{u"$12", u"nick1", u"Nick1"}));
  EXPECT_EQ(SelectedCaption(), u"Nick1");
  EXPECT_FALSE(Chat().GetChannels()[0]->hidden);
}

TEST_F(MessageManager, TheGameClientsSpecialChannelsComeWithTabsThatAreNotSelected) {
  AttachPanel();
  Tabs({""});
  // This flag brings the moderators' channel, and the player's clan number brings the clan
  // channel. The trade channel depends on neither and stays when both are cleared.
  player->flags = 0x40;
  Client().UpdateChatChannels();
  EXPECT_EQ(Captions(), (Texts{u"$12", u"#{trade16}", u"#{warning16}", u"$c$45"}));
  EXPECT_EQ(SelectedCaption(), u"$12");
  player->flags = 0;
  player->clanId = 0;
  Client().UpdateChatChannels();
  EXPECT_EQ(Captions(), (Texts{u"$12", u"#{trade16}"}));
  // The channels themselves are gone, not merely hidden.
  EXPECT_EQ(ChannelNames(), (Names{"$12", "$t"}));
}

TEST_F(MessageManager, TheReportButtonShowsOnlyToPlayersWithoutModeratorBits) {
  struct Case {
    uint16_t flags;
    bool visible;
  };
  // Each of 0x0008, 0x0040 and 0x0080 hides the button by itself. 0x0104 is 0x0100 plus 0x0004 and
  // contains none of them, so other flags do not count.
  const Case cases[] = {{0x0000, true}, {0x0008, false}, {0x0040, false}, {0x0080, false}, {0x0104, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    // The flags must be set before the panel is attached, and each row attaches a panel again so
    // that the button's state follows its own flags.
    player->flags = c.flags;
    AttachPanel();
    EXPECT_EQ(panel->GetComponent("reportbutton")->IsVisible(), c.visible);
  }
}

TEST_F(MessageManager, AttachingEmptiesTheStripClearsActiveMarksPrivateAndDropsTextsOnlyForANewLog) {
  const auto location = Chat().CreateChannel("", false, false);
  const auto nick = Chat().CreateChannel("Nick1", false, false);
  // Cleared by hand, so that the check after attaching shows the mark being set again.
  nick->isPrivate = false;
  Chat().SetActiveChannel(location);
  location->text = u"kept?";
  AttachPanel();
  EXPECT_FALSE(location->active);
  EXPECT_TRUE(nick->isPrivate);
  EXPECT_EQ(location->text, u"");
  EXPECT_EQ(tabs->GetItemCount(), 0);

  Chat().RefreshTabs();
  EXPECT_EQ(tabs->GetItemCount(), 2);
  location->text = u"kept";
  // The same log is attached again, so the collected text may stay, but the strip is emptied all
  // the same.
  Chat().AttachPanel(tabs, chatLog, input);
  EXPECT_EQ(location->text, u"kept");
  EXPECT_EQ(tabs->GetItemCount(), 0);
  // Detached, the log is another: the texts go.
  Chat().AttachPanel(nullptr, nullptr, nullptr);
  EXPECT_EQ(location->text, u"");
  EXPECT_FALSE(Chat().GetTabs());
}

TEST_F(MessageManager, ASwitchedTabShowsItsChannelInTheLogAndColoursTheInput) {
  const auto location = Chat().CreateChannel("", false, false);
  const auto nick = Chat().CreateChannel("Nick1", false, false);
  // Thirty lines are more than the log shows at once. Otherwise the scroll position would be 0 and
  // the checks at the end could not tell the end from the start.
  for (int32_t i = 0; i < 30; ++i)
    location->AddMessage(Message("", "", u"line " + WidenString(std::to_string(i))));
  nick->AddMessage(Message("Nick1", kOwnNick, u"psst"));
  // A line that comes in while its channel is not on show marks the channel as unread; selecting
  // the tab takes the mark away.
  EXPECT_TRUE(nick->unread);
  AttachPanel();
  Chat().RefreshTabs();
  // The focus is taken away first, so that the later check proves the switch itself gives it back.
  input->SetFocus(false);

  Select(u"Nick1");
  EXPECT_EQ(input->GetTextColor(), 0xFF22FFFFu);
  EXPECT_TRUE(input->HasFocus());
  EXPECT_FALSE(nick->unread);
  EXPECT_FALSE(tabs->GetItem(1)->IsHighlighted());
  EXPECT_EQ(LogText(), u"Nick1 to Owner1: psst");
  // The sender's name is a nick link.
  ASSERT_EQ(chatLog->GetLineCount(), 1);
  EXPECT_EQ(chatLog->GetLines()[0]->GetChunk(0)->GetKind(), GUIEditBox::Chunk::kLink);
  EXPECT_EQ(chatLog->GetLines()[0]->GetChunk(0)->GetToken(), u":nick|Nick1");

  input->SetFocus(false);
  Select(u"$12");
  EXPECT_EQ(input->GetTextColor(), 0xFFFFFF22u);
  EXPECT_TRUE(input->HasFocus());
  EXPECT_EQ(chatLog->GetLineCount(), 30);
  EXPECT_EQ(chatLog->GetLine(29)->GetText(0, GUIEditBox::kEnd, false), u"line 29");
  EXPECT_TRUE(chatLog->IsScrolledToEnd());
  EXPECT_GT(chatLog->GetScrollLine(), 0);
}

TEST_F(MessageManager, AClosedTabHidesItsChannelAndTheNextMessageReopensItWithItsHistory) {
  AttachPanel();
  Tabs({"", "Nick1"});
  Select(u"$12");
  const auto nick = Chat().FindChannel("Nick1");
  Chat().FileMessage(Message("Nick1", kOwnNick, u"first"));
  ASSERT_EQ(tabs->GetItem(1)->GetNormalCaption(), u"Nick1");
  // The close button is a part of the tab's slot, so the event is sent to that part and not to the
  // strip.
  tabs->GetSlot(1)->FindComponent("tabclosebtn0", false)->HandleEvent(kClick, 0, 0);
  EXPECT_TRUE(nick->hidden);
  EXPECT_EQ(Captions(), (Texts{u"$12"}));
  // Closing a tab does not delete the conversation: two channels remain, and the hidden one still
  // holds its first line.
  EXPECT_EQ(Chat().GetChannels().size(), 2u);

  Chat().FileMessage(Message("Nick1", kOwnNick, u"second"));
  EXPECT_FALSE(nick->hidden);
  EXPECT_EQ(Captions(), (Texts{u"$12", u"Nick1"}));
  ASSERT_EQ(nick->messages.size(), 2u);
  Select(u"Nick1");
  EXPECT_EQ(LogText(), u"Nick1 to Owner1: first\r\nNick1 to Owner1: second");
}

TEST_F(MessageManager, FilingFindsTheChannelOfTheKeyOrTheSender) {
  struct Case {
    const char* sender;
    const char* key;
    const char* holder;
  };
  const Case cases[] = {
      {"Other1", "", "$12"},         // the location
      {"", "$C", "$c$45"},           // a system message in the table's case
      {"Other1", "$C", "$c$45"},     // names compare ignoring case
      {"nick1", kOwnNick, "nick1"},  // a private line belongs to its sender's conversation
      {"NICK1", kOwnNick, "nick1"},  // in any case
      {kOwnNick, "nick1", "nick1"},  // the echo of the own line keeps the partner's key
      {"OWNER1", "NICK1", "nick1"},  // the own nick ignoring case
      {"", "$sc", "$12"},            // the selected tab's channel
      {"", "$sd", "$12"},            // no active channel: the selected one
      {"Other1", "$bc", "$12"},      // no battle channel: the active one
      {"", "NICK1", "nick1"},        // a notice to a conversation
      {"nick2", kOwnNick, "nick2"},  // a new conversation
  };
  AttachPanel();
  // There is a team channel but none for "$bc", so that the row with this key has to fall back to
  // another channel.
  Tabs({"", "$bt", "$c", "nick1"});
  Select(u"$12");
  // The rows build on one another: channels and their messages stay from row to row, and only the
  // last row adds a channel.
  for (const Case& c : cases) {
    const auto message = Message(c.sender, c.key, u"text");
    Chat().FileMessage(message);
    EXPECT_EQ(Holder(message), c.holder) << c.sender << " to " << c.key;
  }
  // The unmatched "$bc" created nothing. Only a private line from a new partner opens a channel of
  // its own.
  EXPECT_EQ(ChannelNames(), (Names{"$12", "$bt$777", "$c$45", "nick1", "nick2"}));
  EXPECT_EQ(Captions(), (Texts{u"Team", u"$12", u"$c$45", u"nick1", u"nick2"}));
}

TEST_F(MessageManager, HiddenChannelsAndKeysWithoutAChannelFileIntoTheActiveChannel) {
  AttachPanel();
  Tabs({"", "$bt", "$bc"});
  // Active and selected are set to different channels on purpose, so that the holder tells which
  // of the two was used.
  Chat().SetActiveChannel(Chat().FindChannel("$bt"));
  Chat().HideChannels("");
  Select(u"All");
  // The three keys reach the active channel for different reasons: the location's channel is
  // hidden, "$sd" means the active one, and "$t" has no channel. A hidden location is not reopened
  // by a message, unlike a hidden private conversation.
  for (const char* key : {"", "$sd", "$t"}) {
    const auto message = Message("Other1", key, u"text");
    Chat().FileMessage(message);
    EXPECT_EQ(Holder(message), "$bt$777") << key;
  }
  const auto selected = Message("", "$sc", u"text");
  Chat().FileMessage(selected);
  EXPECT_EQ(Holder(selected), "$bc$777");
}

TEST_F(MessageManager, WithoutAnActiveOrSelectedChannelAMessageIsDropped) {
  AttachPanel();
  // The count is compared at the end, so that dropping the message is also shown to write nothing
  // to the log.
  const size_t lines = log->lines.size();
  const auto message = Message("Other1", "", u"nowhere");
  Chat().FileMessage(message);
  EXPECT_EQ(Holder(message), "");
  EXPECT_TRUE(Chat().GetChannels().empty());
  EXPECT_EQ(log->lines.size(), lines);
}

TEST_F(MessageManager, TheClearCommandEmptiesTheChannelAndIsNotShown) {
  AttachPanel();
  Tabs({"", "$bt"});
  Select(u"$12");
  Chat().FileMessage(Message("Other1", "", u"one"));
  Chat().FileMessage(Message("Other1", "$bt", u"two"));
  EXPECT_EQ(LogText(), u"Other1: one");
  // The command arrives as an ordinary message for the location. It clears that channel's messages
  // and text and the visible log, is not stored itself, and leaves the team channel alone.
  Chat().FileMessage(Message("", "", u"//$CLEAR"));
  EXPECT_TRUE(Chat().FindChannel("")->messages.empty());
  EXPECT_EQ(Chat().FindChannel("")->text, u"");
  EXPECT_EQ(LogText(), u"");
  EXPECT_EQ(Chat().FindChannel("$bt")->messages.size(), 1u);
}

TEST_F(MessageManager, AnAlertChannelAsksForTheWindowWhileTheApplicationIsInactive) {
  struct Case {
    bool active;
    const char* key;
    bool flash;
  };
  // A private line and a team line ask for attention, a line to the location does not. The last
  // row repeats the private line with the application active, and nothing flashes.
  const Case cases[] = {
      {false, kOwnNick, true}, {false, "$bt", true}, {false, "", false}, {true, kOwnNick, false}};
  AttachPanel();
  Tabs({"", "$bt"});
  Select(u"$12");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    Core::Instance().SetActive(c.active);
    // Attention asked for by the previous row must not carry over into this one.
    Client().SetWindowAttention(false);
    screens->calls.clear();
    Chat().FileMessage(Message("Other1", c.key, u"hey"));
    GameClient::GCTask().Execute();
    EXPECT_EQ(screens->calls == std::vector<std::string>{"FlashWindow"}, c.flash);
  }
  // The state belongs to the shared core and outlasts the test, so it is put back to active.
  Core::Instance().SetActive(true);
}

TEST_F(MessageManager, TheQueueWaitsForAPanelAndGoesOneMessagePerFrameAfterTheApprovalDialog) {
  Queue().Push(Message("Other1", "", u"one"));
  Queue().Push(Message("Other1", "", u"two"));
  // Without a panel no message is taken and both stay queued for later, but the approval step has
  // run already.
  EXPECT_FALSE(Chat().ProcessQueue());
  EXPECT_EQ(screens->calls, (std::vector<std::string>{"ShowNextApproveRequest"}));
  EXPECT_EQ(Queue().Size(), 2u);

  AttachPanel();
  Tabs({""});
  screens->calls.clear();
  const auto first = Chat().ProcessQueue();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->text, u"one");
  EXPECT_EQ(Queue().Size(), 1u);
  EXPECT_EQ(Holder(first), "$12");
  EXPECT_EQ(Chat().ProcessQueue()->text, u"two");
  EXPECT_FALSE(Chat().ProcessQueue());
  // One call for each of the three frames, including the last one, which found the queue empty.
  EXPECT_EQ(screens->calls, (std::vector<std::string>(3, "ShowNextApproveRequest")));
}

// Queues a message from its approval step, so that the same frame files it only if the step comes first.
class QueueingScreens : public FakeScreens {
 public:
  void ShowNextApproveRequest() override {
    FakeScreens::ShowNextApproveRequest();
    // The text must not be empty, or the queue would refuse the message.
    MessageList::Instance().Push(MakeIntrusive<MSGData>("", "", u"approval", 0));
  }
};

TEST_F(MessageManager, TheApprovalStepRunsBeforeAMessageIsTaken) {
  auto queueing = std::make_shared<QueueingScreens>();
  ScreenPortRegistry::Set(queueing);
  AttachPanel();
  Tabs({""});
  // Nothing was queued before this call, so a message can only come from the approval step of the
  // same frame.
  const auto filed = Chat().ProcessQueue();
  ASSERT_TRUE(filed);
  EXPECT_EQ(filed->text, u"approval");
}

TEST_F(MessageManager, CtrlTabSwitchesOnTheKeysEdgeShiftGoesBackAndBothWrap) {
  AttachPanel();
  Tabs({"", "$t", "nick1"});
  Select(u"$12");
  // The screen's first frame only shows it.
  Frame({});
  sounds->played.clear();
  Frame({kCtrl, kTab});
  EXPECT_EQ(SelectedCaption(), u"#{trade16}");
  // Held, the key switches nothing more.
  Frame({kCtrl, kTab});
  Frame({kCtrl, kTab});
  EXPECT_EQ(SelectedCaption(), u"#{trade16}");
  // Only Tab is released here. That is enough for the next press to count as new while Ctrl stays
  // down.
  Frame({kCtrl});
  Frame({kCtrl, kTab});
  EXPECT_EQ(SelectedCaption(), u"nick1");
  Frame({kCtrl});
  Frame({kCtrl, kTab});
  // From the last tab the switch goes on to the first; with Shift the next step leads from the
  // first back to the last.
  EXPECT_EQ(SelectedCaption(), u"$12");
  Frame({kCtrl});
  Frame({kCtrl, kShift, kTab});
  EXPECT_EQ(SelectedCaption(), u"nick1");
  Frame({});
  Frame({kCtrl, kShift, kTab});
  EXPECT_EQ(SelectedCaption(), u"#{trade16}");
  // Five switches, five sounds: trade, nick1, location, nick1, trade. The frames with the key held
  // added none.
  EXPECT_EQ(sounds->played.size(), 5u);
  // Tab alone moves the focus, not the tab.
  Frame({});
  Frame({kTab});
  EXPECT_EQ(SelectedCaption(), u"#{trade16}");
  EXPECT_EQ(sounds->played.size(), 5u);
}

TEST_F(MessageManager, CtrlTabDoesNothingUnderAnotherScreenOrOnAHiddenStrip) {
  AttachPanel();
  Tabs({"", "$t"});
  Select(u"$12");
  Push(kModal);
  // An empty frame first, so that Tab goes down anew in the next one. If it counted as still held,
  // the selection would stay for the wrong reason.
  Frame({});
  Frame({kCtrl, kTab});
  EXPECT_EQ(SelectedCaption(), u"$12");
  GUIManager::Instance().PopAllScreens();
  // Popping the screens took the panel away, so a new one is attached and its empty strip filled
  // from the channels that still exist.
  AttachPanel();
  Chat().RefreshTabs();
  Select(u"$12");
  panel->GetComponent("tabsholder")->SetVisible(false);
  Frame({});
  Frame({kCtrl, kTab});
  EXPECT_EQ(SelectedCaption(), u"$12");
}

TEST_F(MessageManager, TheReportButtonOpensTheInputPopup) {
  AttachPanel();
  panel->GetComponent("reportbutton")->FireClick(true);
  // The cast gives null when the top screen is of another kind, and the assertion then stops the
  // test before the popup is used.
  const auto popup = DynamicPointerCast<PopupScreen>(GUIManager::Instance().GetTopScreen());
  ASSERT_TRUE(popup);
  EXPECT_EQ(popup->GetLayoutPath(), "/-gui/inputscreen.xml");
  EXPECT_EQ(popup->GetMessageText()->GetCaption(),
            u"Report a player to the moderators: who, and what happened?");
  EXPECT_EQ(popup->GetYesCaption(), u"OK");
  EXPECT_EQ(popup->GetNoCaption(), u"Cancel");
  ASSERT_TRUE(popup->GetEditBox());
  EXPECT_EQ(popup->GetEditBox()->GetText(false, false), u"");
  EXPECT_EQ(popup->GetEditBox()->GetMaxLength(), 90);
  EXPECT_TRUE(popup->GetEditBox()->GetRoot()->IsVisible());
}

TEST_F(MessageManager, ParseInputSplitsOffTheChannelPrefix) {
  AttachPanel();
  // A "/w" line needs a nick and something after it: "/w nick1" alone gives no key and the text
  // "nick1". Spaces before the nick are skipped and one after it is dropped, so a second stays in
  // the text " hi". A line of four characters such as "/w a" stays whole, while the five of "/w
  // ab" are parsed. The escaped letters are the Cyrillic ones on the W, T, C and M keys of a
  // Russian keyboard, so the prefixes work in that layout too.
  const struct {
    std::u16string line;
    // When the line names no channel, the key is that of the selected one, here "Friend1", or
    // empty if this is off. A recognised prefix takes precedence, and an empty line gets no key
    // either way.
    bool useSelected;
    // "?" marks a word that cannot be a nick. It is not left empty, so the text cannot slip into
    // the selected channel in place of the private conversation that was meant.
    std::string key;
    std::u16string text;
  } cases[] = {
      {u"/w nick1 hi", true, "nick1", u"hi"},
      {u"/w nick1 hi there", false, "nick1", u"hi there"},
      {u"/w   nick1  hi", false, "nick1", u" hi"},
      {u"/w nick1", false, "", u"nick1"},
      {u"/w nick1", true, "Friend1", u"nick1"},
      {u"/wnick1 hi", false, "", u"/wnick1 hi"},
      {u"/w a", false, "", u"/w a"},
      {u"/w ab", false, "", u"ab"},
      {u"/w Alpha1 hi", false, "Alpha1", u"hi"},
      {u"/w \u0141lpha1 hi", false, "?", u"hi"},  // narrowed, the L-stroke would be "Alpha1"
      {u"/w \u0141lpha1 hi", true, "?", u"hi"},
      {u"/w al#{:www|https://x} hi", false, "?", u"hi"},
      {u"/w abcdefghijklmno hi", false, "?", u"hi"},  // 15 characters
      {u"/\u0446 nick1 hi", false, "nick1", u"hi"},
      {u"/\u0435 selling", false, "$t", u"selling"},
      {u"/\u0441 hello", false, "$c", u"hello"},
      {u"/\u044C hello", false, "$m", u"hello"},
      {u"/t selling sword", false, "$t", u"selling sword"},
      {u"/c hello", false, "$c", u"hello"},
      {u"/m hello", false, "$m", u"hello"},
      {u"/ba x", false, "$bc", u"x"},
      {u"/bt x", false, "$bt", u"x"},
      {u"/b x", false, "", u"/b x"},
      {u" /w x y", false, "", u" /w x y"},
      {u"/whois nick1", false, "", u"/whois nick1"},
      {u"/whois nick1", true, "Friend1", u"/whois nick1"},
      {u"hello", true, "Friend1", u"hello"},
      {u"", true, "", u""},
      {u"/t    ", false, "$t", u""},
  };
  Chat().CreateChannel("Friend1", true, true);
  for (const auto& c : cases) {
    // Both results start with a value that no row expects, so a result left unset would show.
    std::string key = "old";
    std::u16string text = u"old";
    // The namespace is spelled out because plain MessageManager means the fixture here.
    qlx::MessageManager::ParseInput(c.line, key, text, c.useSelected);
    EXPECT_EQ(key, c.key) << WideToUtf8(c.line);
    EXPECT_EQ(text, c.text) << WideToUtf8(c.line);
  }
}

TEST_F(MessageManager, ParseInputWithoutASelectionKeepsTheKeyEmpty) {
  std::string key = "old";
  std::u16string text;
  // No panel is attached, so there is no selected channel to take the key from, although the call
  // asks for it.
  qlx::MessageManager::ParseInput(u"/w nick1", key, text, true);
  EXPECT_EQ(key, "");
  EXPECT_EQ(text, u"nick1");
}

// The sending handlers of the panel, over the loopback peer.
class MessageManagerSendingTest : public ChatSendFixture {};

using MessageManagerSending = MessageManagerSendingTest;

TEST_F(MessageManagerSending, ADoubleClickedTabAsksForItsClanOrPartner) {
  AttachPanel();
  for (const char* key : {"", "$t", "$c", "nick1", "$m"}) Chat().CreateChannel(key, true, false);
  const struct {
    std::string key;
    std::vector<SaidLine> said;
  } cases[] = {
      {"$c", {{"", u"/claninfo 45"}}}, {"nick1", {{"", u"/whois nick1"}}}, {"", {}}, {"$t", {}}, {"$m", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    AdvanceTime(1000);
    const auto channel = Chat().FindChannel(c.key);
    ASSERT_TRUE(channel);
    // The double click below goes to the strip as a whole, so the tab in question has to be the
    // selected one first.
    channel->UpdateTab(true);
    const size_t mark = Mark();
    tabs->GetRoot()->HandleEvent(kEventDoubleClick, 0, 0);
    // The clan tab asks with the clan's number and the partner's tab with the nick, both said to
    // the location under the empty key. The other tabs say nothing.
    EXPECT_EQ(SaidSince(mark), c.said);
  }
}

TEST_F(MessageManagerSending, APrivateLineToAWordThatIsNoNickSendsNothing) {
  const struct {
    std::u16string line;
    std::vector<SaidLine> said;
    std::vector<QueuedLine> notices;
  } cases[] = {
      {u"/w \u0141lpha1 secret", {}, {Notice(u"$hierarchy.msg.noonetoreply")}},
      {u"/w Alpha1 secret", {{"Alpha1", u"secret"}}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.line));
    AdvanceTime(1000);
    std::string key;
    std::u16string text;
    qlx::MessageManager::ParseInput(c.line, key, text, true);
    const size_t mark = Mark();
    bool blocked = false;
    // The result must be true exactly in the row where a line goes out.
    EXPECT_EQ(qlx::SendSay(key, text, blocked, true), !c.said.empty());
    EXPECT_EQ(SaidSince(mark), c.said);
    EXPECT_EQ(TakeQueued(), c.notices);
  }
}

TEST_F(MessageManagerSending, TheConfirmedReportGoesToTheModerators) {
  AttachPanel();
  panel->GetComponent("reportbutton")->FireClick(true);
  const auto popup = DynamicPointerCast<PopupScreen>(GUIManager::Instance().GetTopScreen());
  ASSERT_TRUE(popup);
  popup->SetEditText(u"Pest1 spams");
  const size_t mark = Mark();
  // The popup's handler is called directly with its Yes button, which confirms the text entered
  // above.
  PopupScreen::OnYes(popup->GetYesButton(), 0, 0);
  script->Idle(20);
  // The report goes out as an ordinary chat line under the moderators' key, with the text
  // unchanged.
  EXPECT_EQ(SaidSince(mark), (std::vector<SaidLine>{{"$m", u"Pest1 spams"}}));
}

}  // namespace
}  // namespace qlx::test::message_manager_test
