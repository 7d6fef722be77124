// Stuff's presentation: name colour, display name, modification text and icon markup.
#include <string>

#include "engine/core/text/TextConversion.h"
#include "engine/core/text/TextHelpers.h"
#include "game/model/Stuff.h"
#include "game/model/StuffProto.h"

namespace qlx {

namespace {

constexpr size_t kNameWrapWordsAbove = 25;
constexpr size_t kNameWrapDescriptionAbove = 8;

}  // namespace

uint32_t Stuff::GetNameColor() const {
  // The prototype's special value 1 or 2 decides the colour before any modification is looked at.
  const uint8_t special = prototype ? prototype->special : uint8_t{0};
  if (special == 1) return 0xFFFF00FF;
  if (special == 2) return 0xFF00FF00;
  const uint16_t rank = modifications.GetRank();
  // The tests run upwards, so each band starts where the previous one ended: slot ranks 5, 4 and 2
  // sum to 11 and give 0xFFFF9900.
  if (rank < 1) return 0xFF999999;
  if (rank <= 5) return 0xFF3366FF;
  if (rank <= 9) return 0xFF00FFFF;
  if (rank <= 12) return 0xFFFF9900;
  if (rank <= 14) return 0xFFFFFF00;
  return 0xFFFFFFFF;
}

std::u16string Stuff::GetDisplayName(bool wrap) const {
  if (!prototype) return {};
  std::u16string name;
  if (prototype->special == 0 && !prototype->isPersonal) name = modifications.BuildName();
  // Both lengths count the unlocalised token text, not the words shown on screen.
  if (wrap && name.size() > kNameWrapWordsAbove && prototype->description.size() > kNameWrapDescriptionAbove)
    name += u"\n";
  return name + prototype->description;
}

std::u16string Stuff::BuildModificationText() const {
  // The signed cast prints the colour as a negative decimal: 0xFF999999 becomes -6710887.
  std::u16string text = u"|" + WidenString(Int64ToString(static_cast<int32_t>(GetNameColor())));
  for (int32_t slot = 0; slot < 3; ++slot) {
    // The separator is written even for an empty slot, so the suffix and the description keep
    // their field positions.
    text += u"|";
    const int8_t index = modifications.GetSlot(slot);
    const std::string_view name = StuffModificationSet::NameOf(index);
    if (index != 0 && !name.empty()) text += u"$hierarchy.stuff.modification_" + WidenString(name);
  }
  text += u"|";
  if (modifications.GetRank() > 0) text += u"$hierarchy.stuff.modification_suffix";
  text += u"|";
  if (prototype) text += prototype->description;
  return text;
}

std::u16string Stuff::GetIconMarkup() const {
  if (!prototype) return {};
  const int32_t kind = prototype->GetKind();
  // These two kinds get no markup here, whatever their prototype would return.
  if (kind == 8 || kind == 9) return {};
  return prototype->GetIconMarkup();
}

}  // namespace qlx
