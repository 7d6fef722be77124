/*
 * Turns a font's XML file into glyph rectangles indexed by character code and builds scene nodes
 * from them. Load stores a new font in its slot, and the constructor reads the file through a key
 * table whose handlers write straight into the font. For drawing, BuildTextLine hands each line to
 * a TextLinePen, while CreateGlyphNode makes the node of one character and its shadow copies. The
 * gradient belongs to the font and not to the line, so one left set colours the glyphs built after
 * it.
 */
#include "engine/scene/text/Font.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/log/LogLine.h"
#include "engine/core/text/Parsing.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/core/xml/XMLKeyTable.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/render/QlxTexture.h"
#include "engine/scene/render/QuadRenderer.h"
#include "engine/scene/repository/SceneRepository.h"
#include "engine/scene/text/FontTable.h"
#include "engine/scene/text/TextLinePen.h"

namespace qlx {

namespace {

constexpr size_t kInitialGlyphs = 256;

// A decimal number of the font file; non-finite readings are refused as 0.
float ReadNumber(const std::string& text, const char* what, const std::string& file) {
  // Finite values are refused too from a magnitude of 1.0e7 on.
  const double value = ToDouble(text);
  if (std::isfinite(value) && std::fabs(value) < 1.0e7) return static_cast<float>(value);
  LogLine(LogLevel::Warning) << "qlx::Font::LoadFromFile: " << what << " \"" << text << "\" ignored in "
                             << file;
  return 0.0f;
}

}  // namespace

void Font::Load(int32_t slot, const std::string& file) {
  LogLine(LogLevel::Info) << "qlx::Font::Load: " << slot << ": " << file;
  if (slot < 0) return;
  if (slot > kMaxSlot) {
    LogLine(LogLevel::Warning) << "qlx::Font::Load: slot " << slot << " is above " << kMaxSlot
                               << ", not loaded: " << file;
    return;
  }
  // The slot's old font is replaced even when the file cannot be read; the new one then has no
  // glyphs.
  FontTable::Instance().Set(slot, MakeIntrusive<Font>(file, slot));
}

IntrusivePtr<Font> Font::GetByIndex(int32_t slot) {
  // Peek lets a lookup before the first Load answer null without creating the table.
  const FontTable* table = FontTable::Peek();
  return table != nullptr ? table->Get(slot) : nullptr;
}

// The slot number serves as font type until a "fonttype" key replaces it. The result of the read
// is dropped here, so a failed one shows only in the log and in widths of 0.
Font::Font(const std::string& file, int32_t slot) : fontType_(slot), glyphs_(kInitialGlyphs) {
  LoadFromFile(file);
  SetGradient(0, 0, 0, 0);
}

Font::~Font() = default;

// A font file being read: the file's name for messages and whether a glyph was read yet.
struct Font::FileReading {
  // Both references point at what LoadFromFile was called with, so a reading must not outlive that
  // call.
  Font& font;
  const std::string& file;
  bool haveFirst;
};

const XMLKeyTable<Font::FileReading>& Font::Keys() {
  using V = const XMLKeyValue&;
  // Built once and shared by all fonts, so the handlers capture nothing and reach their font
  // through the reading.
  static const XMLKeyTable<FileReading> keys = [] {
    // Clearing the texture and the request flag makes the next GetTexture ask for the new path.
    const auto setTexture = [](FileReading& r, V v) {
      r.font.texturePath_ = v.text;
      r.font.texture_.reset();
      r.font.textureRequested_ = false;
    };
    return XMLKeyTable<FileReading>{
        {"texture", setTexture},
        {"texturestage", setTexture},
        {"material", [](FileReading& r, V v) { r.font.material_ = ToInt(v.text); }},
        {"fonttype", [](FileReading& r, V v) { r.font.fontType_ = ToInt(v.text); }},
        {"character", [](FileReading& r, V v) { r.font.ReadCharacter(v.element, r.file, r.haveFirst); }},
    };
  }();
  return keys;
}

bool Font::LoadFromFile(const std::string& file) {
  IntrusivePtr<XMLElement> root = SceneRepository::Instance().GetXML(file, false);
  if (!root) {
    LogLine(LogLevel::Error) << "Unable load font from file: " << file;
    return false;
  }
  // Must be settled before the keys are read: ReadCharacter replaces a line height below 1 with
  // that of the first glyph.
  const std::string height = root->GetAttribute("height");
  lineHeight_ = height.empty() ? 0.0f : ReadNumber(height, "height", file);
  defaultGlyph_.reset();
  FileReading reading{*this, file, false};
  Keys().Read(reading, *root);
  // Without a glyph of negative id, the space (code 32) stands in for missing characters; it may
  // be null itself.
  if (!defaultGlyph_ && glyphs_.size() > 32) defaultGlyph_ = glyphs_[32];
  LogLine(LogLevel::Info) << "* Font loaded: " << file << ". Height: " << static_cast<int32_t>(lineHeight_);
  return true;
}

void Font::ReadCharacter(const IntrusivePtr<XMLElement>& element, const std::string& file, bool& haveFirst) {
  // An "id" child counts only when the attribute reads as 0; without that child the glyph goes to
  // index 0.
  int32_t id = ToInt(element->GetAttribute("id"));
  if (id == 0) {
    if (IntrusivePtr<XMLElement> idChild = element->FindChild("id")) id = ToInt(idChild->GetText());
  }
  // Checked before the resize below, which would otherwise grow the table to whatever id the file
  // names.
  if (id > kMaxGlyphId) {
    LogLine(LogLevel::Warning) << "qlx::Font::LoadFromFile: glyph id " << id << " ignored in " << file;
    return;
  }
  auto glyph = MakeIntrusive<Character>();
  float* fields[] = {&glyph->x, &glyph->y, &glyph->width, &glyph->height};
  const char* names[] = {"x", "y", "width", "height"};
  for (int32_t i = 0; i < 4; ++i) {
    std::string text = element->GetAttribute(names[i]);
    // A child element wins over the attribute of the same name.
    if (IntrusivePtr<XMLElement> override = element->FindChild(names[i])) text = override->GetText();
    *fields[i] = ReadNumber(text, names[i], file);
  }
  // Glyphs refused for their id do not count as first. With no height in the file and a first
  // glyph 18 pixels high, the line height becomes 18; later glyphs leave it alone.
  if (!haveFirst) {
    haveFirst = true;
    if (lineHeight_ < 1.0f) lineHeight_ = glyph->height;
  }
  // A negative id marks the default glyph, which gets no place in the table; the last one read
  // stays.
  if (id < 0) {
    defaultGlyph_ = glyph;
    return;
  }
  const size_t index = static_cast<size_t>(id);
  if (glyphs_.size() <= index) glyphs_.resize(index + 1);
  glyphs_[index] = glyph;
}

IntrusivePtr<Font::Character> Font::GetGlyph(char16_t character) const {
  // Growing the table leaves null entries between ids, so being within its size is not enough.
  if (character < glyphs_.size() && glyphs_[character]) return glyphs_[character];
  return defaultGlyph_;
}

float Font::GetCharWidth(char16_t character) const {
  IntrusivePtr<Character> glyph = GetGlyph(character);
  return glyph ? glyph->width : 0.0f;
}

float Font::GetTextWidth(std::u16string_view text) const {
  float width = 0.0f;
  for (char16_t c : text) width += GetCharWidth(c);
  return width;
}

void Font::GetGlyphOffset(char16_t character, Vector2f& min, Vector2f& max) const {
  min = Vector2f();
  max = Vector2f();
  IntrusivePtr<Character> glyph = GetGlyph(character);
  if (!glyph) return;
  min = Vector2f(-glyph->width / 2.0f, -glyph->height / 2.0f);
  max = Vector2f(glyph->width / 2.0f, glyph->height / 2.0f);
  // Only the width collapses. A 10 × 16 glyph spans (-5, -8) to (5, 8); for a control character it
  // spans (0, -8) to (0, 8), so the line keeps its height.
  if (character < 0x20 && character != 0x0C) {
    min.x = 0.0f;
    max.x = 0.0f;
  }
}

void Font::SetGradient(uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4) {
  gradient_[0] = c1;
  gradient_[1] = c2;
  gradient_[2] = c3;
  gradient_[3] = c4;
}

bool Font::HasGradient() const {
  return gradient_[0] != 0 || gradient_[1] != 0 || gradient_[2] != 0 || gradient_[3] != 0;
}

const IntrusivePtr<QlxTexture>& Font::GetTexture() {
  // The flag is set only once a renderer exists, so earlier calls try again later. After that the
  // renderer is asked once, even if it answered null, until a texture key resets the flag.
  if (!textureRequested_ && !texturePath_.empty()) {
    if (QuadRenderer* renderer = QuadRenderer::Get()) {
      textureRequested_ = true;
      texture_ = renderer->GetTexture(texturePath_);
      if (texture_) texture_->Touch();
    }
  }
  return texture_;
}

IntrusivePtr<SceneNode> Font::CreateGlyphNode(char16_t character, uint32_t color, int32_t shadowType,
                                              uint32_t shadowColor) {
  auto node = MakeIntrusive<SceneNode>();
  IntrusivePtr<Character> glyph = GetGlyph(character);
  if (!glyph) return node;
  VisualProperties looks(glyph->width, glyph->height, -1.0f, -1.0f);
  looks.textureoffsetx = glyph->x;
  looks.textureoffsety = glyph->y;
  looks.SetColor(color);
  if (HasGradient()) looks.SetCornerColors(gradient_[0], gradient_[1], gradient_[2], gradient_[3]);
  node->SetVisualProperties(looks);
  node->SetMaterial(material_, false);
  node->SetTexture(GetTexture());
  if (shadowType == kShadowNone) return node;
  VisualProperties shadowLooks = looks;
  shadowLooks.SetColor(shadowColor);
  // Only the colour bits count, not alpha: 0xFF000000 gives false, 0xFF202020 gives true.
  shadowLooks.ignore_parentcolor = (shadowColor & 0x00FFFFFFu) != 0;
  const auto addShadow = [&](const Vector3f& offset) {
    auto shadow = MakeIntrusive<SceneNode>(*node);
    shadow->SetVisualProperties(shadowLooks);
    if (shadowType == 2) shadow->SetSizeScale(Vector2f(1.1f, 1.1f));
    shadow->SetPosition(offset, true);
    shadow->SetVivid(true);
    node->AddChild(shadow);
  };
  if (shadowType == kShadowOutline || shadowType == kShadowWideOutline) {
    // A round rim: the square of copies without its corners (the copies farther than the reach and a pixel).
    const int32_t reach = shadowType == kShadowOutline ? kOutlineReach : kWideOutlineReach;
    for (int32_t dy = -reach; dy <= reach; ++dy) {
      for (int32_t dx = -reach; dx <= reach; ++dx) {
        // With a reach of 2 the limit is 5: (2, 1) stays and (2, 2), at 8, goes, which leaves 20
        // copies. A reach of 3 has the limit 10 and leaves 36. The centre is skipped because the
        // glyph itself stands there.
        const bool corner = dx * dx + dy * dy > reach * reach + 1;
        if ((dx == 0 && dy == 0) || corner) continue;
        addShadow(Vector3f(static_cast<float>(dx), static_cast<float>(dy), 0.01f));
      }
    }
    return node;
  }
  // Type 2 and values without a case of their own keep this offset, straight behind the glyph.
  Vector3f offset(0.0f, 0.0f, 0.01f);
  if (shadowType == 0) offset = Vector3f(1.0f, 1.0f, 0.01f);
  if (shadowType == 1) offset = Vector3f(-1.0f, 1.0f, 0.01f);
  addShadow(offset);
  return node;
}

bool Font::BuildTextLine(std::u16string_view text, const IntrusivePtr<SceneNode>& lineNode, uint32_t color,
                         int32_t shadowType, uint32_t shadowColor, bool markup) {
  // A missing line node lays nothing out but still counts as success.
  if (!lineNode) return true;
  TextLinePen pen(*this, color, shadowType, shadowColor);
  pen.Run(text, lineNode, markup);
  return true;
}

}  // namespace qlx
