#include "client/app/LookMissing.h"

#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "client/app/LookFrame.h"
#include "client/app/LookView.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/widget/GUIGrid.h"
#include "engine/gui/widget/GUIGridItem.h"
#include "engine/scene/text/Font.h"
#include "engine/scene/text/MarkupFlags.h"
#include "engine/scene/text/StripMarkup.h"

namespace qlx {

namespace {

void Pictures(const LookView& view, std::vector<LookFinding>& findings) {
  const LookParts& parts = view.Parts();
  std::set<std::pair<std::string, std::string>> seen;
  for (const LookFrame::MissingPicture& missing : view.Frame().missingPictures) {
    const int32_t c = missing.owner < parts.Owners().size() ? parts.Owners()[missing.owner].component : -1;
    if (c >= 0 && !view.IsShown(c)) continue;
    const std::string subject = c >= 0 ? parts.Components()[static_cast<size_t>(c)].subject
                                       : "scene@" + std::to_string(missing.layer);
    if (seen.emplace(subject, missing.path).second)
      findings.push_back(LookFinding{subject, "picture", "missing " + missing.path, ""});
  }
}

bool Has(const Font& font, char16_t character) {
  return character < font.GetGlyphs().size() && font.GetGlyphs()[character];
}

// "U+" and at least four upper-case hex digits.
std::string CodePoint(char32_t code) {
  static const char* const kHex = "0123456789ABCDEF";
  std::string digits;
  for (; code != 0 || digits.size() < 4; code >>= 4) digits.insert(digits.begin(), kHex[code & 0xF]);
  return "U+" + digits;
}

// The characters of the text that none of the fonts has, a pair of surrogates as one character.
void AddLacking(const std::u16string& text, const std::unordered_set<const Font*>& fonts,
                std::set<char32_t>& lacking) {
  const std::u16string shown = StripMarkup(text, kStripAll);
  for (size_t at = 0; at < shown.size(); ++at) {
    const char16_t unit = shown[at];
    if (unit < u' ') continue;
    bool had = false;
    for (const Font* font : fonts) had = had || Has(*font, unit);
    if (had) continue;
    char32_t code = unit;
    if (unit >= 0xD800 && unit < 0xDC00 && at + 1 < shown.size() && shown[at + 1] >= 0xDC00 &&
        shown[at + 1] < 0xE000) {
      code = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (shown[at + 1] - 0xDC00);
      ++at;
    }
    lacking.insert(code);
  }
}

// Whether the field is a text a player reads as it is drawn: a caption (a list's line is its line's caption),
// an edit box's text.
bool IsDrawnField(const std::string& field) { return field == "caption" || field == "text"; }

// By component: the texts of the grid's items its cells show (a cell draws a copy of its item's row).
void AddGridRows(const LookParts& parts, std::vector<std::vector<std::u16string>>& rows) {
  const auto& components = parts.Components();
  std::unordered_map<const GUIComponent*, size_t> indexOf;
  for (size_t i = 0; i < components.size(); ++i) {
    if (components[i].component != nullptr) indexOf.emplace(components[i].component, i);
  }
  for (const LookParts::Component& entry : components) {
    const auto* grid =
        entry.component != nullptr ? dynamic_cast<const GUIGrid*>(entry.component->GetWidget()) : nullptr;
    if (grid == nullptr || grid->GetRoot().get() != entry.component) continue;
    const auto& cells = grid->GetCells();
    for (size_t k = 0; k < cells.size(); ++k) {
      const auto cell = cells[k] ? indexOf.find(cells[k].get()) : indexOf.end();
      const IntrusivePtr<GUIGridItem> item =
          grid->GetItem(grid->GetFirstVisibleItem() + static_cast<int32_t>(k));
      if (cell == indexOf.end() || !item || item->GetText().empty()) continue;
      rows[cell->second].push_back(item->GetText());
    }
  }
}

void Glyphs(const LookView& view, std::vector<LookFinding>& findings) {
  const LookParts& parts = view.Parts();
  const auto& components = parts.Components();
  // The fonts each component's lines are drawn with, its descendants' included (an edit box draws its text
  // below its root).
  std::vector<std::unordered_set<const Font*>> fonts(components.size());
  for (const LookParts::Line& line : parts.Lines()) {
    if (line.font == nullptr) continue;
    for (int32_t at = line.component; at >= 0; at = components[static_cast<size_t>(at)].parent)
      fonts[static_cast<size_t>(at)].insert(line.font);
  }
  std::vector<std::vector<std::u16string>> rows(components.size());
  AddGridRows(parts, rows);
  std::vector<bool> named(components.size(), false);
  for (size_t i = 0; i < components.size(); ++i) {
    const int32_t c = static_cast<int32_t>(i);
    if (parts.IsFree(c) || fonts[i].empty() || !view.IsShown(c)) continue;
    std::set<char32_t> lacking;
    for (const auto& [field, text] : components[i].texts) {
      if (IsDrawnField(field)) AddLacking(text, fonts[i], lacking);
    }
    for (const std::u16string& row : rows[i]) AddLacking(row, fonts[i], lacking);
    named[i] = !lacking.empty();
    for (const char32_t code : lacking)
      findings.push_back(view.Finding(c, "glyph", "missing " + CodePoint(code), ""));
  }
  // What the texts do not tell: a drawn glyph whose place on its font names no character is the font's
  // default glyph (a text built by code, a free text). Reported where no text of the component, its holders
  // or what it holds named the character already.
  std::map<int32_t, std::pair<int32_t, LookBox>> drawn;
  for (const LookView::Glyph& glyph : view.Glyphs()) {
    const LookParts::Owner& owner = parts.Owners()[glyph.owner];
    if (owner.character != 0 || owner.component < 0 || !view.IsShown(owner.component) ||
        LookBox::Intersect(glyph.box, view.Window()).IsEmpty())
      continue;
    auto& [count, box] = drawn[owner.component];
    ++count;
    box = LookBox::Unite(box, glyph.box);
  }
  for (const auto& [c, what] : drawn) {
    bool told = false;
    for (int32_t at = c; at >= 0 && !told; at = components[static_cast<size_t>(at)].parent)
      told = named[static_cast<size_t>(at)];
    for (size_t i = 0; i < components.size() && !told; ++i)
      told = named[i] && parts.Holds(c, static_cast<int32_t>(i));
    if (told) continue;
    findings.push_back(view.Finding(c, "glyph", "missing",
                                    std::to_string(what.first) +
                                        (what.first == 1 ? " default glyph " : " default glyphs ") +
                                        what.second.Text()));
  }
}

}  // namespace

void LookMissing::Find(const LookView& view, std::vector<LookFinding>& findings) {
  Pictures(view, findings);
  Glyphs(view, findings);
}

}  // namespace qlx
