/*
 * Measures, draws and serialises one piece of edit box content. A character chunk keeps a single
 * UTF-16 unit and goes straight to the font, while icons and links keep a token and work through a
 * text object. Refresh rebuilds that object and fills the extents, so it has to run before the
 * size getters mean anything and again after a colour change. CreateNode then clones the object's
 * node for icons and links.
 */
#include "engine/gui/widget/GUIEditBoxChunk.h"

#include "engine/core/text/TextConversion.h"
#include "engine/gui/link/LinkManager.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/registry/IconManager.h"
#include "engine/scene/text/Font.h"
#include "engine/scene/text/TextObject.h"
#include "engine/scene/text/TextStyle.h"

namespace qlx {

namespace {

bool HasEditShadow(uint32_t shadowColour) { return (shadowColour >> 24) != 0; }

}  // namespace

GUIEditBox::Chunk::Chunk(GUIEditBox* box, int32_t kind, std::u16string_view text, uint32_t colour,
                         int32_t penX)
    : box_(box), colour_(colour), kind_(kind), penX_(penX) {
  if (kind_ == kCharacter) {
    character_ = text.empty() ? u'\0' : text.front();
    return;
  }
  token_ = std::u16string(text);
  textObject_ = MakeIntrusive<TextObject>(nullptr, token_, true, Vector2f());
}

GUIEditBox::Chunk::~Chunk() = default;

void GUIEditBox::Chunk::Refresh(const IntrusivePtr<Font>& font) {
  // Cleared first, so a null font or a link that could not be made leaves a zero size instead of
  // the previous measurement.
  extentMin_ = Vector2f();
  extentMax_ = Vector2f();
  const uint32_t shadow = box_->GetShadowColor();
  if (kind_ == kCharacter) {
    if (font) font->GetGlyphOffset(character_, extentMin_, extentMax_);
    return;
  }
  if (kind_ == kIcon) {
    // Without formatting an icon follows the box's text colour and ignores its own; a link uses
    // its own colour in both cases.
    const uint32_t colour = box_->IsFormatted() ? colour_ : box_->GetTextColor();
    IntrusivePtr<SceneNode> node = IconManager::Instance().CreateIconNode(
        WideToUtf8(token_), colour, HasEditShadow(shadow) ? 0 : -1, shadow, true);
    textObject_ = MakeIntrusive<TextObject>(node, token_, true, Vector2f());
  } else {
    const TextStyle style(token_, font, colour_, HasEditShadow(shadow) ? shadow : 0u);
    textObject_ = LinkManager::Instance().CreateLink(style);
  }
  if (!textObject_) return;
  extentMin_ = textObject_->GetBoundsMin();
  extentMax_ = textObject_->GetBoundsMax();
}

IntrusivePtr<SceneNode> GUIEditBox::Chunk::CreateNode(const IntrusivePtr<Font>& font) const {
  if (kind_ != kCharacter) return textObject_ ? textObject_->CloneNode() : nullptr;
  if (!font) return MakeIntrusive<SceneNode>();
  const uint32_t shadow = box_->GetShadowColor();
  const uint32_t colour = box_->IsFormatted() ? colour_ : box_->GetTextColor();
  return font->CreateGlyphNode(character_, colour, HasEditShadow(shadow) ? 0 : -1, shadow);
}

void GUIEditBox::Chunk::Wipe() {
  volatile char16_t* character = &character_;
  *character = 0;
  // Writing through volatile keeps the compiler from dropping the zeros as dead stores when the
  // chunk is about to be destroyed.
  volatile char16_t* token = token_.data();
  for (size_t i = 0; i < token_.size(); ++i) token[i] = 0;
}

std::u16string GUIEditBox::Chunk::GetText(bool markup) const {
  if (kind_ == kCharacter) return std::u16string(1, character_);
  if (kind_ == kIcon) {
    if (!markup || token_.empty()) return std::u16string();
    // With markup on, the token "smile" gives "#{smile}", but "_smile" gives nothing unless the
    // box is in raw markup.
    if (token_.front() == u'_' && !box_->IsRawMarkup()) return std::u16string();
    return u"#{" + token_ + u"}";
  }
  if (markup && (box_->IsRawMarkup() || token_.starts_with(u":_"))) return u"#{" + token_ + u"}";
  return textObject_ ? textObject_->GetLinkText() : std::u16string();
}

}  // namespace qlx
