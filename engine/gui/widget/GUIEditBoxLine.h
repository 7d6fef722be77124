#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/gui/widget/GUIEditBox.h"

namespace qlx {

class Font;
class SceneNode;

// One line of an edit box: its chunks, measures, font, alignment and cached node.
class GUIEditBox::Line : public Counted {
 public:
  static constexpr int32_t kCentred = 0;
  static constexpr int32_t kLeft = 1;
  static constexpr int32_t kRight = 2;
  // The height of a line when there is no font at all.
  static constexpr float kFontlessHeight = 16.0f;

  explicit Line(GUIEditBox* box);
  ~Line() override;

  // The line's own font, else the box's measuring font.
  IntrusivePtr<Font> GetFont() const;
  const IntrusivePtr<Font>& GetOwnFont() const { return font_; }
  // Takes the font of the slot when it holds one.
  void SetFont(int32_t slot);
  void SetOwnFont(const IntrusivePtr<Font>& font);
  void SetColour(int32_t from, int32_t to, uint32_t colour);
  void Rebuild(bool refreshChunks);
  void UpdateHeight();
  void EraseChunks(int32_t from, int32_t to);
  // Inserts at the clamped column without measuring again.
  void InsertChunks(int32_t column, const std::vector<IntrusivePtr<Chunk>>& chunks);
  // Null for a line without chunks; else the chunk at the clamped index.
  Chunk* GetChunk(int32_t index) const;
  float GetPrefixWidth(int32_t n) const;
  int32_t ColumnAt(float x) const;
  int32_t FindWordBoundary(int32_t column, bool left) const;
  std::u16string GetText(int32_t from, int32_t to, bool markup) const;
  IntrusivePtr<SceneNode> BuildNode();
  bool HasLinks() const;
  void RefreshLinks(int32_t id);

  std::vector<IntrusivePtr<Chunk>>& Chunks() { return chunks_; }
  const std::vector<IntrusivePtr<Chunk>>& GetChunks() const { return chunks_; }
  int32_t GetChunkCount() const { return static_cast<int32_t>(chunks_.size()); }
  float GetWidth() const { return width_; }
  int32_t GetMarkupLength() const { return markupLength_; }
  float GetHeight() const { return height_; }
  int32_t GetAlignment() const { return alignment_; }
  // 0 centred, 2 right; any other value is placed as left.
  void SetAlignment(int32_t alignment) { alignment_ = alignment; }
  const IntrusivePtr<SceneNode>& GetCachedNode() const { return node_; }
  void DropNode();

 private:
  std::vector<IntrusivePtr<Chunk>> chunks_;
  float width_ = 0.0f;
  int32_t markupLength_ = 0;
  float height_ = 0.0f;
  GUIEditBox* box_;
  IntrusivePtr<Font> font_;
  int32_t alignment_ = kLeft;
  IntrusivePtr<SceneNode> node_;
};

}  // namespace qlx
