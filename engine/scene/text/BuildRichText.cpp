#include "engine/scene/text/BuildRichText.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/log/LogLine.h"
#include "engine/core/text/TextHelpers.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualProperties.h"
#include "engine/scene/text/Font.h"
#include "engine/scene/text/LineCodes.h"
#include "engine/scene/text/RichTextLine.h"

namespace qlx {

namespace {

// Lays each line out with its font; false when a line had no font at all.
bool BuildLine(RichTextLine& line, uint32_t color, int32_t shadowType, uint32_t shadowColor) {
  IntrusivePtr<Font> font = Font::GetByIndex(line.fontSlot);
  if (!font) font = Font::GetByIndex(0);
  if (!font) return false;
  line.node = MakeIntrusive<SceneNode>();
  line.node->SetVivid(true);
  if (line.text.empty()) line.text.push_back(u' ');  // keeps the font's height
  font->BuildTextLine(line.text, line.node, color, shadowType, shadowColor, true);
  line.node->GetBounds(line.boundsMin, line.boundsMax, true, true);
  return true;
}

// Calls f with each line. Text without a CR is split at each LF in place; text with one takes the full
// line-end rules of SplitWideLines.
template <typename F>
void ForEachLine(std::u16string_view text, F&& f) {
  if (text.find(u'\r') != std::u16string_view::npos) {
    for (const std::u16string& line : SplitWideLines(text)) f(std::u16string_view(line));
    return;
  }
  for (size_t start = 0;;) {
    const size_t end = text.find(u'\n', start);
    if (end == std::u16string_view::npos) {
      f(text.substr(start));
      return;
    }
    f(text.substr(start, end - start));
    start = end + 1;
  }
}

}  // namespace

bool BuildRichText(std::u16string_view text, const IntrusivePtr<SceneNode>& parent, int32_t slot,
                   uint32_t color, int32_t shadowType, uint32_t shadowColor) {
  if (text.empty()) return false;
  if (!parent) {
    LogLine(LogLevel::Warning) << "BuildRichText: no parent node";
    return false;
  }
  std::vector<RichTextLine> lines;
  ForEachLine(text, [&](std::u16string_view source) {
    RichTextLine& line = lines.emplace_back();
    line.fontSlot = slot;
    line.text =
        RemoveLineCodes(source, [&line](std::u16string_view content) { ApplyLineCode(content, line); });
  });

  std::vector<RichTextLine*> built;
  bool missingFont = false;
  for (RichTextLine& line : lines) {
    if (BuildLine(line, color, shadowType, shadowColor)) {
      built.push_back(&line);
    } else {
      missingFont = true;
    }
  }
  if (missingFont)
    LogLine(LogLevel::Warning) << "BuildRichText: no font in slot " << slot << " nor in slot 0";
  if (built.empty()) return false;

  float right = 0.0f;
  float left = 9999999.0f;
  for (const RichTextLine* line : built) {
    right = std::max(right, line->boundsMax.x);
    left = std::min(left, line->boundsMin.x);
  }
  const float width = std::max(0.0f, right - left + 2.0f);

  float y = 0.0f;
  float previousHeight = 0.0f;
  for (RichTextLine* line : built) {
    const float height = line->boundsMax.y - line->boundsMin.y;
    const float top = line->sharesRow ? y - (height + previousHeight) / 2.0f : y + line->extraOffset;
    if ((line->background >> 24) != 0) {
      auto bar = MakeIntrusive<SceneNode>();
      VisualProperties looks(width, height, -1.0f, -1.0f);
      // The bar spans the block from its left edge and the line from its top.
      looks.anchorx = 0.0f;
      looks.anchory = 0.0f;
      looks.SetColor(line->background);
      bar->SetVisualProperties(looks);
      bar->SetPosition(Vector3f(0.0f, top, -0.01f), true);
      bar->SetVivid(true);
      parent->AddChild(bar);
    }
    // Centred or right-aligned as SetAlignedPosition places it, from the bounds the line already has.
    float x = line->node->GetPosition()->x;
    if (line->alignment == 0) x = width / 2.0f - std::floor((line->boundsMin.x + line->boundsMax.x) * 0.5f);
    if (line->alignment == 2) x = width - line->boundsMax.x;
    line->node->SetPosition(Vector3f(x, top - line->boundsMin.y, -0.02f), true);
    parent->AddChild(line->node);
    y = top + height;
    previousHeight = height;
  }
  parent->SetVivid(true);
  return true;
}

}  // namespace qlx
