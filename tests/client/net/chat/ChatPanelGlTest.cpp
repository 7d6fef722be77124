#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "client/net/chat/MSGData.h"
#include "client/net/chat/MessageManager.h"
#include "engine/core/tasks/FileTime.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/widget/GUITab.h"
#include "engine/gui/widget/GUITabItem.h"
#include "tests/client/net/chat/ChatPanelGlFixture.h"
#include "tests/support/Display.h"

namespace qlx::test::chat_panel_gl_test {
namespace {

// The private body colour and the system line's red, as drawn.
bool IsPrivateInk(const Rgb& c) { return c.r < 80 && c.g > 200 && c.b > 200; }
bool IsRedInk(const Rgb& c) { return c.r > 200 && c.g < 60 && c.b < 60; }

// The sample chat panel with a private line and a red notice; saved as the chat panel picture.
class ChatPanelGl : public ChatPanelGlFixture {};

TEST_F(ChatPanelGl, Renders) {
  QLX_REQUIRE_DISPLAY();
  ASSERT_NO_FATAL_FAILURE(ShowPanel());
  MessageManager& chat = Chat();
  // Lines with a time carry no channel label, so the private line keeps its own colour.
  const auto time = static_cast<int64_t>(MakeFileTime(2024, 5, 1, 12, 30, 5));
  chat.FileMessage(MakeIntrusive<MSGData>("Other1", "", u"hello from the harbour", time));
  chat.FileMessage(MakeIntrusive<MSGData>("nick1", "Owner1", u"a word in private", time));
  ASSERT_EQ(tabs->GetItemCount(), 2);
  tabs->Select(1);
  chat.FileMessage(MakeIntrusive<MSGData>("", "$sc", u"#{!0xFFFF0000}a red notice", time));
  ASSERT_NO_FATAL_FAILURE(RunFrames("chat_panel"));

  // The log (400 × 200 around (0, -20)) shows the private line and the red notice.
  EXPECT_GT(Count(-200, -120, 200, 80, IsPrivateInk), 40);
  EXPECT_GT(Count(-200, -120, 200, 80, IsRedInk), 40);
  // Two tabs along the strip: each has its frame drawn where its title sits.
  const int32_t stripY = static_cast<int32_t>(tabs->GetRoot()->GetWorldPosition().y);
  for (int32_t index = 0; index < 2; ++index) {
    SCOPED_TRACE(index);
    const auto title = tabs->GetSlot(index)->FindComponent("tabtitle", false);
    ASSERT_TRUE(title->IsVisible());
    const int32_t x = static_cast<int32_t>(title->GetWorldPosition().x);
    EXPECT_GT(Count(x, stripY - 6, x + 12, stripY + 6, [](const Rgb& c) { return c.r + c.g + c.b > 90; }), 20)
        << At(x, stripY);
  }
  EXPECT_EQ(tabs->GetItem(1)->GetNormalCaption(), u"nick1");
}

}  // namespace
}  // namespace qlx::test::chat_panel_gl_test
