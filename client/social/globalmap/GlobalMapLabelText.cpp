#include "client/social/globalmap/GlobalMapLabelText.h"

#include <string_view>

#include "engine/core/text/TextConversion.h"
#include "game/model/LocationArea.h"
#include "game/model/Player.h"

namespace qlx {

namespace {

// The title's line below the area's picture: white on a dark plate.
constexpr std::u16string_view kTitleLine = u"\n#[!0x88000000]#[@0]#[*0]#{!0xFFFFFFFF}";

}  // namespace

std::u16string GlobalMapLabelText(const LocationArea& area, const IntrusivePtr<Player>& viewer) {
  std::u16string text;
  if (area.IsOutpost()) {
    // The owner's emblem leads the title's line, clear of the marks on the area's picture.
    text = std::u16string(kTitleLine);
    if (area.ownerClanId != 0) text += u"#{clan" + WidenString(std::to_string(area.ownerClanId)) + u"} ";
    return text + area.GetTitle();
  }
  if (viewer && !area.CanEnter(viewer)) text = u"#[*0]#{lock}";
  return text + std::u16string(kTitleLine) + area.GetTitle();
}

}  // namespace qlx
