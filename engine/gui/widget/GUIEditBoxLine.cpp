/*
 * Keeps one line of text as a row of chunks and derives its width, height, markup length and a
 * cached scene node from them. The walks from the left share one rule: a non-zero pen position on
 * a chunk moves the pen there before the chunk's own width is added, so drawing, hit testing and
 * caret placing agree. Changes to chunks, colour or font drop the cached node, and BuildNode makes
 * it again on demand. InsertChunks leaves the measures stale, so a Rebuild has to follow it.
 */
#include "engine/gui/widget/GUIEditBoxLine.h"

#include <algorithm>

#include "engine/core/base/Vector3f.h"
#include "engine/core/phrases/PhraseFilter.h"
#include "engine/core/text/FormatText.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/link/LinkManager.h"
#include "engine/gui/widget/GUIEditBoxChunk.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/text/Font.h"
#include "engine/scene/text/TextObject.h"

namespace qlx {

namespace {

// Word classes of word jumps: letters and digits against everything else.
bool IsWordChunk(const GUIEditBox::Chunk& chunk) { return IsPhraseWordUnit(chunk.GetCharacter()); }

}  // namespace

// The box is held by a raw pointer and asked for fonts and colours later on, so it has to outlive
// the use of its lines.
GUIEditBox::Line::Line(GUIEditBox* box) : box_(box) { UpdateHeight(); }

GUIEditBox::Line::~Line() = default;

IntrusivePtr<Font> GUIEditBox::Line::GetFont() const { return font_ ? font_ : box_->GetMeasureFont(); }

void GUIEditBox::Line::SetFont(int32_t slot) {
  IntrusivePtr<Font> font = Font::GetByIndex(slot);
  if (font) SetOwnFont(font);
}

// Updates the height but not the chunks, whose extents still belong to the former font until
// Rebuild(true) measures them again.
void GUIEditBox::Line::SetOwnFont(const IntrusivePtr<Font>& font) {
  font_ = font;
  UpdateHeight();
  node_.reset();
}

void GUIEditBox::Line::SetColour(int32_t from, int32_t to, uint32_t colour) {
  const int32_t count = GetChunkCount();
  if (count == 0) return;
  from = std::clamp(from, 0, count - 1);
  // The upper bound is clamped against the lower one, so a reversed range changes no chunk, and
  // kEnd reaches the last chunk.
  to = std::clamp(to, from, count);
  for (int32_t i = from; i < to; ++i) chunks_[i]->SetColour(colour);
  // The export writes colours, so its length follows them.
  markupLength_ = static_cast<int32_t>(GetText(0, kEnd, true).size());
  node_.reset();
}

// Chunks are refreshed first because the width and height below are sums and maxima of their
// measures. Pass false when the chunks were already measured with the line's present font.
void GUIEditBox::Line::Rebuild(bool refreshChunks) {
  if (refreshChunks) {
    const IntrusivePtr<Font> font = GetFont();
    for (const auto& chunk : chunks_) chunk->Refresh(font);
  }
  width_ = GetPrefixWidth(GetChunkCount());
  markupLength_ = static_cast<int32_t>(GetText(0, kEnd, true).size());
  UpdateHeight();
  node_.reset();
}

void GUIEditBox::Line::UpdateHeight() {
  const IntrusivePtr<Font> font = GetFont();
  // A font height of 20 with a factor of 1.3 gives 26; a chunk 40 high then raises the line to 40.
  height_ = font ? box_->GetLineHeightFactor() * font->GetLineHeight() : kFontlessHeight;
  for (const auto& chunk : chunks_) height_ = std::max(height_, chunk->GetHeight());
}

void GUIEditBox::Line::EraseChunks(int32_t from, int32_t to) {
  const int32_t count = GetChunkCount();
  from = std::clamp(from, 0, count);
  to = std::clamp(to, from, count);
  if (to <= 0) return;
  chunks_.erase(chunks_.begin() + from, chunks_.begin() + to);
  Rebuild(false);
}

void GUIEditBox::Line::InsertChunks(int32_t column, const std::vector<IntrusivePtr<Chunk>>& chunks) {
  column = std::clamp(column, 0, GetChunkCount());
  chunks_.insert(chunks_.begin() + column, chunks.begin(), chunks.end());
  node_.reset();
}

GUIEditBox::Chunk* GUIEditBox::Line::GetChunk(int32_t index) const {
  if (chunks_.empty()) return nullptr;
  return chunks_[std::clamp(index, 0, GetChunkCount() - 1)].get();
}

// Gives the x of the caret before column n. With two chunks 10 wide the result for 2 is 20, but if
// the second has pen position 50 it is 60, because the pen jumps before the width is added.
float GUIEditBox::Line::GetPrefixWidth(int32_t n) const {
  if (n <= 0 || chunks_.empty()) return 0.0f;
  n = std::min(n, GetChunkCount());
  const bool masked = box_->GetMaskingChar() != 0;
  float pen = 0.0f;
  for (int32_t i = 0; i < n; ++i) {
    const Chunk& chunk = *chunks_[i];
    if (chunk.GetPenX() != 0) pen = static_cast<float>(chunk.GetPenX());
    pen += masked ? box_->GetMaskWidth() : chunk.GetWidth();
  }
  return pen;
}

// Returns the first chunk whose right edge lies beyond x: with chunks 10 wide, x = 15 gives column
// 1. An x past the text gives the chunk count, the column behind the last chunk.
int32_t GUIEditBox::Line::ColumnAt(float x) const {
  const bool masked = box_->GetMaskingChar() != 0;
  float pen = 0.0f;
  for (int32_t i = 0; i < GetChunkCount(); ++i) {
    const Chunk& chunk = *chunks_[i];
    if (chunk.GetPenX() != 0) pen = static_cast<float>(chunk.GetPenX());
    pen += masked ? box_->GetMaskWidth() : chunk.GetWidth();
    if (pen > x) return i;
  }
  return GetChunkCount();
}

// Steps over one run of the same word class, or over a single icon or link. In "ab cd" a left jump
// from column 5 gives 3, and a right jump from column 0 gives 2. A masked line jumps straight to
// its start or end, so the jumps don't show where the hidden words lie.
int32_t GUIEditBox::Line::FindWordBoundary(int32_t column, bool left) const {
  const int32_t count = GetChunkCount();
  column = std::clamp(column, 0, count);
  const bool masked = box_->GetMaskingChar() != 0;
  if (left) {
    if (column < 2 || masked) return 0;
    if (!chunks_[column - 1]->IsCharacter()) return column - 1;
    const bool word = IsWordChunk(*chunks_[column - 1]);
    int32_t i = column - 1;
    while (i > 0 && chunks_[i - 1]->IsCharacter() && IsWordChunk(*chunks_[i - 1]) == word) --i;
    return i;
  }
  if (column >= count || masked) return count;
  if (!chunks_[column]->IsCharacter()) return column + 1;
  const bool word = IsWordChunk(*chunks_[column]);
  int32_t i = column + 1;
  while (i < count && chunks_[i]->IsCharacter() && IsWordChunk(*chunks_[i]) == word) ++i;
  return i;
}

std::u16string GUIEditBox::Line::GetText(int32_t from, int32_t to, bool markup) const {
  const int32_t count = GetChunkCount();
  if (from >= count || to <= 0) return std::u16string();
  from = std::max(from, 0);
  to = std::min(to, count);
  std::u16string text;
  const bool format = box_->IsFormatted();
  if (markup && format && font_ && font_ != box_->GetFont())
    text += FormatText(u"#[@%d]", {font_->GetFontType()});
  // Starting from 0 makes the first visible colour look like a change. It is written only when it
  // differs from the box's text colour; later changes are written in full, including a return to
  // that colour.
  uint32_t current = 0;
  for (int32_t i = from; i < to; ++i) {
    const Chunk& chunk = *chunks_[i];
    if (markup) {
      if (chunk.GetPenX() != 0) text += FormatText(u"#{^%d}", {chunk.GetPenX()});
      if (format && chunk.GetColour() != current) {
        current = chunk.GetColour();
        if (i != from || current != box_->GetTextColor()) text += FormatText(u"#{!0x%X}", {current});
      }
    }
    text += chunk.GetText(markup);
  }
  return text;
}

IntrusivePtr<SceneNode> GUIEditBox::Line::BuildNode() {
  // The node is reused until an edit, a colour or font change, or DropNode resets it.
  if (node_) return node_;
  auto node = MakeIntrusive<SceneNode>();
  node->SetVivid(true);
  const IntrusivePtr<Font> font = GetFont();
  const char16_t mask = box_->GetMaskingChar();
  IntrusivePtr<SceneNode> maskNode;
  Vector2f maskMin;
  Vector2f maskMax;
  // With masking on, one glyph is made here and cloned per chunk, so the real characters are not
  // drawn.
  if (mask != 0) {
    const uint32_t shadow = box_->GetShadowColor();
    if (font) {
      maskNode = font->CreateGlyphNode(mask, box_->GetTextColor(), (shadow >> 24) != 0 ? 0 : -1, shadow);
      font->GetGlyphOffset(mask, maskMin, maskMax);
    } else {
      maskNode = MakeIntrusive<SceneNode>();
    }
  }
  const float lineHeight = font ? font->GetLineHeight() : kFontlessHeight;
  float pen = 0.0f;
  for (const auto& chunk : chunks_) {
    IntrusivePtr<SceneNode> part;
    Vector2f min = chunk->GetExtentMin();
    Vector2f max = chunk->GetExtentMax();
    float y = -min.y;
    if (maskNode) {
      part = StaticPointerCast<SceneNode>(maskNode->CloneTree(false));
      min = maskMin;
      max = maskMax;
      y = -min.y;
    } else {
      part = chunk->CreateNode(font);
      // Icons and links sit at half the font's line height, 10 for a font height of 20, while
      // characters are placed by the top of their extent.
      if (!chunk->IsCharacter()) y = lineHeight / 2.0f;
    }
    if (chunk->GetPenX() != 0) pen = static_cast<float>(chunk->GetPenX());
    if (part) {
      // Subtracting min.x puts the left edge of the extent on the pen: with the pen at 10 and
      // min.x at -3 the node goes to 13.
      part->SetPosition(Vector3f(pen - min.x, y, part->GetPosition()->z), true);
      node->AddChild(part);
    }
    pen += max.x - min.x;
  }
  const int32_t layer =
      box_->lineRoot_ && box_->lineRoot_->GetNode() ? box_->lineRoot_->GetNode()->GetLayer() : 0;
  // Without a line root the node gets layer 0, and Relayout corrects the layer when it places the
  // node.
  node->SetLayer(layer, true);
  node_ = node;
  return node_;
}

bool GUIEditBox::Line::HasLinks() const {
  return std::any_of(chunks_.begin(), chunks_.end(),
                     [](const auto& chunk) { return chunk->GetKind() == Chunk::kLink; });
}

// An id of 0 or kAllLinks refreshes every link; otherwise a link without a text object is passed
// over. A refreshed link may have another size and markup, so the line's measures are taken again
// afterwards.
void GUIEditBox::Line::RefreshLinks(int32_t id) {
  const bool all = id == 0 || id == LinkManager::kAllLinks;
  const IntrusivePtr<Font> font = GetFont();
  for (const auto& chunk : chunks_) {
    if (chunk->GetKind() != Chunk::kLink) continue;
    const IntrusivePtr<TextObject>& object = chunk->GetTextObject();
    if (all || (object && object->GetLinkId() == id)) chunk->Refresh(font);
  }
  node_.reset();
  width_ = GetPrefixWidth(GetChunkCount());
  markupLength_ = static_cast<int32_t>(GetText(0, kEnd, true).size());
  UpdateHeight();
}

void GUIEditBox::Line::DropNode() { node_.reset(); }

}  // namespace qlx
