#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "client/net/chat/MSGData.h"
#include "client/net/chat/MessageManager.h"
#include "engine/core/text/TextConversion.h"
#include "engine/gui/widget/EditPosition.h"
#include "engine/gui/widget/GUIEditBox.h"
#include "engine/gui/widget/GUIEditBoxChunk.h"
#include "engine/gui/widget/GUIEditBoxLine.h"
#include "tests/client/net/chat/ChatPanelGlFixture.h"
#include "tests/support/Display.h"
#include "tests/support/scene/FrameCapture.h"

namespace qlx::test::chat_links_gl_test {
namespace {

// The box of a link chunk of the log in the frame's pixels.
struct LinkBox {
  int32_t left = 0;
  int32_t right = 0;
  int32_t top = 0;
  int32_t bottom = 0;
};

// The sample chat panel with an own line holding a nick, an ip and a www link; saved as the chat links
// picture.
class ChatLinksGl : public ChatPanelGlFixture {
 protected:
  // Where the log shows the link chunk with the token: the extent of the window points the log maps to it.
  std::optional<LinkBox> FindLink(const GUIEditBox& log, const std::u16string& token) const {
    std::optional<LinkBox> box;
    // The log: 400 × 200 around (0, −20) from the middle.
    for (int32_t y = -118; y < 78; ++y) {
      for (int32_t x = -198; x < 198; ++x) {
        EditPosition position;
        if (!log.PointToPosition(x, y, position)) continue;
        const GUIEditBox::Line* line = log.GetLine(position.line);
        if (line == nullptr || position.column >= line->GetChunkCount()) continue;
        const GUIEditBox::Chunk& chunk = *line->GetChunk(position.column);
        if (chunk.GetKind() != GUIEditBox::Chunk::kLink || chunk.GetToken() != token) continue;
        if (!box) box = LinkBox{x, x, y, y};
        box->left = std::min(box->left, x);
        box->right = std::max(box->right, x);
        box->top = std::min(box->top, y);
        box->bottom = std::max(box->bottom, y);
      }
    }
    return box;
  }

  // The rows from the box's top to two rows below it whose pixels from its left to one before its right
  // are all near the colour.
  std::vector<int32_t> FullRows(const LinkBox& box, uint32_t rgb) const {
    std::vector<int32_t> rows;
    for (int32_t y = box.top; y <= box.bottom + 2; ++y) {
      bool full = true;
      for (int32_t x = box.left; x < box.right && full; ++x) full = IsNear(At(x, y), rgb);
      if (full) rows.push_back(y);
    }
    return rows;
  }
};

TEST_F(ChatLinksGl, Renders) {
  QLX_REQUIRE_DISPLAY();
  ASSERT_NO_FATAL_FAILURE(ShowPanel());
  MessageManager& chat = Chat();
  chat.FileMessage(MakeIntrusive<MSGData>(
      "Owner1", "", u"#{:nick|Other1|x} #{:ip|10.0.0.1} #{:www|http://e.invalid|the site}", 0));
  ASSERT_NO_FATAL_FAILURE(RunFrames("chat_links"));

  // Each link's underline is one full row under its text: cyan for the www link; for the nick and ip
  // links their text colour at alpha 0x88 over the log's 0xFF101018, which for the own header colour
  // 0xFFFFFF22 is (143, 143, 29) and for the own body colour 0xFFDDDD00 is (125, 125, 11).
  struct Probe {
    const char16_t* token;
    uint32_t underline;
  };
  const Probe probes[] = {
      {u":nick|Owner1", 0x8F8F1D},
      {u":nick|Other1|x", 0x7D7D0B},
      {u":ip|10.0.0.1", 0x7D7D0B},
      {u":www|http://e.invalid|the site", 0x00FFFF},
  };
  std::optional<int32_t> underlineRow;
  for (const Probe& probe : probes) {
    SCOPED_TRACE(WideToUtf8(probe.token));
    const std::optional<LinkBox> box = FindLink(*chatLog, probe.token);
    ASSERT_TRUE(box);
    ASSERT_GT(box->right - box->left, 20);
    const std::vector<int32_t> rows = FullRows(*box, probe.underline);
    ASSERT_EQ(rows.size(), 1u) << At(box->left + 2, box->top + 16);
    if (!underlineRow) underlineRow = rows.front();
    EXPECT_EQ(rows.front(), *underlineRow);
    // Nothing of the text lies under its underline.
    EXPECT_EQ(Count(box->left, rows.front() + 1, box->right, box->bottom + 2,
                    [](const Rgb& c) { return c.r + c.g + c.b > 100; }),
              0);
  }
  // The www text is cyan too, whatever the line's colour.
  const std::optional<LinkBox> www = FindLink(*chatLog, u":www|http://e.invalid|the site");
  ASSERT_TRUE(www);
  int32_t cyan = 0;
  for (int32_t y = www->top; y < *underlineRow; ++y) {
    for (int32_t x = www->left; x <= www->right; ++x) cyan += IsNear(At(x, y), 0x00FFFF) ? 1 : 0;
  }
  EXPECT_GT(cyan, 20);
}

}  // namespace
}  // namespace qlx::test::chat_links_gl_test
