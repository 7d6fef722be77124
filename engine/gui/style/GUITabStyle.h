#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Vector3f.h"
#include "engine/gui/style/GUISomeStyle.h"
#include "engine/gui/style/TabParts.h"

namespace qlx {

class SceneNode;
class XMLElement;

// The look and sounds of a tab strip: the three tab states, the line, close and scroll buttons.
class GUITabStyle : public GUISomeStyle {
 public:
  using TabParts = ::qlx::TabParts;

  enum TabState : int32_t { kNormal = 0, kHighlighted = 1, kSelected = 2 };

  // A tab's close button; entry 0 is for unselected tabs, entry 1 for the active tab.
  struct CloseButton {
    IntrusivePtr<SceneNode> normal;
    IntrusivePtr<SceneNode> hover;
    float width = 0.0f;
    float height = 0.0f;
    Vector3f offset;
  };

  GUITabStyle() = default;
  // Reads a "tabsheets" element; a later child of the same name wins.
  explicit GUITabStyle(const IntrusivePtr<XMLElement>& element);

  int32_t GetKind() const override { return kTabSheets; }

  // A tab's frame in a state for a caption width w: left piece at -captionBound, the middle stretched to
  // 2 captionBound + w - 1 and the right piece at captionBound + w - 1, with the highlight overlay when
  // asked. An empty node when the state lacks a piece.
  IntrusivePtr<SceneNode> BuildPartNode(int32_t state, float width, bool withHighlight) const;
  // The highlight overlay stretched over a tab of width w; null without a highlight node.
  IntrusivePtr<SceneNode> BuildHighlightNode(float width) const;

  std::array<TabParts, 3> tabs;
  IntrusivePtr<SceneNode> line;
  int32_t lineFillType = 0;
  std::array<CloseButton, 2> closeButtons;
  IntrusivePtr<SceneNode> scrollNormal;
  IntrusivePtr<SceneNode> scrollSelected;
  IntrusivePtr<SceneNode> scrollHighlight;
  // Added to a tab's width for its clickable area.
  int32_t extraHitArea = 0;
  Vector3f scrollOffset;
  // Markup put before a tab caption in that state.
  std::u16string captionActive;
  std::u16string captionNormal;
  std::u16string captionStatic;
  // How far each frame reaches beyond the caption on either side.
  float captionBound = 2.0f;
  // The inset of the strip's first frame.
  float frameBound = 0.0f;
  std::string tabMouseInSound;
  std::string tabSwitchSound;
  std::string buttonMouseInSound;
  std::string buttonClickSound;
  // An overlay shown on highlighted tabs.
  IntrusivePtr<SceneNode> highlight;

 private:
  // Close button 1 falls back to button 0; sizes below 2 become the node's drawn size.
  void FinishCloseButtons(bool activeNormalGiven, bool activeSelectedGiven);
};

}  // namespace qlx
