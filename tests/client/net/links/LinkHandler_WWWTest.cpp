/*
 * Checks the www link handler from two sides: which arguments it turns into a text object, and
 * what a click on the result does. The first test builds objects directly and measures their
 * underline. The second shows a chat line, finds the link in it and clicks there, with a fake
 * opener in place of the browser. The last calls the handler itself with events and arguments it
 * must turn down.
 */
#include "client/net/links/LinkHandler_WWW.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/text/TextConversion.h"
#include "engine/gui/component/GUIEventNames.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualProperties.h"
#include "platform/Environment.h"
#include "tests/client/net/links/ChatLinksFixture.h"
#include "tests/support/FakeOpener.h"

namespace qlx::test::link_handler_www_test {
namespace {

class LinkHandler_WWW : public ChatLinksFixture {
 protected:
  // Falls back to /tmp/opener when TMPDIR is not set.
  static std::filesystem::path OpenerFolder() {
    return std::filesystem::path(platform::GetEnv("TMPDIR").value_or("/tmp")) / "opener";
  }
};

TEST_F(LinkHandler_WWW, OnlyAnAddressTheBrowserWouldOpenBecomesALink) {
  struct Case {
    std::vector<std::u16string> arguments;
    std::optional<float> width;  // 8 px per shown character; none: no object
  };
  const Case cases[] = {
      {{u"http://e.invalid"}, 128.0f},
      {{u"https://e.invalid/a?b=1"}, 184.0f},
      {{u"http://e.invalid", u"x"}, 128.0f},  // a one-character label shows the address
      {{u"http://e.invalid", u"site"}, 32.0f},
      {{u"http://e.invalid", u"#[@2]site"}, 32.0f},  // a line code in the label is dropped
      {{u"javascript:x"}, std::nullopt},
      {{u"javascript:x", u"site"}, std::nullopt},
      {{u"file:///etc/passwd"}, std::nullopt},
      {{u"http://e.invalid/a b"}, std::nullopt},
      {{u"e.invalid"}, std::nullopt},
      {{}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.arguments.empty() ? u"(none)" : c.arguments.front()));
    const IntrusivePtr<TextObject> object = Build(u"www", c.arguments, 0xFF336699u);
    // Has to be fatal: an object where none is expected would go on to read the empty width.
    ASSERT_EQ(object != nullptr, c.width.has_value());
    if (!object) continue;
    const VisualProperties& underline = *object->GetNode()->GetVisualProperties();
    EXPECT_EQ(underline.width, *c.width);
    // Cyan, whatever the style's colour.
    EXPECT_EQ(underline.color[0], 0xFF00FFFFu);
    // The link text stays the address even where the label "site" is what is shown.
    EXPECT_EQ(object->GetLinkText(), c.arguments.front());
  }
  EXPECT_EQ(Handler(u"www")->GetId(), 11);
}

TEST_F(LinkHandler_WWW, AClickOpensTheAddressInTheBrowser) {
  FakeOpener opener(OpenerFolder());
  ShowLine(u"see #{:www|http://e.invalid/x?a=1&b=2|the site}");
  const std::optional<Vector2i> at = LinkPoint(u":www|http://e.invalid/x?a=1&b=2|the site");
  ASSERT_TRUE(at);
  ClickAt(*at);
  // The address comes back whole inside one pair of brackets, so neither ? nor & may split it on
  // the way.
  EXPECT_EQ(opener.WaitForOpener(), "1\n[http://e.invalid/x?a=1&b=2]\n");
  EXPECT_EQ(InputText(), u"");
}

TEST_F(LinkHandler_WWW, OtherEventsAreNotHandled) {
  FakeOpener opener(OpenerFolder());
  const IntrusivePtr<LinkHandler> www = Handler(u"www");
  for (const int32_t event : {kEventRightClick, kEventDoubleClick, kEventMouseIn}) {
    SCOPED_TRACE(event);
    EXPECT_FALSE(www->HandleEvent({u"http://e.invalid"}, event));
  }
  // Here the event is the right one, and the empty argument list is what makes the handler refuse.
  EXPECT_FALSE(www->HandleEvent({}, kEventClick));
  EXPECT_EQ(CountOpenerChildren(), 0);
  EXPECT_FALSE(opener.Opened());
}

}  // namespace
}  // namespace qlx::test::link_handler_www_test
