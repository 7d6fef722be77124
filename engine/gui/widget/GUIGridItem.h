#pragma once

#include <cstdint>
#include <string>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class SceneNode;

// One entry of a grid: the picture its cell shows a copy of, the cell's hint (shown as given: callers
// localise language keys) and a value for the screen (ids of the shown object; callers that keep two
// 32-bit numbers use its halves).
class GUIGridItem : public Counted {
 public:
  GUIGridItem(const IntrusivePtr<SceneNode>& node, const std::u16string& hint, int64_t value);
  ~GUIGridItem() override;
  GUIGridItem(const GUIGridItem&) = delete;
  GUIGridItem& operator=(const GUIGridItem&) = delete;

  // Null for an item without a picture.
  const IntrusivePtr<SceneNode>& GetNode() const { return node_; }
  const std::u16string& GetHint() const { return hint_; }
  // The text the row was built from (markup included); empty for a picture.
  const std::u16string& GetText() const { return text_; }
  void SetText(const std::u16string& text) { text_ = text; }
  int64_t GetValue() const { return value_; }
  void SetValue(int64_t value) { value_ = value; }
  // Disabled items cannot be selected and get the grid's disabled cursor.
  bool IsEnabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  // The row height in list mode; below the default cell height the row takes the cell height.
  int32_t GetHeight() const { return height_; }
  void SetHeight(int32_t height) { height_ = height; }

 private:
  IntrusivePtr<SceneNode> node_;
  std::u16string hint_;
  std::u16string text_;
  int64_t value_ = 0;
  bool enabled_ = true;
  int32_t height_ = 0;
};

}  // namespace qlx
