#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Vector2.h"
#include "engine/gui/widget/GUIEditBox.h"

namespace qlx {

class Font;
class SceneNode;
class TextObject;

// One piece of an edit box line: a character, an icon or a link.
class GUIEditBox::Chunk : public Counted {
 public:
  static constexpr int32_t kCharacter = 0;
  static constexpr int32_t kIcon = 1;
  static constexpr int32_t kLink = 2;
  // Explicit pen positions are kept inside this range.
  static constexpr int32_t kMaxPenX = 65536;

  // A character takes the text's first unit; an icon or a link keeps the text as its token.
  Chunk(GUIEditBox* box, int32_t kind, std::u16string_view text, uint32_t colour, int32_t penX);
  ~Chunk() override;

  // Measures the chunk in the font; icons and links build their text objects again.
  void Refresh(const IntrusivePtr<Font>& font);
  // The drawn node; null for an icon or link without a text object.
  IntrusivePtr<SceneNode> CreateNode(const IntrusivePtr<Font>& font) const;
  std::u16string GetText(bool markup) const;
  // Overwrites the character and the token with zeros (masked boxes hold passwords).
  void Wipe();

  int32_t GetKind() const { return kind_; }
  bool IsCharacter() const { return kind_ == kCharacter; }
  char16_t GetCharacter() const { return character_; }
  uint32_t GetColour() const { return colour_; }
  void SetColour(uint32_t colour) { colour_ = colour; }
  int32_t GetPenX() const { return penX_; }
  // The icon name or the link text (":" type and arguments); empty for characters.
  const std::u16string& GetToken() const { return token_; }
  const IntrusivePtr<TextObject>& GetTextObject() const { return textObject_; }
  const Vector2f& GetExtentMin() const { return extentMin_; }
  const Vector2f& GetExtentMax() const { return extentMax_; }
  float GetWidth() const { return extentMax_.x - extentMin_.x; }
  float GetHeight() const { return extentMax_.y - extentMin_.y; }

 private:
  GUIEditBox* box_;
  uint32_t colour_;
  int32_t kind_;
  char16_t character_ = 0;
  Vector2f extentMin_;
  Vector2f extentMax_;
  int32_t penX_;
  IntrusivePtr<TextObject> textObject_;
  std::u16string token_;
};

}  // namespace qlx
