/*
 * Tests the chat's nick link: which nicks become a link, how its text and underline are laid out,
 * and what the mouse does with it. A plain click inserts the link into the input, a click with
 * Ctrl goes to the private tab, and a right or double click asks for the player's card by sending
 * a chat line. A double click arrives after its own single clicks, so it also has to take back
 * what they inserted. Sent lines are held to the chat's flood interval, so tests that expect one
 * let it pass first.
 */
#include "client/net/links/LinkHandler_Nick.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "client/net/chat/MsgChannelData.h"
#include "engine/core/text/TextConversion.h"
#include "engine/gui/component/GUIEventNames.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualProperties.h"
#include "tests/client/net/links/ChatLinksFixture.h"

namespace qlx::test::link_handler_nick_test {
namespace {

// Key codes given to the frame script or the input as held; either Ctrl has to work.
constexpr int32_t kLeftCtrl = 0x1D;
constexpr int32_t kRightCtrl = 0x6D;

class LinkHandler_Nick : public ChatLinksFixture {};

TEST_F(LinkHandler_Nick, OnlyFourToFourteenNickCharactersBecomeALink) {
  struct Case {
    std::vector<std::u16string> arguments;
    std::optional<float> width;  // 8 px per shown character; none: no object
  };
  // Widths follow the shown text: 4 characters give 32 px, 14 give 112, while 3 and 15 are
  // refused. A label adds a space and brackets, so "Alpha1 [x]" is 10 characters and 80 px.
  const Case cases[] = {
      {{u"abc"}, std::nullopt},
      {{u"abcd"}, 32.0f},
      {{u"Alpha_1-x"}, 72.0f},
      {{u"abcdefghijklmn"}, 112.0f},
      {{u"abcdefghijklmno"}, std::nullopt},
      {{u"ab cd"}, std::nullopt},
      {{u"ab.cd"}, std::nullopt},
      // A unit whose low byte is a nick character is still no nick character.
      {{u"\u0141lpha1"}, std::nullopt},
      {{u"Alpha1", u"x"}, 80.0f},       // "Alpha1 [x]"
      {{u"Alpha1", u"#[@2]x"}, 80.0f},  // a line code in the label is dropped
      {{}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.arguments.empty() ? u"(none)" : c.arguments.front()));
    const IntrusivePtr<TextObject> object = Build(u"nick", c.arguments);
    ASSERT_EQ(object != nullptr, c.width.has_value());
    if (!object) continue;
    EXPECT_EQ(object->GetNode()->GetVisualProperties()->width, *c.width);
    // The link text is the bare nick even when a label is shown, so actions on the link never see
    // the label.
    EXPECT_EQ(object->GetLinkText(), c.arguments.front());
  }
  EXPECT_EQ(Handler(u"nick")->GetId(), 10);
}

TEST_F(LinkHandler_Nick, TheLinkIsTheTextOverAnUnderlineAtHalfAlpha) {
  struct Case {
    uint32_t styleColour;
    uint32_t underline;
  };
  // The underline keeps the style's red, green and blue but always takes alpha 0x88, whether the
  // style's own is higher or lower: 0x40102030 becomes 0x88102030. Colour 0 stands for the default
  // and gives white.
  const Case cases[] = {{0xFF336699u, 0x88336699u}, {0u, 0x88FFFFFFu}, {0x40102030u, 0x88102030u}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.styleColour);
    const IntrusivePtr<TextObject> object = Build(u"nick", {u"Alpha1"}, c.styleColour);
    ASSERT_TRUE(object);
    const SceneNode& underline = *object->GetNode();
    const VisualProperties& line = *underline.GetVisualProperties();
    EXPECT_EQ(line.width, 48.0f);
    EXPECT_EQ(line.height, 1.0f);
    // Height 16 + 2: the pivot is 2 − 18 / 2.
    EXPECT_EQ(line.anchory, -7.0f);
    EXPECT_EQ(line.color[0], c.underline);
    EXPECT_EQ(line.color[2], c.underline);
    // The text is a child of the underline's node, so without this the half-transparent colour
    // would tint the text as well.
    EXPECT_FALSE(line.colorappliestochild);
    EXPECT_EQ(*underline.GetPosition(), Vector3f(0.0f, 0.0f, -0.2f));
    const auto children = underline.ChildSnapshot();
    ASSERT_EQ(children.size(), 1u);
    const auto* text = static_cast<const SceneNode*>(children.front().get());
    // Six characters of 8 px make 48, and the text is 16 high, so half of each puts its corner at
    // (−24, −8).
    EXPECT_EQ(*text->GetPosition(), Vector3f(-24.0f, -8.0f, -0.2f));
    // The object spans the text, centred on the origin, and the underline row under it.
    EXPECT_EQ(object->GetBoundsMin(), Vector2f(-24.0f, -8.0f));
    EXPECT_EQ(object->GetBoundsMax(), Vector2f(24.0f, 8.0f));
  }
}

