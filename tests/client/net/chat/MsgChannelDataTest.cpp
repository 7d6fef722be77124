/*
 * Drives a chat channel and the log and tab widgets of the sample panel together. Each test
 * attaches the panel, creates channels through the message manager, adds messages and then reads
 * back the channel's unread mark and text, its tab, and the scroll position and contents of the
 * log. The location channel with the empty key is the selected one in these tests, so another
 * channel next to it shows what an unselected channel may change. Widths rest on the block font,
 * whose cells are 8 pixels wide.
 */
#include "client/net/chat/MsgChannelData.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/gui/widget/GUIEditBox.h"
#include "engine/gui/widget/GUIScrollBar.h"
#include "tests/client/net/chat/ChatFixture.h"

namespace qlx::test::msg_channel_data_test {
namespace {

class MsgChannelDataTest : public ChatFixture {
 protected:
  static std::u16string Numbered(const char* text, int32_t n) {
    return WidenString(std::string(text) + " " + std::to_string(n));
  }
};

using MsgChannelData = MsgChannelDataTest;

// The key and the sender decide together: the private channel "nick1" is marked for a line from
// "nick1" but not for one from the own nick, and selecting the tab suppresses the mark in both
// cases where it would be set.
TEST_F(MsgChannelData, OnlyAlertChannelsMarkOthersMessagesUnreadUnlessTheirTabIsSelected) {
  struct Case {
    const char* key;
    const char* sender;
    bool selected;
    bool unread;
  };
  const Case cases[] = {
      {"$bt", "Other1", false, true},  {"$m", "Other1", false, true},     {"$c", "", false, true},
      {"nick1", "nick1", false, true}, {"nick1", kOwnNick, false, false}, {"", "Other1", false, false},
      {"$bc", "Other1", false, false}, {"$t", "Other1", false, false},    {"$bt", "Other1", true, false},
      {"nick1", "nick1", true, false},
  };
  AttachPanel();
  const auto location = Chat().CreateChannel("", true, true);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " from " + c.sender + (c.selected ? ", selected" : ""));
    const auto channel = Chat().CreateChannel(c.key, true, c.selected);
    // Selection goes back to the location, so the row's channel is in the background when its
    // message arrives.
    if (!c.selected) tabs->Select(tabs->IndexOf(tabs->FindItem(location->serial)));
    channel->AddMessage(Message(c.sender, c.key, u"text"));
    EXPECT_EQ(channel->unread, c.unread);
    // The tab's highlight has to follow the channel's mark, so both are compared with the same
    // expected value.
    EXPECT_EQ(tabs->FindItem(channel->serial)->IsHighlighted(), c.unread);
    // "$bt" and "nick1" occur in several rows. Removing the channel gives the next row a fresh one
    // with no mark left over.
    Chat().RemoveChannels(channel->key);
  }
  // Without a panel the mark is kept for later and the text waits to be built.
  Chat().AttachPanel(nullptr, nullptr, nullptr);
  const auto team = Chat().CreateChannel("$bt", false, false);
  // Set by hand so that the empty text below proves the message dropped the built text, not that
  // there was none.
  team->text = u"old";
  team->AddMessage(Message("Other1", "$bt", u"text"));
  EXPECT_TRUE(team->unread);
  EXPECT_EQ(team->text, u"");
}

TEST_F(MsgChannelData, AddedLinesKeepTheScrollUnlessTheLogWasAtItsEndOrTheLineIsOwn) {
  AttachPanel();
  const auto location = Chat().CreateChannel("", true, true);
  for (int32_t i = 0; i < 30; ++i) location->AddMessage(Message("", "", Numbered("line", i)));
  ASSERT_EQ(chatLog->GetLineCount(), 30);
  ASSERT_TRUE(chatLog->IsScrolledToEnd());
  const int32_t end = chatLog->GetScrollLine();
  ASSERT_GT(end, 3);

  location->AddMessage(Message("Other1", "", u"at the end"));
  EXPECT_TRUE(chatLog->IsScrolledToEnd());
  EXPECT_EQ(chatLog->GetScrollLine(), end + 1);

  chatLog->SetScrollLine(3);
  location->AddMessage(Message("Other1", "", u"read elsewhere"));
  EXPECT_EQ(chatLog->GetScrollLine(), 3);
  EXPECT_EQ(chatLog->GetLineCount(), 32);

  location->AddMessage(Message(kOwnNick, "", u"own"));
  EXPECT_TRUE(chatLog->IsScrolledToEnd());
  // Three lines came after the end was noted, the one that was read elsewhere included, so the
  // last position is end + 3.
  EXPECT_EQ(chatLog->GetScrollLine(), end + 3);
  EXPECT_EQ(location->messages.size(), 33u);
}

