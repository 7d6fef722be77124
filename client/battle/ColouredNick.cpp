/*
 * Wraps a nick in colour markup, stripping only the nick, since stripping the joined text would
 * take the colour tags too. An unknown index gives #{!4294967295}nick#{!}.
 */
#include "client/battle/ColouredNick.h"

#include "engine/core/text/TextConversion.h"
#include "engine/scene/text/StripMarkup.h"
#include "game/battle/TeamColors.h"

namespace qlx {

namespace {
constexpr uint32_t kUnknownTeamColour = 0xFFFFFFFFu;
}  // namespace

std::u16string BuildColouredNick(std::u16string_view nick, int32_t colourIndex) {
  const uint32_t colour = TeamColors::Find(colourIndex).value_or(kUnknownTeamColour);
  return u"#{!" + Utf8ToWide(std::to_string(colour)) + u"}" + StripAllMarkup(nick) + u"#{!}";
}

}  // namespace qlx
