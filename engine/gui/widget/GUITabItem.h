#pragma once

#include <cstdint>
#include <string>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Vector2.h"
#include "engine/gui/style/CaptionStyle.h"

namespace qlx {

class XMLElement;

// One tab of a tab strip: its captions (normal and selected) with their measured sizes, its widths, its
// flags and the caller's key.
class GUITabItem : public Counted {
 public:
  GUITabItem();
  // The code constructor: the caption in font 0, white; caption and hint are shown as given.
  GUITabItem(const std::u16string& caption, const std::u16string& hint, int64_t id, bool removable);
  // Reads an "item" or "tab" element; its texts are localised.
  explicit GUITabItem(const IntrusivePtr<XMLElement>& element);

  // The item stores and shows its texts as they are set. SetNormalCaption and SetCaption localise the text
  // (language keys); SetCaptionText takes it as given (names, chat and other outside text).
  // Sets the caption; an empty selected caption takes the same text, font and colour.
  void SetNormalCaption(const std::u16string& text, int32_t font, uint32_t colour);
  // Sets the selected caption (an empty text is ignored); an empty caption takes the same values.
  void SetCaption(const std::u16string& text, int32_t font, uint32_t colour);
  void SetCaptionText(const std::u16string& text, int32_t font, uint32_t colour);
  // Both captions' sizes, each dimension rounded down to whole pixels and then up to even.
  void MeasureCaptions();
  // 13.7 -> 14, 14.2 -> 14, 15 -> 16; NaN and negative sizes give 0.
  static float EvenPixels(float size);

  // The selected caption while selected and not empty, else the caption; the style by the same rule.
  const std::u16string& GetCaptionText(bool selected) const;
  const CaptionStyle& GetTextStyle(bool selected) const;
  const Vector2f& GetCaptionSize(bool selected) const;

  const std::u16string& GetHint() const { return hint_; }
  // Shown as given.
  void SetHint(const std::u16string& hint) { hint_ = hint; }
  int64_t GetId() const { return id_; }
  void SetId(int64_t id) { id_ = id; }
  bool IsRemovable() const { return removable_; }
  void SetRemovable(bool on) { removable_ = on; }
  // The attention mark; selecting the tab clears it.
  bool IsHighlighted() const { return highlighted_; }
  void SetHighlighted(bool on) { highlighted_ = on; }
  bool IsRightAligned() const { return rightAligned_; }
  void SetRightAligned(bool on) { rightAligned_ = on; }
  bool IsVisible() const { return visible_; }
  void SetVisible(bool on) { visible_ = on; }
  // Below 1 the caption's size counts.
  float GetWidth(bool selected) const { return selected ? selectedWidth_ : width_; }
  void SetWidth(float width) { width_ = width; }
  void SetSelectedWidth(float width) { selectedWidth_ = width; }
  const std::u16string& GetNormalCaption() const { return caption_; }
  const std::u16string& GetSelectedCaption() const { return selectedCaption_; }

 private:
  void StoreNormalCaption(const std::u16string& text, int32_t font, uint32_t colour);

  std::u16string hint_;
  int64_t id_ = 0;
  bool removable_ = false;
  bool highlighted_ = false;
  bool rightAligned_ = false;
  bool visible_ = true;
  float width_ = 0.0f;
  float selectedWidth_ = 0.0f;
  std::u16string caption_;
  std::u16string selectedCaption_;
  CaptionStyle captionStyle_;
  CaptionStyle selectedCaptionStyle_;
  Vector2f captionSize_;
  Vector2f selectedCaptionSize_;
};

}  // namespace qlx