TEST_F(LinkHandler_Nick, AClickInsertsTheNickLinkAndFocusesTheInput) {
  ShowLine(u"hello");
  // The line's text holds no link; the one found is the sender's name in front of it.
  const std::optional<Vector2i> at = LinkPoint(u":nick|Other1");
  ASSERT_TRUE(at);
  input->SetFocus(false);
  ClickAt(*at);
  EXPECT_EQ(InputText(), u"#{:nick|Other1} ");
  EXPECT_TRUE(input->HasFocus());
  // Without Ctrl no private tab opens and nothing is sent; the location tab remains the only one.
  EXPECT_EQ(tabs->GetItemCount(), 1);
  EXPECT_EQ(SentSays(), std::vector<std::string>());
}

TEST_F(LinkHandler_Nick, CtrlClickOpensOrSelectsThePrivateTabButNotForTheOwnNick) {
  KnowAreaAndClan();
  ShowLine(u"hello");
  // Adds a line by the player, so that the log shows the own nick as a link too.
  Chat().FileMessage(Message(kOwnNick, "", u"mine"));
  script->Idle(2);
  const std::optional<Vector2i> other = LinkPoint(u":nick|Other1");
  const std::optional<Vector2i> own = LinkPoint(u":nick|Owner1");
  ASSERT_TRUE(other && own);

  input->SetFocus(false);
  // On the own nick, Ctrl still keeps the link out of the input and gives the input focus, but no
  // tab is opened.
  ClickAt(*own, {kLeftCtrl});
  EXPECT_EQ(tabs->GetItemCount(), 1);
  EXPECT_EQ(InputText(), u"");
  EXPECT_TRUE(input->HasFocus());

  input->SetFocus(false);
  ClickAt(*other, {kLeftCtrl});
  ASSERT_EQ(tabs->GetItemCount(), 2);
  EXPECT_EQ(SelectedCaption(), u"Other1");
  EXPECT_EQ(InputText(), u"");
  EXPECT_TRUE(input->HasFocus());

  // Back on the location tab, the right Ctrl selects the open conversation again.
  tabs->Select(0);
  script->Idle(2);
  // The log was refilled by the tab change, so the link's place is looked up again rather than
  // reusing the earlier point.
  const std::optional<Vector2i> again = LinkPoint(u":nick|Other1");
  ASSERT_TRUE(again);
  ClickAt(*again, {kRightCtrl});
  // Still two tabs: the open conversation is found by its nick and not opened a second time.
  EXPECT_EQ(tabs->GetItemCount(), 2);
  EXPECT_EQ(SelectedCaption(), u"Other1");
  EXPECT_EQ(InputText(), u"");
  EXPECT_EQ(SentSays(), std::vector<std::string>());
}

TEST_F(LinkHandler_Nick, ARightClickAsksForThePlayersCardOnce) {
  ShowLine(u"hello");
  // The card is requested with an ordinary chat line, which would be held back within the flood
  // interval.
  PassFloodInterval();
  const std::optional<Vector2i> at = LinkPoint(u":nick|Other1");
  ASSERT_TRUE(at);
  RightClickAt(*at);
  // Exactly one request, although the click spans three frames.
  EXPECT_EQ(SentSays(), std::vector<std::string>{kWhoisOther1});
  EXPECT_EQ(InputText(), u"");
}

