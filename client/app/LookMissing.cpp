#include "client/app/LookMissing.h"

#include <set>
#include <string>
#include <unordered_set>
#include <utility>

#include "client/app/LookFrame.h"
#include "client/app/LookView.h"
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
  for (size_t i = 0; i < components.size(); ++i) {
    const int32_t c = static_cast<int32_t>(i);
    if (parts.IsFree(c) || fonts[i].empty() || !view.IsShown(c)) continue;
    std::set<char32_t> lacking;
    for (const auto& [field, text] : components[i].texts) {
      if (field != "caption" && field != "text") continue;
      const std::u16string shown = StripMarkup(text, kStripAll);
      for (size_t at = 0; at < shown.size(); ++at) {
        const char16_t unit = shown[at];
        if (unit < u' ') continue;
        bool had = false;
        for (const Font* font : fonts[i]) had = had || Has(*font, unit);
        if (had) continue;
        // A pair of surrogates is one character.
        char32_t code = unit;
        if (unit >= 0xD800 && unit < 0xDC00 && at + 1 < shown.size() && shown[at + 1] >= 0xDC00 &&
            shown[at + 1] < 0xE000) {
          code = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (shown[at + 1] - 0xDC00);
          ++at;
        }
        lacking.insert(code);
      }
    }
    for (const char32_t code : lacking)
      findings.push_back(view.Finding(c, "glyph", "missing " + CodePoint(code), ""));
  }
}

}  // namespace

void LookMissing::Find(const LookView& view, std::vector<LookFinding>& findings) {
  Pictures(view, findings);
  Glyphs(view, findings);
}

}  // namespace qlx
