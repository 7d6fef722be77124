#include "client/social/globalmap/GlobalMapLabelText.h"

#include "engine/core/text/TextConversion.h"
#include "game/model/LocationArea.h"
#include "game/model/Player.h"

namespace qlx {

std::u16string GlobalMapLabelText(const LocationArea& area, const IntrusivePtr<Player>& viewer) {
  if (area.IsOutpost()) {
    if (area.ownerClanId == 0) return {};
    return u"#{clan" + WidenString(std::to_string(area.ownerClanId)) + u"}";
  }
  std::u16string text;
  if (viewer && !area.CanEnter(viewer)) text = u"#[*0]#{lock}";
  return text + u"\n#[!0x88000000]#[@0]#[*0]#{!0xFFFFFFFF}" + area.GetTitle();
}

}  // namespace qlx
