/*
 * Tests the chat's ip link from both ends: which arguments become a text object, and what a click
 * on such a link does. Objects are built through the registered handler, and clicks come either
 * from the mouse over a shown chat line or straight through HandleEvent. An accepted click writes
 * the link's markup into the chat input.
 */
#include "client/net/links/LinkHandler_IP.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/text/TextConversion.h"
#include "engine/gui/component/GUIEventNames.h"
#include "tests/client/net/links/ChatLinksFixture.h"

namespace qlx::test::link_handler_ip_test {
namespace {

class LinkHandler_IP : public ChatLinksFixture {};

TEST_F(LinkHandler_IP, OnlyEightToFifteenDigitsAndDotsBecomeALink) {
  struct Case {
    std::vector<std::u16string> arguments;
    std::optional<float> width;  // 8 px per shown character; none: no object
  };
  const Case cases[] = {
      {{u"1.2.3.4"}, std::nullopt},       {{u"10.0.0.1"}, 64.0f},
      {{u"255.255.255.255"}, 120.0f},     {{u"255.255.255.2555"}, std::nullopt},
      {{u"10.0.0.a1"}, std::nullopt},     {{u"10.0.0.1 "}, std::nullopt},
      {{u"10.0.0.1", u"a label"}, 64.0f}, {{}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.arguments.empty() ? u"(none)" : c.arguments.front()));
    const IntrusivePtr<TextObject> object = Build(u"ip", c.arguments);
    ASSERT_EQ(object != nullptr, c.width.has_value());
    if (!object) continue;
    EXPECT_EQ(object->GetNode()->GetVisualProperties()->width, *c.width);
    EXPECT_EQ(object->GetLinkText(), c.arguments.front());
  }
  EXPECT_EQ(Handler(u"ip")->GetId(), 12);
}

TEST_F(LinkHandler_IP, AClickInsertsTheLinkIntoTheInputAndFocusesIt) {
  ShowLine(u"join #{:ip|10.0.0.1} now");
  const std::optional<Vector2i> at = LinkPoint(u":ip|10.0.0.1");
  ASSERT_TRUE(at);
  // Focus is taken away first, so that having it afterwards can only come from the click.
  input->SetFocus(false);
  ClickAt(*at);
  EXPECT_EQ(InputText(), u"#{:ip|10.0.0.1} ");
  EXPECT_TRUE(input->HasFocus());
}

TEST_F(LinkHandler_IP, OnlyAClickOnAValidAddressIsHandled) {
  AttachPanel();
  const IntrusivePtr<LinkHandler> ip = Handler(u"ip");
  struct Case {
    std::vector<std::u16string> arguments;
    int32_t event;
  };
  // The first three rows have a valid address but the wrong event; the last two have a click but
  // no address or one that is too short.
  const Case cases[] = {
      {{u"10.0.0.1"}, kEventRightClick}, {{u"10.0.0.1"}, kEventDoubleClick},
      {{u"10.0.0.1"}, kEventMouseIn},    {{}, kEventClick},
      {{u"1.2.3.4"}, kEventClick},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event);
    EXPECT_FALSE(ip->HandleEvent(c.arguments, c.event));
  }
  EXPECT_EQ(InputText(), u"");
  // The same handler accepts a valid click, so the refusals above are not down to a missing input.
  EXPECT_TRUE(ip->HandleEvent({u"10.0.0.1"}, kEventClick));
  EXPECT_EQ(InputText(), u"#{:ip|10.0.0.1} ");
}

}  // namespace
}  // namespace qlx::test::link_handler_ip_test
