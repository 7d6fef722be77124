/*
 * Drives a GUIEditBox through a sequence of edits that is derived wholly from the input bytes.
 * RunEditText builds the box from the flags byte, hashes the input into a small random generator
 * and lets that choose each step and position. EditTextFault inspects the box after every edit and
 * again after a caret move, and the first fault ends the run. Fonts, icons, colors and the link
 * handler live in process-wide registries, so they are loaded once and shared by later inputs.
 */
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/xml/XMLElement.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/link/LinkHandler.h"
#include "engine/gui/link/LinkManager.h"
#include "engine/gui/widget/GUIEditBox.h"
#include "engine/gui/widget/GUIEditBoxChunk.h"
#include "engine/gui/widget/GUIEditBoxLine.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualProperties.h"
#include "engine/scene/registry/ColorManager.h"
#include "engine/scene/registry/IconManager.h"
#include "engine/scene/text/Font.h"
#include "engine/scene/text/TextObject.h"
#include "engine/scene/text/TextStyle.h"
#include "tests/support/XmlText.h"

namespace qlx::fuzz {

// Links of the fuzzed boxes: 10 × 4 quads shown as "Link".
class EditTextLinks : public LinkHandler {
 public:
  EditTextLinks() : LinkHandler(30) {}
  IntrusivePtr<TextObject> CreateTextObject(const std::vector<std::u16string>&,
                                            const TextStyle& style) override {
    auto node = MakeIntrusive<SceneNode>();
    node->SetVisualProperties(VisualProperties(10.0f, 4.0f, -1.0f, -1.0f));
    auto object = MakeIntrusive<TextObject>(node, style.text, true, Vector2f());
    object->LinkText() = u"Link";
    return object;
  }
  bool HandleEvent(const std::vector<std::u16string>&, int32_t) override { return false; }
};

// What breaks the text model's invariants after a step; empty when they hold.
inline std::string EditTextFault(GUIEditBox& box) {
  // The checks build on each other: with at least one line known to exist, the positions can be
  // tested against the line list.
  if (box.GetLineCount() < 1) return "no line";
  // The line is tested before it indexes GetLines. A column equal to the chunk count is valid, as
  // it stands behind the last chunk: a line of 3 chunks allows columns 0 to 3.
  const auto inside = [&box](EditPosition p) {
    return p.line >= 0 && p.line < box.GetLineCount() && p.column >= 0 &&
           p.column <= box.GetLines()[p.line]->GetChunkCount();
  };
  if (!inside(box.GetCaret())) return "caret outside the text";
  if (!inside(box.GetAnchor())) return "anchor outside the text";
  if (box.GetCaret() != box.GetSelectionEnd()) return "selection end is not the caret";
  const std::u16string exported = box.GetText(false, true);
  // The box reports its length separately from the export, so comparing the two shows a length
  // that an edit left stale.
  if (box.GetTextLength() != static_cast<int32_t>(exported.size())) return "length differs from the export";
  for (const auto& line : box.GetLines()) {
    if (!std::isfinite(line->GetWidth()) || !std::isfinite(line->GetHeight()))
      return "line extent not finite";
    for (const auto& chunk : line->GetChunks()) {
      const Vector2f& min = chunk->GetExtentMin();
      const Vector2f& max = chunk->GetExtentMax();
      if (!std::isfinite(min.x) || !std::isfinite(min.y) || !std::isfinite(max.x) || !std::isfinite(max.y))
        return "chunk extent not finite";
    }
  }
  if (!std::isfinite(box.GetTextWidth())) return "text width not finite";
  return std::string();
}

// A flags byte (bit 0 multi-line, 1 format, 2 icons, 3 links, 4 masking, 5–6 maximum length, 7 read-only
// selectable mode) and UTF-16 text (low byte first). The text is cut into pieces that are inserted at
// carets the bytes choose, with selections deleted, undo and redo runs, lines appended and exports read
// back in between. Answers the first broken invariant, or empty.
inline std::string RunEditText(const uint8_t* data, size_t size) {
  if (!Font::GetByIndex(0)) Font::Load(0, "/sample/font/block8x16.xml");
  if (!Font::GetByIndex(2)) Font::Load(2, "/font/sansbold20.xml");
  if (IconManager::Instance().Size() == 0) IconManager::Instance().Load("/-gui/icons.xml");
  if (!ColorManager::Instance().GetSelectedSet()) {
    ColorManager::Instance().Load("/-gui/colors.xml");
    ColorManager::Instance().SelectColorSet("default");
  }
  if (!LinkManager::Instance().FindHandler(u"test"))
    LinkManager::Instance().RegisterHandler(u"test", MakeIntrusive<EditTextLinks>());
  // An empty input has no flags byte to read, so it ends here as a pass.
  if (size == 0) return std::string();

  const uint8_t flags = data[0];
  static const char* const kLengths[] = {"0", "12", "40", "300"};
  std::string xml = "<editbox name=\"fuzz\" width=\"120\" height=\"50\"";
  if (flags & 1u) xml += " multiline=\"1\"";
  if (flags & 2u) xml += " enableformat=\"1\"";
  if (flags & 4u) xml += " enableicons=\"1\"";
  if (flags & 8u) xml += " enablelinks=\"1\"";
  if (flags & 16u) xml += " maskingchar=\"*\"";
  // Bits 5 and 6 index the table: flags 0x41 gives (0x41 >> 5) & 3 = 2, a maximum of 40, with bit
  // 0 making the box multi-line.
  xml += std::string(" maxtextlength=\"") + kLengths[(flags >> 5) & 3u] + "\"";
  if (flags & 128u) xml += " mode=\"1\"";
  xml += "/>";
  const IntrusivePtr<XMLElement> element = test::RootOfText(xml);
  if (!element) return "no element";
  // The box is built on a reference to the owner; declared first, the owner's pointer is released
  // after the box's.
  auto owner = MakeIntrusive<GUIComponent>();
  auto box = MakeIntrusive<GUIEditBox>(*owner, element);

  std::u16string text;
  for (size_t i = 1; i + 1 < size; i += 2)
    text.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
  // FNV-1a over the whole input, flags byte included, seeds the generator. The same bytes give the
  // same start state, and a single changed byte leads to different steps.
  uint32_t state = 2166136261u;
  for (size_t i = 0; i < size; ++i) state = (state ^ data[i]) * 16777619u;
  // One xorshift round per draw, reduced to 0 up to bound - 1. A bound of 0 answers 0 instead of
  // dividing by zero.
  const auto next = [&state](uint32_t bound) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return bound == 0 ? 0u : state % bound;
  };
  const auto somewhere = [&box, &next]() {
    const auto line = static_cast<int32_t>(next(static_cast<uint32_t>(box->GetLineCount()) + 1));
    const int32_t count = line < box->GetLineCount() ? box->GetLines()[line]->GetChunkCount() : 0;
    return EditPosition{static_cast<int32_t>(next(static_cast<uint32_t>(count) + 2)), line};
  };
  size_t at = 0;
  // Runs at least 8 steps even without text, then goes on while text is left, up to 64 steps.
  for (int32_t step = 0; step < 64 && (at < text.size() || step < 8); ++step) {
    switch (next(8)) {
      case 0:
      case 1:
      case 2: {
        const size_t length = 1 + next(6);
        box->SetCaret(somewhere(), false);
        // The position can run past the end of the text, since it advances by the full piece
        // length. It is clamped because substr throws on a start beyond the size; at the end the
        // piece is empty.
        box->InsertText(text.substr(std::min(at, text.size()), length), next(3) == 0 ? 0xFF00FF00u : 0u);
        at += length;
        break;
      }
      case 3:
        box->SetSelection(somewhere(), somewhere());
        box->DeleteSelection();
        break;
      case 4:
        for (uint32_t n = next(4); n > 0; --n) box->Undo();
        break;
      case 5:
        for (uint32_t n = next(4); n > 0; --n) box->Redo();
        break;
      case 6:
        // Feeds the box its own export, so text it produced must also be accepted back without
        // breaking an invariant.
        box->SetText(box->GetText(false, true));
        break;
      default: {
        const size_t length = next(10);
        box->AppendLine(text.substr(std::min(at, text.size()), length), next(2) == 0);
        at += length;
        break;
      }
    }
    std::string fault = EditTextFault(*box);
    if (!fault.empty()) return fault + " at step " + std::to_string(step);
    // Checked apart from the edit, so the message tells whether the edit or the caret move broke
    // the box.
    box->MoveCaretHorizontal(next(2) == 0, next(2) == 0, next(2) == 0);
    fault = EditTextFault(*box);
    if (!fault.empty()) return fault + " after a caret move at step " + std::to_string(step);
  }
  // Link objects of fuzzed tokens are not kept from one input to the next.
  LinkManager::Instance().PurgeCache(LinkManager::kAllLinks);
  return std::string();
}

}  // namespace qlx::fuzz
