/*
 * Holds the text and state of one tab, filled either from code or from a layout element through a
 * static table of attribute handlers. Handlers write simple settings straight to the item, while
 * captions and fonts gather in a temporary struct until the whole element is read. Two private
 * setters then store each caption with its font and colour, let one caption stand in for a missing
 * other, and measure both again. The getters choose between the normal and selected variant.
 */
#include "engine/gui/widget/GUITabItem.h"

#include <cmath>
#include <optional>

#include "engine/core/text/Parsing.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/core/xml/XMLKeyTable.h"
#include "engine/gui/text/MeasureText.h"

namespace qlx {

namespace {

constexpr uint32_t kItemWhite = 0xFFFFFFFFu;

// What an "item" element declares.
struct TabItemLayout {
  // Keeps a reference to the item, so this object must not outlive it; it exists only inside the
  // element constructor.
  explicit TabItemLayout(GUITabItem& target) : item(target) {}
  GUITabItem& item;
  int32_t font = 0;
  std::optional<int32_t> selectedFont;
  std::u16string caption;
  std::u16string selectedCaption;
};

using ItemValue = const XMLKeyValue&;
constexpr XMLKeyPlace kItemAttribute = XMLKeyPlace::kAttribute;

std::u16string ItemLocalizedText(ItemValue v) { return Localize(Utf8ToWide(v.text)); }

// NaN and infinity become 0, which keeps them out of the item's widths.
float ItemFiniteWidth(ItemValue v) {
  const double width = ToDouble(v.text);
  return std::isfinite(width) ? static_cast<float>(width) : 0.0f;
}

// The table is built on the first call and shared by later ones, so the handlers capture nothing
// and reach the item through the layout argument.
const XMLKeyTable<TabItemLayout>& TabItemKeys() {
  static const XMLKeyTable<TabItemLayout> keys = {
      {"hint", [](TabItemLayout& l, ItemValue v) { l.item.SetHint(ItemLocalizedText(v)); }, kItemAttribute},
      {"id", [](TabItemLayout& l, ItemValue v) { l.item.SetId(ToInt64(v.text)); }, kItemAttribute},
      {"removable", [](TabItemLayout& l, ItemValue v) { l.item.SetRemovable(StringToBool(v.text)); },
       kItemAttribute},
      {"highlighted", [](TabItemLayout& l, ItemValue v) { l.item.SetHighlighted(StringToBool(v.text)); },
       kItemAttribute},
      {"rightaligned", [](TabItemLayout& l, ItemValue v) { l.item.SetRightAligned(StringToBool(v.text)); },
       kItemAttribute},
      {"visible",
       [](TabItemLayout& l, ItemValue v) {
         // An empty attribute leaves the item's current visibility alone instead of parsing an
         // empty string as a flag.
         if (!v.text.empty()) l.item.SetVisible(StringToBool(v.text));
       },
       kItemAttribute},
      {"width", [](TabItemLayout& l, ItemValue v) { l.item.SetWidth(ItemFiniteWidth(v)); }, kItemAttribute},
      {"selectedwidth", [](TabItemLayout& l, ItemValue v) { l.item.SetSelectedWidth(ItemFiniteWidth(v)); },
       kItemAttribute},
      {"font", [](TabItemLayout& l, ItemValue v) { l.font = ToInt(v.text); }, kItemAttribute},
      {"caption", [](TabItemLayout& l, ItemValue v) { l.caption = ItemLocalizedText(v); }, kItemAttribute},
      {"selectedfont",
       [](TabItemLayout& l, ItemValue v) {
         // An empty value leaves the optional unset, so the normal font is used later; font 0
         // given explicitly still counts as a choice.
         if (!v.text.empty()) l.selectedFont = ToInt(v.text);
       },
       kItemAttribute},
      {"captionselected", [](TabItemLayout& l, ItemValue v) { l.selectedCaption = ItemLocalizedText(v); },
       kItemAttribute},
  };
  return keys;
}

}  // namespace

GUITabItem::GUITabItem() {
  captionStyle_.fontSlot = 0;
  selectedCaptionStyle_.fontSlot = 0;
}

// The caption is stored as passed, without localization, in font slot 0 and white, and serves for
// the selected state too.
GUITabItem::GUITabItem(const std::u16string& caption, const std::u16string& hint, int64_t id, bool removable)
    : GUITabItem() {
  hint_ = hint;
  id_ = id;
  removable_ = removable;
  StoreNormalCaption(caption, 0, kItemWhite);
}

// A null element leaves the defaults.
GUITabItem::GUITabItem(const IntrusivePtr<XMLElement>& element) : GUITabItem() {
  if (!element) return;
  TabItemLayout layout(*this);
  TabItemKeys().Read(layout, *element);
  // The handlers have already localized both captions, so the storing methods are called directly;
  // the public setters would localize a second time. The order matters too: with only
  // "captionselected" given, this call stores an empty caption and the next one fills both states.
  StoreNormalCaption(layout.caption, layout.font, kItemWhite);
  SetCaptionText(layout.selectedCaption, layout.selectedFont.value_or(layout.font), kItemWhite);
}

void GUITabItem::SetNormalCaption(const std::u16string& text, int32_t font, uint32_t colour) {
  StoreNormalCaption(Localize(text), font, colour);
}

void GUITabItem::SetCaption(const std::u16string& text, int32_t font, uint32_t colour) {
  SetCaptionText(Localize(text), font, colour);
}

// Copies to the selected caption only while that is empty, so a later call changes the normal
// caption alone.
void GUITabItem::StoreNormalCaption(const std::u16string& text, int32_t font, uint32_t colour) {
  caption_ = text;
  captionStyle_.fontSlot = font;
  captionStyle_.color = colour;
  if (selectedCaption_.empty()) {
    selectedCaption_ = text;
    selectedCaptionStyle_.fontSlot = font;
    selectedCaptionStyle_.color = colour;
  }
  MeasureCaptions();
}

void GUITabItem::SetCaptionText(const std::u16string& text, int32_t font, uint32_t colour) {
  // Empty text changes nothing, so a selected caption copied from the normal one survives, along
  // with its font and colour.
  if (text.empty()) return;
  selectedCaption_ = text;
  selectedCaptionStyle_.fontSlot = font;
  selectedCaptionStyle_.color = colour;
  if (caption_.empty()) {
    caption_ = text;
    captionStyle_.fontSlot = font;
    captionStyle_.color = colour;
  }
  MeasureCaptions();
}

float GUITabItem::EvenPixels(float size) {
  // The negated comparison also catches NaN, which fails every ordering test.
  if (!(size > 0.0f) || !std::isfinite(size)) return 0.0f;
  float whole = std::floor(size);
  if (std::fmod(whole, 2.0f) != 0.0f) whole += 1.0f;
  return whole;
}

// Must run after any change to a text or font slot, since the getters return these stored sizes
// without measuring.
void GUITabItem::MeasureCaptions() {
  const Vector2f normal = MeasureText(captionStyle_.fontSlot, caption_);
  captionSize_ = Vector2f(EvenPixels(normal.x), EvenPixels(normal.y));
  const Vector2f selected = MeasureText(selectedCaptionStyle_.fontSlot, selectedCaption_);
  selectedCaptionSize_ = Vector2f(EvenPixels(selected.x), EvenPixels(selected.y));
}

// The style and size getters repeat this same test, so text, font and size come from the same
// variant; change all three together.
const std::u16string& GUITabItem::GetCaptionText(bool selected) const {
  return selected && !selectedCaption_.empty() ? selectedCaption_ : caption_;
}

const CaptionStyle& GUITabItem::GetTextStyle(bool selected) const {
  return selected && !selectedCaption_.empty() ? selectedCaptionStyle_ : captionStyle_;
}

const Vector2f& GUITabItem::GetCaptionSize(bool selected) const {
  return selected && !selectedCaption_.empty() ? selectedCaptionSize_ : captionSize_;
}

}  // namespace qlx
