/*
 * Turns a link's arguments into a clickable text object and, on a click, starts the address; both
 * methods take the address from the first argument, and an optional second one changes just the
 * text shown.
 */
#include "client/net/links/LinkHandler_WWW.h"

#include "client/net/links/LinkTextObject.h"
#include "engine/core/system/RunProgram.h"
#include "engine/core/text/TextConversion.h"
#include "engine/gui/component/GUIEventNames.h"
#include "engine/scene/text/StripMarkup.h"
#include "engine/scene/text/TextObject.h"

namespace qlx {

IntrusivePtr<TextObject> LinkHandler_WWW::CreateTextObject(const std::vector<std::u16string>& arguments,
                                                           const TextStyle& style) {
  if (arguments.empty() || !IsOpenableWebAddress(WideToUtf8(arguments.front()))) return nullptr;
  // A label of one character or none counts as missing, and the address itself is shown.
  const std::u16string& shown =
      arguments.size() > 1 && arguments[1].size() > 1 ? arguments[1] : arguments.front();
  // Markup is stripped from the shown text alone; the address goes in unchanged as the link's
  // value.
  return BuildLinkTextObject(StripAllMarkup(shown), arguments.front(), style, kColour, kColour);
}

bool LinkHandler_WWW::HandleEvent(const std::vector<std::u16string>& arguments, int32_t event) {
  if (arguments.empty() || event != kEventClick) return false;
  RunProgram(WideToUtf8(arguments.front()));
  return true;
}

}  // namespace qlx