TEST_F(LinkHandler_Nick, ADoubleClickLeavesTheInputAsItWasAndAsksForTheCardOnce) {
  ShowLine(u"hello");
  PassFloodInterval();
  const std::optional<Vector2i> at = LinkPoint(u":nick|Other1");
  ASSERT_TRUE(at);
  input->SetFocus(true);
  Type(u"hi");
  ASSERT_EQ(InputText(), u"hi");
  // Press, release, press, release: click, click and double click.
  script->Run({Frame(at->x, at->y), Frame(at->x, at->y, true), Frame(at->x, at->y), Frame(at->x, at->y, true),
               Frame(at->x, at->y)});
  EXPECT_EQ(InputText(), u"hi");
  EXPECT_EQ(SentSays(), std::vector<std::string>{kWhoisOther1});
  // The typed characters are still there to undo, one by one.
  input->Undo();
  // The first undo already removes the typed "i". The links inserted and taken back by the clicks
  // must leave no steps of their own in the undo history.
  EXPECT_EQ(InputText(), u"h");
  input->Undo();
  EXPECT_EQ(InputText(), u"");
}

TEST_F(LinkHandler_Nick, ADoubleClickTakesBackNothingButItsOwnClicksInsertions) {
  ShowLine(u"hello");
  PassFloodInterval();
  const std::optional<Vector2i> at = LinkPoint(u":nick|Other1");
  ASSERT_TRUE(at);
  input->SetFocus(true);
  Type(u"ab");
  // An earlier single click stays when a double click follows later.
  ClickAt(*at);
  // Separates this click from the next ones, so that it counts as a click of its own and not as
  // the start of the double click.
  script->Idle(30);
  ASSERT_EQ(InputText(), u"ab#{:nick|Other1} ");
  script->Run({Frame(at->x, at->y), Frame(at->x, at->y, true), Frame(at->x, at->y), Frame(at->x, at->y, true),
               Frame(at->x, at->y)});
  // Just one link is left, the one from the earlier click; those inserted during the double click
  // are gone.
  EXPECT_EQ(InputText(), u"ab#{:nick|Other1} ");
  EXPECT_EQ(SentSays(), std::vector<std::string>{kWhoisOther1});

  // With Ctrl held the clicks insert nothing, so the double click leaves the typed text. Past the
  // flood interval, the card is asked for again.
  script->Idle(40);
  input->SetText(u"");
  Type(u"cd");
  // Set on the screen's input, named in full because plain "input" is the chat's edit box here. It
  // stays held for the three events below.
  ScreenFixture::input->held = {kLeftCtrl};
  const IntrusivePtr<LinkHandler> nick = Handler(u"nick");
  // Click, click, double click is the order the mouse produces. As nothing was inserted, a handler
  // that removed text without checking would eat into "cd".
  EXPECT_TRUE(nick->HandleEvent({u"Other1"}, kEventClick));
  EXPECT_TRUE(nick->HandleEvent({u"Other1"}, kEventClick));
  EXPECT_TRUE(nick->HandleEvent({u"Other1"}, kEventDoubleClick));
  EXPECT_EQ(InputText(), u"cd");
  EXPECT_EQ(SentSays(), (std::vector<std::string>{kWhoisOther1, kWhoisOther1}));
}

TEST_F(LinkHandler_Nick, OtherEventsAndInvalidNicksAreNotHandled) {
  AttachPanel();
  const IntrusivePtr<LinkHandler> nick = Handler(u"nick");
  struct Case {
    std::vector<std::u16string> arguments;
    int32_t event;
  };
  // Covers both reasons to refuse: events the link has no action for, and nicks that are missing,
  // too short or contain a character outside the alphabet, such as "." or "$". The nick is checked
  // for click, right click and double click alike.
  const Case cases[] = {
      {{u"Other1"}, kEventMouseIn},
      {{u"Other1"}, kEventMouseLeftPressed},
      {{}, kEventClick},
      {{u"ab.cd"}, kEventRightClick},
      {{u"$sc12"}, kEventClick},
      {{u"abc"}, kEventDoubleClick},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event);
    EXPECT_FALSE(nick->HandleEvent(c.arguments, c.event));
  }
  EXPECT_EQ(InputText(), u"");
  EXPECT_EQ(SentSays(), std::vector<std::string>());
}

}  // namespace
}  // namespace qlx::test::link_handler_nick_test
