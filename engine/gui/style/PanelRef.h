#pragma once

#include <cstdint>
#include <set>

#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class GUIPanel;
class XMLElement;

// The background panel of an edit box, list or scroll area, built as large as the widget's view plus the
// extra size.
struct PanelRef {
  IntrusivePtr<GUIPanel> panel;
  float extraWidth = 0.0f;
  float extraHeight = 0.0f;
  uint32_t bgColor = 0xFFFFFFFFu;
  uint32_t frameColor = 0xFFFFFFFFu;
  // Panel part indexes left out.
  std::set<int32_t> hiddenParts;

  // Reads a widget's "panel" element over the current values.
  static void Parse(PanelRef& ref, const IntrusivePtr<XMLElement>& element);
};

}  // namespace qlx