TEST_F(MsgChannelData, AMessageOfAnUnselectedChannelOnlyGrowsItsTextAndShowsItsTab) {
  AttachPanel();
  const auto location = Chat().CreateChannel("", true, true);
  location->AddMessage(Message("", "", u"seen"));
  // Created without a tab; the first message brings it, which makes two items with the location.
  const auto trade = Chat().CreateChannel("$t", false, false);
  trade->AddMessage(Message("", "$t", u"first"));
  trade->AddMessage(Message("", "$t", u"second"));
  EXPECT_EQ(tabs->GetItemCount(), 2);
  EXPECT_EQ(trade->text, u"first\nsecond");
  EXPECT_EQ(LogText(), u"seen");
  // Built once, the text is rebuilt only when forced.
  EXPECT_FALSE(trade->RebuildText(380.0f, false));
  // A wrong text on purpose: it survives the unforced call and is replaced by the forced one, so
  // the return value and the actual rebuild are checked together.
  trade->text = u"stale";
  EXPECT_FALSE(trade->RebuildText(380.0f, false));
  EXPECT_EQ(trade->text, u"stale");
  EXPECT_TRUE(trade->RebuildText(380.0f, true));
  EXPECT_EQ(trade->text, u"first\nsecond");
}

TEST_F(MsgChannelData, LongLinesWrapToTheLogWidthLessItsMargin) {
  AttachPanel();
  const auto location = Chat().CreateChannel("", true, true);
  // 380 pixels hold 47 cells of the block font.
  const std::u16string words = u"aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk";
  location->AddMessage(Message("", "", words));
  // Nine words with their blanks take 45 cells and the tenth would reach 49, past the 47 that fit.
  // The break therefore comes after the ninth word, whose blank stays at the end of the first
  // line.
  EXPECT_EQ(location->text, u"aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii \njjjj kkkk");
  EXPECT_EQ(chatLog->GetLineCount(), 2);
}

// A line wider than the log (one word of 60 cells, 480 pixels, in a log of 400) brings its bar, but the
// caret's following it to its end does not move the log: the left edge holds every line's time and sender.
TEST_F(MsgChannelData, ALineWiderThanTheLogLeavesTheLogAtItsLeftEdge) {
  AttachPanel();
  const auto location = Chat().CreateChannel("", true, true);
  const std::u16string wide(60, u'a');
  location->AddMessage(Message("", "", wide));
  ASSERT_TRUE(chatLog->GetHorizontalScrollBar());
  EXPECT_TRUE(chatLog->GetHorizontalScrollBar()->IsVisible());
  EXPECT_EQ(chatLog->GetHorizontalScroll(), 0.0f);
  chatLog->SetHorizontalScroll(40.0f);
  // Confirms that the log can be moved sideways at all; otherwise the zero after the next message
  // would prove nothing.
  ASSERT_EQ(chatLog->GetHorizontalScroll(), 40.0f);
  location->AddMessage(Message("Other1", "", u"after " + wide));
  EXPECT_EQ(chatLog->GetHorizontalScroll(), 0.0f);

  const auto trade = Chat().CreateChannel("$t", true, false);
  trade->AddMessage(Message("", "$t", wide));
  tabs->Select(tabs->IndexOf(location->UpdateTab(false)));
  EXPECT_EQ(LogText().substr(0, 60), wide);
  EXPECT_EQ(chatLog->GetHorizontalScroll(), 0.0f);
}

}  // namespace
}  // namespace qlx::test::msg_channel_data_test
