#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Vector2.h"

namespace qlx {

class QlxTexture;
class SceneNode;
class XMLElement;
template <typename Target>
class XMLKeyTable;

// A bitmap font: glyph rectangles in one texture, a line height, a material and a four-corner gradient
// that rich text sets while it builds a line. Fonts live in numbered slots of the process-wide table.
class Font : public Counted {
 public:
  // One glyph's rectangle in the font texture, in pixels.
  class Character : public Counted {
   public:
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
  };

  // Slots above this are refused: a slot sizes the table.
  static constexpr int32_t kMaxSlot = 255;
  // Glyph ids above this are ignored: no UTF-16 unit reaches them.
  static constexpr int32_t kMaxGlyphId = 0xFFFF;
  // Shadow types: none, one pixel to the lower right, one to the lower left, the glyph grown by a tenth, and
  // an outline: copies up to kOutlineReach pixels around the glyph, a dark rim as wide as its strokes; the
  // wide outline reaches kWideOutlineReach, for the broader strokes of a large bold font.
  static constexpr int32_t kShadowNone = -1;
  static constexpr int32_t kShadowOutline = 3;
  static constexpr int32_t kShadowWideOutline = 4;
  static constexpr int32_t kOutlineReach = 2;
  static constexpr int32_t kWideOutlineReach = 3;

  // Reads the file into the slot (the table grows to it), replacing the font that was there.
  static void Load(int32_t slot, const std::string& file);
  // The font of the slot, or null for a negative, unknown or empty slot.
  static IntrusivePtr<Font> GetByIndex(int32_t slot);

  Font(const std::string& file, int32_t slot);
  ~Font() override;

  // Reads the font file through the node repository's XML cache; false (and a glyph-less font) when the
  // file cannot be read.
  bool LoadFromFile(const std::string& file);

  // The glyph of the code unit, else the default glyph (which may be null).
  IntrusivePtr<Character> GetGlyph(char16_t character) const;
  float GetCharWidth(char16_t character) const;
  // Sum of the glyph widths; markup counts as characters.
  float GetTextWidth(std::u16string_view text) const;
  // The glyph's box around its centre; control characters other than U+000C have no width.
  void GetGlyphOffset(char16_t character, Vector2f& min, Vector2f& max) const;
  // Corner colours of the following glyphs; all 0 clears the gradient.
  void SetGradient(uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4);

  // Lays one line out under the line node: glyphs, and with markup on colours, gradients, shadows, pen
  // moves, icons and links. Always true.
  bool BuildTextLine(std::u16string_view text, const IntrusivePtr<SceneNode>& lineNode, uint32_t color,
                     int32_t shadowType, uint32_t shadowColor, bool markup);
  // The node of one character with its shadow children (one, or an outline's ring of copies); an empty
  // node when the font has no glyph for it.
  IntrusivePtr<SceneNode> CreateGlyphNode(char16_t character, uint32_t color, int32_t shadowType,
                                          uint32_t shadowColor);

  int32_t GetFontType() const { return fontType_; }
  float GetLineHeight() const { return lineHeight_; }
  int32_t GetMaterial() const { return material_; }
  const std::string& GetTexturePath() const { return texturePath_; }
  // The texture once GetTexture has loaded it; null before (nothing is loaded).
  const QlxTexture* GetLoadedTexture() const { return texture_.get(); }
  const uint32_t* GetGradient() const { return gradient_; }
  bool HasGradient() const;
  const std::vector<IntrusivePtr<Character>>& GetGlyphs() const { return glyphs_; }
  const IntrusivePtr<Character>& GetDefaultGlyph() const { return defaultGlyph_; }
  // The texture, asked from the renderer on first use.
  const IntrusivePtr<QlxTexture>& GetTexture();

 private:
  struct FileReading;
  static const XMLKeyTable<FileReading>& Keys();
  void ReadCharacter(const IntrusivePtr<XMLElement>& element, const std::string& file, bool& haveFirst);

  int32_t fontType_ = 0;
  uint32_t gradient_[4] = {0, 0, 0, 0};
  float lineHeight_ = 0.0f;
  std::vector<IntrusivePtr<Character>> glyphs_;
  IntrusivePtr<Character> defaultGlyph_;
  std::string texturePath_;
  IntrusivePtr<QlxTexture> texture_;
  bool textureRequested_ = false;
  int32_t material_ = 2;
};

}  // namespace qlx
