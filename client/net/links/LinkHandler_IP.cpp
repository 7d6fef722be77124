/*
 * Shows "ip" links and, on a click, writes the same link into the chat input. Drawing and clicking
 * both check the value with IsValidValue first.
 */
#include "client/net/links/LinkHandler_IP.h"

#include "client/net/GameClient.h"
#include "client/net/chat/MessageManager.h"
#include "client/net/links/IsAllOf.h"
#include "client/net/links/LinkTextObject.h"
#include "engine/core/base/Singleton.h"
#include "engine/gui/component/GUIEventNames.h"
#include "engine/gui/widget/GUIEditBox.h"
#include "engine/scene/text/TextObject.h"
#include "engine/scene/text/TextStyle.h"

namespace qlx {

bool LinkHandler_IP::IsValidValue(const std::u16string& value) {
  return value.size() >= kMinLength && value.size() <= kMaxLength && IsAllOf(value, u".0123456789");
}

IntrusivePtr<TextObject> LinkHandler_IP::CreateTextObject(const std::vector<std::u16string>& arguments,
                                                          const TextStyle& style) {
  if (arguments.empty() || !IsValidValue(arguments.front())) return nullptr;
  // A style colour of 0 stands for none set.
  const uint32_t colour = style.color != 0 ? style.color : kDefaultLinkColour;
  return BuildLinkTextObject(arguments.front(), arguments.front(), style, colour,
                             LinkUnderlineColour(colour));
}

bool LinkHandler_IP::HandleEvent(const std::vector<std::u16string>& arguments, int32_t event) {
  if (arguments.empty() || event != kEventClick || !IsValidValue(arguments.front())) return false;
  GameClient* client = Singleton<GameClient>::Peek();
  // The click counts as handled even when there is no client or input to write to.
  if (client == nullptr) return true;
  if (const IntrusivePtr<GUIEditBox> input = client->GetMessageManager().GetInput()) {
    input->InsertText(u"#{:ip|" + arguments.front() + u"} ", 0);
    input->SetFocus(true);
  }
  return true;
}

}  // namespace qlx
