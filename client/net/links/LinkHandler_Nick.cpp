/*
 * Shows nick links and turns mouse clicks on them into chat actions. A click writes the link into
 * the chat input or, with Ctrl held, opens a channel with that player; a right click or double
 * click asks for whois data. Because single clicks may already have written links before the
 * double click arrives, InsertLink records the input's undo positions and OnDoubleClick uses them
 * to take those links out again.
 */
#include "client/net/links/LinkHandler_Nick.h"

#include "client/net/GameClient.h"
#include "client/net/chat/ChatRequests.h"
#include "client/net/chat/MessageManager.h"
#include "client/net/chat/MsgChannelData.h"
#include "client/net/links/IsAllOf.h"
#include "client/net/links/LinkTextObject.h"
#include "client/net/links/NickAlphabet.h"
#include "engine/core/base/Singleton.h"
#include "engine/core/text/TextConversion.h"
#include "engine/gui/component/GUIEventNames.h"
#include "engine/gui/input/InputManager.h"
#include "engine/gui/widget/GUIEditBox.h"
#include "engine/gui/widget/GUITabItem.h"
#include "engine/scene/text/StripMarkup.h"
#include "engine/scene/text/TextObject.h"
#include "engine/scene/text/TextStyle.h"
#include "game/model/Player.h"

namespace qlx {

namespace {

bool IsCtrlHeld() {
  InputManager& input = InputManager::Instance();
  return input.IsKeyDown(LinkHandler_Nick::kLeftCtrlKey) || input.IsKeyDown(LinkHandler_Nick::kRightCtrlKey);
}

bool IsOwnNick(const GameClient& client, const std::u16string& nick) {
  const IntrusivePtr<Player>& player = client.GetPlayer();
  // Both sides are raised to upper case, so "Bob" and "BOB" count as the same nick.
  return player && ToUpper(NarrowString(nick)) == ToUpper(player->nick);
}

}  // namespace

bool LinkHandler_Nick::IsValidValue(const std::u16string& value) {
  // Every unit itself, not only its low byte, must be a nick character: a nick is plain ASCII.
  return value.size() >= kMinLength && value.size() <= kMaxLength && IsAllOf(value, NickAlphabet);
}

IntrusivePtr<TextObject> LinkHandler_Nick::CreateTextObject(const std::vector<std::u16string>& arguments,
                                                            const TextStyle& style) {
  if (arguments.empty() || !IsValidValue(arguments.front())) return nullptr;
  std::u16string shown = arguments.front();
  // The second argument is free text, so its markup is stripped; it is only shown, while the link
  // value stays the bare nick.
  if (arguments.size() > 1) shown += u" [" + StripAllMarkup(arguments[1]) + u"]";
  const uint32_t colour = style.color != 0 ? style.color : kDefaultLinkColour;
  return BuildLinkTextObject(shown, arguments.front(), style, colour, LinkUnderlineColour(colour));
}

bool LinkHandler_Nick::HandleEvent(const std::vector<std::u16string>& arguments, int32_t event) {
  if (arguments.empty() || !IsValidValue(arguments.front())) return false;
  const std::u16string& nick = arguments.front();
  switch (event) {
    case kEventClick:
      OnClick(nick);
      return true;
    case kEventRightClick:
      clickInsertions_ = 0;
      RequestWhois(NarrowString(nick));
      return true;
    case kEventDoubleClick:
      OnDoubleClick(nick);
      return true;
    default:
      return false;
  }
}

void LinkHandler_Nick::OnClick(const std::u16string& nick) {
  GameClient* client = Singleton<GameClient>::Peek();
  if (client == nullptr) return;
  MessageManager& chat = client->GetMessageManager();
  const IntrusivePtr<GUIEditBox>& input = chat.GetInput();
  if (IsCtrlHeld()) {
    clickInsertions_ = 0;
    // No channel is opened with oneself, though the input still gets the focus below.
    if (!IsOwnNick(*client, nick)) {
      const std::string key = NarrowString(nick);
      if (const IntrusivePtr<MsgChannelData> channel = chat.FindChannel(key)) {
        channel->UpdateTab(true);
      } else {
        chat.CreateChannel(key, true, true);
      }
    }
  } else if (input) {
    InsertLink(*input, nick);
  }
  if (input) input->SetFocus(true);
}

void LinkHandler_Nick::InsertLink(GUIEditBox& input, const std::u16string& nick) {
  const int32_t before = input.GetUndoIndex();
  input.InsertText(u"#{:nick|" + nick + u"} ", 0);
  const int32_t after = input.GetUndoIndex();
  // An unchanged undo index means that nothing was inserted, so the earlier record stays valid.
  if (after == before) return;
  // Follows straight on the previous click's insertion: the two are the latest pair.
  const bool follows = clickInsertions_ > 0 && clickedInput_ == &input && before == undoAfterClicks_;
  // Covers at most the last two clicks. If each insertion adds one undo step, clicks from 5 to 6
  // and from 6 to 7 give 5 here, and a third click moves it to 6.
  undoBeforeClicks_ = follows ? lastClickUndo_ : before;
  clickInsertions_ = follows ? 2 : 1;
  clickedInput_ = &input;
  lastClickUndo_ = before;
  undoAfterClicks_ = after;
}

void LinkHandler_Nick::OnDoubleClick(const std::u16string& nick) {
  GameClient* client = Singleton<GameClient>::Peek();
  const IntrusivePtr<GUIEditBox> input = client != nullptr ? client->GetMessageManager().GetInput() : nullptr;
  // Undo runs only if the input is the same and its index has not moved since the last click;
  // otherwise it would take back something the player typed.
  if (input && clickInsertions_ > 0 && clickedInput_ == input.get() &&
      input->GetUndoIndex() == undoAfterClicks_) {
    // With 5 before the clicks and 7 after them, two steps remove both links.
    for (int32_t steps = undoAfterClicks_ - undoBeforeClicks_; steps > 0; --steps) input->Undo();
  }
  // Clears the record so that a later double click cannot undo the same steps again.
  clickInsertions_ = 0;
  clickedInput_ = nullptr;
  RequestWhois(NarrowString(nick));
}

}  // namespace qlx
