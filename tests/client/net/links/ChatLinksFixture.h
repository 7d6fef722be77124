#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/net/DataGram.h"
#include "client/net/GameClient.h"
#include "client/net/OutgoingObserver.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Vector2.h"
#include "engine/gui/link/LinkHandler.h"
#include "engine/gui/link/LinkManager.h"
#include "engine/gui/widget/GUIEditBox.h"
#include "engine/gui/widget/GUIEditBoxChunk.h"
#include "engine/gui/widget/GUIEditBoxLine.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/text/TextObject.h"
#include "engine/scene/text/TextStyle.h"
#include "tests/client/net/chat/ChatFixture.h"
#include "tools/testpeer/FrameBuilder.h"

namespace qlx::test {

// The chat's link handlers as the game client registered them, over the sample chat panel: the log shows
// lines with links, clicks go through the frame script to the log's link chunks.
class ChatLinksFixture : public ChatFixture {
 protected:
  // "/whois Other1" to the location.
  static constexpr const char* kWhoisOther1 =
      "204: 00 00 0D 00 2F 00 77 00 68 00 6F 00 69 00 73 00 20 00 4F 00 74 00 68 00 65 00 72 00 31 00";

  void SetUp() override {
    ChatFixture::SetUp();
    Client();
    sent = std::make_shared<SentRequests>();
    OutgoingObserver::Set(sent);
  }

  // Every chat line the game client was handed, as "204: <body hex>".
  class SentRequests : public OutgoingObserver {
   public:
    void OnSend(Server server, const DataGram& message) override {
      if (server != Server::kGame || message.id != 204) return;
      const int32_t size = message.BodySize();
      says.push_back(size > 0 ? "204: " + testpeer::ToHex(message.body->GetData(), size_t(size)) : "204:");
    }
    std::vector<std::string> says;
  };
  std::vector<std::string> SentSays() const { return sent->says; }

  // Frames past the chat's flood interval (500 ms) from the start, so that a line may be sent.
  void PassFloodInterval() { script->Idle(32); }

  // Types the text into the focused input, one frame.
  void Type(std::u16string_view text) {
    for (char16_t c : text) ScreenFixture::input->typed.push_back(c);
    script->Idle(1);
  }

  static IntrusivePtr<LinkHandler> Handler(const std::u16string& type) {
    return LinkManager::Instance().FindHandler(type);
  }
  // The handler's object for the arguments in the default style (block font, colour 0).
  static IntrusivePtr<TextObject> Build(const std::u16string& type,
                                        const std::vector<std::u16string>& arguments, uint32_t colour = 0) {
    const IntrusivePtr<LinkHandler> handler = Handler(type);
    EXPECT_TRUE(handler) << "no handler";
    if (!handler) return nullptr;
    return handler->CreateTextObject(arguments, TextStyle(u"", nullptr, colour, 0));
  }

  // The panel shown with a location channel holding one line of Other1's with the text.
  void ShowLine(const std::u16string& text) {
    AttachPanel();
    Chat().CreateChannel("", true, true);
    Chat().FileMessage(Message("Other1", "", text));
    script->Run(Frame(-1000, -1000).Times(2));
  }

  // The middle of where the log (400 × 200 around (0, −20)) shows the link chunk with the token, in the
  // frame script's screen-centred pixels.
  std::optional<Vector2i> LinkPoint(const std::u16string& token) const {
    std::optional<Vector2i> low;
    Vector2i high;
    for (int32_t y = -116; y < 78; y += 2) {
      for (int32_t x = -196; x < 196; x += 2) {
        EditPosition position;
        if (!chatLog->PointToPosition(x, y, position)) continue;
        const GUIEditBox::Line* line = chatLog->GetLine(position.line);
        if (line == nullptr || position.column >= line->GetChunkCount()) continue;
        const GUIEditBox::Chunk& chunk = *line->GetChunk(position.column);
        if (chunk.GetKind() != GUIEditBox::Chunk::kLink || chunk.GetToken() != token) continue;
        if (!low) {
          low = Vector2i(x, y);
          high = Vector2i(x, y);
        }
        low->x = std::min(low->x, x);
        high = Vector2i(std::max(high.x, x), y);
      }
    }
    if (!low) return std::nullopt;
    return Vector2i((low->x + high.x) / 2, (low->y + high.y) / 2);
  }

  // A left click at the point, over three frames.
  void ClickAt(const Vector2i& at, std::vector<int32_t> held = {}) {
    script->Run(
        {Frame(at.x, at.y).Hold(held), Frame(at.x, at.y, true).Hold(held), Frame(at.x, at.y).Hold(held)});
  }
  void RightClickAt(const Vector2i& at) {
    script->Run({Frame(at.x, at.y), Frame(at.x, at.y, false, true), Frame(at.x, at.y)});
  }

  std::u16string InputText() const { return input->GetText(false, false); }

  std::shared_ptr<SentRequests> sent;
};

}  // namespace qlx::test
