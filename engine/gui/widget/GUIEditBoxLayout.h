/*
 * Carries the values declared for an edit box from the reading step to the step that applies them,
 * with defaults for what is not declared and optionals where an absent value has to stay distinct
 * from an empty or zero one.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Vector3f.h"
#include "engine/gui/style/PanelRef.h"
#include "engine/gui/widget/GUIEditBox.h"

namespace qlx {

class XMLElement;

// What an "editbox" element declares, read before the box applies it in its own order.
struct GUIEditBox::Layout {
  std::string name;
  float width = 0.0f;
  float height = 0.0f;
  std::u16string charset;
  int32_t mode = kModeEditable;
  int64_t tag = 0;
  uint32_t backgroundColour = 0x55004488u;
  uint32_t textColour = 0xFFFFFFFFu;
  // The top byte is the alpha, so this default stands for no shadow.
  uint32_t shadowColour = 0;
  uint32_t selectionColour = 0x990000FFu;
  uint32_t caretColour = 0xFFFFFFFFu;
  uint32_t secondCaretColour = 0xFF000000u;
  bool multiline = false;
  char16_t maskingChar = 0;
  float lineHeightFactor = 1.3f;
  std::optional<std::string> text;
  Vector3f centre;
  std::optional<Vector3f> cornerA;
  std::optional<Vector3f> cornerB;
  PanelRef panel;
  std::u16string hint;
  bool verticalScrollBar = true;
  bool horizontalScrollBar = true;
  int32_t fontSlot = 0;
  bool enabled = true;
  bool visible = true;
  int32_t inputHistoryMode = 2;
  // InsertText applies a limit when the box's maximum is above zero, so 0 leaves the length
  // unlimited.
  int32_t maxTextLength = 0;
  bool hasFocus = false;
  bool format = false;
  bool icons = false;
  bool links = false;
  bool substitution = false;
  static Layout Read(const XMLElement& element);
};

}  // namespace qlx
