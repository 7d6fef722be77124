#include "client/app/ScreenLook.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <unordered_set>
#include <utility>

#include "client/app/LookAspect.h"
#include "client/app/LookColumns.h"
#include "client/app/LookContrast.h"
#include "client/app/LookControls.h"
#include "client/app/LookFlat.h"
#include "client/app/LookGround.h"
#include "client/app/LookKeys.h"
#include "client/app/LookMarked.h"
#include "client/app/LookMissing.h"
#include "client/app/LookOutline.h"
#include "client/app/LookOverflow.h"
#include "client/app/LookParts.h"
#include "client/app/LookPictures.h"
#include "client/app/LookPlaceholders.h"
#include "client/app/LookStroke.h"
#include "client/app/LookUnnamed.h"
#include "client/app/LookView.h"
#include "client/app/LookWords.h"
#include "engine/core/tasks/Timer.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/input/GameMouse.h"
#include "engine/gui/locale/LocaleManager.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/screen/GUIScreen.h"
#include "engine/gui/widget/GUIEditBox.h"
#include "engine/scene/graph/SceneGraph.h"
#include "engine/scene/node/Keyframe.h"
#include "engine/scene/node/KeyframeNode.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualNode.h"
#include "engine/scene/node/VisualProperties.h"
#include "engine/scene/render/QlxTexture.h"
#include "engine/scene/render/QuadRenderer.h"
#include "engine/scene/render/WindowSize.h"
#include "engine/scene/text/Font.h"

namespace qlx {

namespace {

using Box = LookFrame::Box;
using Part = LookParts::Part;

// Two texts overlap where both draw glyphs in a box at least this wide and high.
constexpr int32_t kLeastOverlap = 2;
// The ground of a line of text: its box widened by this much, less the pixels next to its glyphs (their
// antialiased edges).
constexpr int32_t kGroundMargin = 2;

std::string ColorText(const uint8_t* rgba) {
  static const char* const kHex = "0123456789abcdef";
  std::string text = "#";
  for (int32_t i = 0; i < 3; ++i) {
    text += kHex[rgba[i] >> 4];
    text += kHex[rgba[i] & 0xF];
  }
  return text;
}

std::string RatioText(double ratio) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof(buffer), ratio, std::chars_format::fixed, 2);
  return std::string(buffer, result.ptr);
}

double LuminanceAt(const uint8_t* rgba) { return LookContrast::Luminance(rgba[0], rgba[1], rgba[2]); }

// What the contrast of one line of text came to.
struct LineContrast {
  double ratio = 0.0;
  size_t textPixel = 0;
  size_t groundPixel = 0;
  bool outline = false;  // the ground is the glyphs' outline
};

class Examination {
 public:
  Examination(const LookParts& parts, const LookFrame& frame)
      : view_(parts, frame), parts_(parts), frame_(frame), window_(view_.Window()) {}

  std::vector<LookFinding> Run() {
    for (size_t c = 0; c < parts_.Components().size(); ++c) {
      const int32_t index = static_cast<int32_t>(c);
      if (parts_.IsFree(index)) {
        Outside(index);
        // Without a plate its ground is whatever lies below (on the map, ground the scroll moves by a few
        // pixels from run to run); where something covers it, that is judged as an overlap or a modal.
        if (view_.IsPlated(index) && !IsCovered(index)) Contrast(index);
        continue;
      }
      if (!view_.IsScreenShown(parts_.Components()[c].screen)) continue;
      Outside(index);
      Hidden(index);
      Contrast(index);
    }
    LookKeys::Find(view_, findings_);
    LookOverflow::Find(view_, findings_);
    Overlaps();
    OverlapsWithin();
    LookControls::Find(view_, findings_);
    AboveModals();
    EmptyPopups();
    LookMarked::Find(view_, findings_);
    LookMissing::Find(view_, findings_);
    LookFlat::Find(view_, findings_);
    LookUnnamed::Find(view_, findings_);
    LookColumns::Find(view_, findings_);
    LookPictures::Find(view_, findings_);
    LookGround::Find(view_, findings_);
    LookAspect::Find(view_, findings_);
    std::sort(findings_.begin(), findings_.end(),
              [](const LookFinding& a, const LookFinding& b) { return a.Line() < b.Line(); });
    return std::move(findings_);
  }

 private:
  const LookParts::Owner* OwnerAt(size_t pixel) const { return view_.OwnerAt(pixel); }
  size_t Pixel(int32_t x, int32_t y) const { return view_.Pixel(x, y); }
  void Add(int32_t component, const std::string& kind, const std::string& detail,
           const std::string& figures) {
    findings_.push_back(view_.Finding(component, kind, detail, figures));
  }

  // Whether a node of something else drawn after the free text's first glyph owns a pixel of its text.
  bool IsCovered(int32_t c) const {
    const Box area = Box::Intersect(view_.Measure(c).text, window_);
    uint32_t firstGlyph = UINT32_MAX;
    for (const LookView::Glyph& glyph : view_.Glyphs()) {
      if (parts_.Lines()[glyph.line].component == c) firstGlyph = std::min(firstGlyph, glyph.owner);
    }
    for (int32_t y = area.y1; y < area.y2; ++y) {
      for (int32_t x = area.x1; x < area.x2; ++x) {
        const uint32_t id = frame_.owners[Pixel(x, y)];
        const LookParts::Owner* owner = OwnerAt(Pixel(x, y));
        if (id > firstGlyph && (owner == nullptr || owner->component != c)) return true;
      }
    }
    return false;
  }

  bool IsBackdrop(int32_t c, const Box& box) const { return view_.IsBackdrop(c, box); }

  void Outside(int32_t c) {
    const LookParts::Component& component = parts_.Components()[c];
    Box box = view_.Measure(c).drawn;
    if (box.IsEmpty() && component.interactive) box = view_.HitArea(c);
    if (box.IsEmpty()) return;
    // A backdrop may run past the window on every side; a free text wholly beyond it (on a part of the map
    // scrolled away) is not seen at all.
    if (IsBackdrop(c, box)) return;
    if (parts_.IsFree(c) && Box::Intersect(box, window_).IsEmpty()) return;
    if (box.x1 < 0 || box.y1 < 0 || box.x2 > frame_.width || box.y2 > frame_.height)
      Add(c, "outside", "", box.Text());
  }

  void Hidden(int32_t c) {
    const Box seen = Box::Intersect(view_.Measure(c).drawn, window_);
    if (seen.IsEmpty() || view_.Measure(c).owned > 0) return;
    // What covers the most of it.
    std::map<int32_t, int64_t> covers;
    for (int32_t y = seen.y1; y < seen.y2; ++y) {
      for (int32_t x = seen.x1; x < seen.x2; ++x) {
        const LookParts::Owner* owner = OwnerAt(Pixel(x, y));
        ++covers[owner != nullptr ? owner->component : -1];
      }
    }
    const int32_t most = MostPixels(covers);
    // A window of a screen above covers the screens below it by design.
    if (most >= 0 && parts_.Components()[most].screen > parts_.Components()[c].screen) return;
    Add(c, "hidden", "", "under " + (most >= 0 ? parts_.Components()[most].subject : std::string("-")));
  }

  bool UnderPointer(int32_t x, int32_t y) const { return view_.UnderPointer(x, y); }
  bool IsOwn(size_t pixel, int32_t c, Part part) const { return view_.IsOwn(pixel, c, part); }

  // Whether the pixel is the component's text: its glyphs and their shadows, its captions' icons.
  bool IsOwnText(size_t pixel, int32_t c) const {
    const LookParts::Owner* owner = OwnerAt(pixel);
    return owner != nullptr && owner->component == c &&
           (owner->part == Part::kGlyph || owner->part == Part::kShadow || owner->part == Part::kIcon);
  }

  bool IsNearGlyph(int32_t x, int32_t y, int32_t c) const {
    for (int32_t dy = -1; dy <= 1; ++dy) {
      for (int32_t dx = -1; dx <= 1; ++dx) {
        const int32_t nx = x + dx;
        const int32_t ny = y + dy;
        if (nx < 0 || ny < 0 || nx >= frame_.width || ny >= frame_.height) continue;
        if (IsOwn(Pixel(nx, ny), c, Part::kGlyph)) return true;
      }
    }
    return false;
  }

  // Whether the pixel's owner is a component of a screen above the component's: it covers the word (a window
  // over half a button), it is no ground the word is read on.
  bool IsOfScreenAbove(const LookParts::Owner* owner, int32_t c) const {
    if (owner == nullptr || owner->component < 0 || parts_.IsFree(owner->component) || parts_.IsFree(c))
      return false;
    return parts_.Components()[owner->component].screen > parts_.Components()[c].screen;
  }

  // The line's least readable word: half a label on a dark ground is unreadable though most of it reads.
  std::optional<LineContrast> ContrastOfLine(int32_t c, int32_t line) const {
    std::optional<LineContrast> worst;
    for (const Box& word : LookWords::Of(view_, line)) {
      const std::optional<LineContrast> contrast = ContrastOfWord(c, line, word);
      if (contrast && (!worst || contrast->ratio < worst->ratio)) worst = contrast;
    }
    return worst;
  }

  // The median over the word's glyphs of each glyph's contrast to the ground around the word, or to the
  // outline around its glyphs; none when the word shows no glyph or no ground.
  std::optional<LineContrast> ContrastOfWord(int32_t c, int32_t line, const Box& word) const {
    const Box area = Box::Intersect(word, window_);
    if (area.IsEmpty()) return std::nullopt;
    std::map<uint32_t, std::vector<size_t>> glyphs;
    // A glyph that the pointer or a passing light lies on in part is judged by none of its pixels: what
    // shows beside the light may be only its antialiased edge, which reads fainter than the glyph.
    std::unordered_set<uint32_t> underLight;
    for (int32_t y = area.y1; y < area.y2; ++y) {
      for (int32_t x = area.x1; x < area.x2; ++x) {
        const size_t pixel = Pixel(x, y);
        const LookParts::Owner* owner = OwnerAt(pixel);
        if (owner == nullptr || owner->line != line || owner->part != Part::kGlyph) continue;
        if (UnderPointer(x, y)) {
          underLight.insert(frame_.owners[pixel]);
          continue;
        }
        glyphs[frame_.owners[pixel]].push_back(pixel);
      }
    }
    for (const uint32_t id : underLight) glyphs.erase(id);
    if (glyphs.empty()) return std::nullopt;
    // The ground: around the word, neither the component's text nor next to one of its glyphs.
    const Box around = Box::Intersect(area.Widened(kGroundMargin), window_);
    std::vector<std::pair<double, size_t>> ground;
    std::vector<std::pair<double, size_t>> shadow;
    // Where the line's glyphs and the shadows showing beside them lie in the box around the word.
    const int32_t aroundWidth = around.x2 - around.x1;
    const int32_t aroundHeight = around.y2 - around.y1;
    std::vector<bool> glyphMask(static_cast<size_t>(aroundWidth) * static_cast<size_t>(aroundHeight), false);
    std::vector<bool> shadowMask(glyphMask.size(), false);
    for (int32_t y = around.y1; y < around.y2; ++y) {
      for (int32_t x = around.x1; x < around.x2; ++x) {
        const size_t pixel = Pixel(x, y);
        const LookParts::Owner* owner = OwnerAt(pixel);
        if (owner != nullptr && owner->line == line) {
          const size_t cell = static_cast<size_t>(y - around.y1) * static_cast<size_t>(aroundWidth) +
                              static_cast<size_t>(x - around.x1);
          glyphMask[cell] = owner->part == Part::kGlyph;
          shadowMask[cell] = owner->part == Part::kShadow;
        }
        if (UnderPointer(x, y)) continue;
        if (owner != nullptr && owner->line == line && owner->part == Part::kShadow) {
          shadow.emplace_back(LuminanceAt(frame_.pixels + pixel * 4), pixel);
          continue;
        }
        if (IsOwnText(pixel, c) || IsNearGlyph(x, y, c) || IsOfScreenAbove(owner, c)) continue;
        ground.emplace_back(LuminanceAt(frame_.pixels + pixel * 4), pixel);
      }
    }
    if (ground.empty()) return std::nullopt;
    std::sort(ground.begin(), ground.end());
    double groundLuminance = ground[(ground.size() - 1) / 2].first;
    size_t groundPixel = ground[(ground.size() - 1) / 2].second;
    // A shadow is the glyphs' ground only where it shows at least as wide as their strokes: beside a thinner
    // one the eye reads the glyphs against the ground around it. An outline is their only ground: one of
    // their own colour hides their shape, however it stands out from what lies beyond.
    std::optional<double> shadowLuminance;
    bool outline = false;
    if (!shadow.empty() && LookStroke::Width(shadowMask, aroundWidth, aroundHeight) >=
                               LookStroke::Width(glyphMask, aroundWidth, aroundHeight)) {
      std::sort(shadow.begin(), shadow.end());
      if (LookOutline::Surrounds(glyphMask, shadowMask, aroundWidth, aroundHeight)) {
        outline = true;
        groundLuminance = shadow[(shadow.size() - 1) / 2].first;
        groundPixel = shadow[(shadow.size() - 1) / 2].second;
      } else {
        shadowLuminance = shadow[(shadow.size() - 1) / 2].first;
      }
    }
    // Each glyph by its most covered pixel: the one farthest from the ground.
    std::vector<std::pair<double, size_t>> ratios;
    for (const auto& [id, pixels] : glyphs) {
      size_t best = pixels.front();
      double bestDistance = -1.0;
      for (const size_t pixel : pixels) {
        const double distance = std::abs(LuminanceAt(frame_.pixels + pixel * 4) - groundLuminance);
        if (distance > bestDistance) {
          best = pixel;
          bestDistance = distance;
        }
      }
      const double luminance = LuminanceAt(frame_.pixels + best * 4);
      double ratio = LookContrast::Ratio(luminance, groundLuminance);
      if (shadowLuminance) ratio = std::max(ratio, LookContrast::Ratio(luminance, *shadowLuminance));
      ratios.emplace_back(ratio, best);
    }
    std::sort(ratios.begin(), ratios.end());
    const auto [ratio, textPixel] = ratios[(ratios.size() - 1) / 2];
    return LineContrast{ratio, textPixel, groundPixel, outline};
  }

  // The component's least readable line of text.
  void Contrast(int32_t c) {
    if (Box::Intersect(view_.Measure(c).text, window_).IsEmpty()) return;
    // A disabled caption is dimmed by design, yet must still be read.
    const bool enabled = parts_.Components()[c].enabled;
    std::optional<LineContrast> worst;
    for (size_t line = 0; line < parts_.Lines().size(); ++line) {
      if (parts_.Lines()[line].component != c) continue;
      const std::optional<LineContrast> contrast = ContrastOfLine(c, static_cast<int32_t>(line));
      if (contrast && (!worst || contrast->ratio < worst->ratio)) worst = contrast;
    }
    // Judged as printed, to two decimals: a ratio a hair below the least one reads as it.
    const double least = enabled ? LookContrast::kLeastRatio : LookContrast::kLeastDisabledRatio;
    if (!worst || std::round(worst->ratio * 100.0) / 100.0 >= least) return;
    std::string detail = enabled ? "" : "disabled";
    if (worst->outline) detail += detail.empty() ? "outline" : " outline";
    Add(c, "contrast", detail,
        RatioText(worst->ratio) + " text " + ColorText(frame_.pixels + worst->textPixel * 4) +
            (worst->outline ? " outline " : " ground ") + ColorText(frame_.pixels + worst->groundPixel * 4));
  }

  void Overlaps() {
    const auto& components = parts_.Components();
    std::vector<int32_t> texts;
    for (size_t c = 0; c < components.size(); ++c) {
      if (view_.IsShown(static_cast<int32_t>(c)) && !Box::Intersect(view_.Measure(c).text, window_).IsEmpty())
        texts.push_back(static_cast<int32_t>(c));
    }
    for (size_t i = 0; i < texts.size(); ++i) {
      for (size_t j = i + 1; j < texts.size(); ++j) {
        const int32_t a = texts[i];
        const int32_t b = texts[j];
        // Texts of two screens meet only where both show: a window's opaque panel hides what lies below.
        if (parts_.Holds(a, b) || parts_.Holds(b, a)) continue;
        const Box both =
            Box::Intersect(Box::Intersect(view_.Measure(a).text, view_.Measure(b).text), window_);
        if (both.x2 - both.x1 < kLeastOverlap || both.y2 - both.y1 < kLeastOverlap) continue;
        bool glyphsOfA = false;
        bool glyphsOfB = false;
        for (int32_t y = both.y1; y < both.y2 && !(glyphsOfA && glyphsOfB); ++y) {
          for (int32_t x = both.x1; x < both.x2; ++x) {
            glyphsOfA = glyphsOfA || IsOwn(Pixel(x, y), a, Part::kGlyph);
            glyphsOfB = glyphsOfB || IsOwn(Pixel(x, y), b, Part::kGlyph);
          }
        }
        if (!glyphsOfA || !glyphsOfB) continue;
        const bool aFirst = components[a].subject <= components[b].subject;
        Add(aFirst ? a : b, "overlap", "with " + components[aFirst ? b : a].subject, both.Text());
      }
    }
  }

  // The glyphs of one line of text drawn over each other: a pen that went back. Glyphs that only touch
  // (by less than the least overlap) are normal spacing; a glyph that draws nothing there (a space) is no
  // overlap. Reported once per component, with the box all such overlaps span.
  void OverlapsWithin() {
    const std::vector<LookView::Glyph>& glyphs = view_.Glyphs();
    std::map<int32_t, Box> overlapped;
    for (size_t i = 0; i < glyphs.size(); ++i) {
      for (size_t j = i + 1; j < glyphs.size() && glyphs[j].line == glyphs[i].line &&
                             glyphs[j].box.x1 <= glyphs[i].box.x2 - kLeastOverlap;
           ++j) {
        const Box both = Box::Intersect(Box::Intersect(glyphs[i].box, glyphs[j].box), window_);
        if (both.x2 - both.x1 < kLeastOverlap || both.y2 - both.y1 < kLeastOverlap) continue;
        if (!Draws(glyphs[i].owner, both) || !Draws(glyphs[j].owner, both)) continue;
        Box& box = overlapped[parts_.Lines()[glyphs[i].line].component];
        box = Box::Unite(box, both);
      }
    }
    for (const auto& [c, box] : overlapped) Add(c, "overlap", "with itself", box.Text());
  }

  bool Draws(uint32_t owner, const Box& box) const { return view_.Draws(owner, box); }

  // A node of a lower screen, or of a free text, drawn over a modal screen: it owns a pixel inside a box
  // of the modal screen's nodes (its backdrop left out) and was drawn after that node.
  void AboveModals() {
    const auto& components = parts_.Components();
    const auto& owners = parts_.Owners();
    for (size_t screen = 0; screen < parts_.ScreenNames().size(); ++screen) {
      const int32_t modal = static_cast<int32_t>(screen);
      if (!view_.IsScreenShown(modal) || !parts_.IsModal(modal)) continue;
      // The box of the screen's drawing and, for each pixel in it, the first of its nodes drawn there.
      Box span;
      for (size_t id = 1; id < frame_.boxes.size() && id < owners.size(); ++id) {
        const int32_t c = owners[id].component;
        if (c >= 0 && components[c].screen == modal && !IsBackdrop(c, view_.Measure(c).drawn))
          span = Box::Unite(span, Box::Intersect(frame_.boxes[id], window_));
      }
      if (span.IsEmpty()) continue;
      const int32_t spanWidth = span.x2 - span.x1;
      std::vector<uint32_t> first(static_cast<size_t>(spanWidth) * static_cast<size_t>(span.y2 - span.y1),
                                  UINT32_MAX);
      for (size_t id = 1; id < frame_.boxes.size() && id < owners.size(); ++id) {
        const int32_t c = owners[id].component;
        if (c < 0 || components[c].screen != modal || IsBackdrop(c, view_.Measure(c).drawn)) continue;
        const Box box = Box::Intersect(frame_.boxes[id], window_);
        for (int32_t y = box.y1; y < box.y2; ++y) {
          uint32_t* row = first.data() + static_cast<size_t>(y - span.y1) * static_cast<size_t>(spanWidth);
          for (int32_t x = box.x1; x < box.x2; ++x)
            row[x - span.x1] = std::min(row[x - span.x1], static_cast<uint32_t>(id));
        }
      }
      std::map<int32_t, Box> above;
      for (int32_t y = span.y1; y < span.y2; ++y) {
        for (int32_t x = span.x1; x < span.x2; ++x) {
          const size_t pixel = Pixel(x, y);
          const LookParts::Owner* owner = OwnerAt(pixel);
          if (owner == nullptr || owner->component < 0) continue;
          const size_t at = static_cast<size_t>(y - span.y1) * static_cast<size_t>(spanWidth) +
                            static_cast<size_t>(x - span.x1);
          const bool lower = parts_.IsFree(owner->component) || components[owner->component].screen < modal;
          if (lower && frame_.owners[pixel] > first[at]) {
            Box& box = above[owner->component];
            box = Box::Unite(box, Box{x, y, x + 1, y + 1});
          }
        }
      }
      for (const auto& [c, box] : above) Add(c, "above", "modal " + parts_.ScreenNames()[screen], box.Text());
    }
  }

  // A popup (a modal screen) that shows controls (components that take clicks, with what they hold) and no
  // text outside them: reported on its root.
  void EmptyPopups() {
    const auto& components = parts_.Components();
    for (size_t root = 0; root < components.size(); ++root) {
      if (parts_.IsFree(static_cast<int32_t>(root)) || components[root].parent >= 0 ||
          !view_.IsScreenShown(components[root].screen))
        continue;
      const GUIScreen* screen = components[root].component->GetScreen();
      if (screen == nullptr || screen->GetInputMode() != Screen::kInputModal) continue;
      // The components of a screen follow its root in pre-order, each after its parent.
      std::vector<bool> inControl;
      int32_t controls = 0;
      bool text = false;
      for (size_t c = root; c < components.size() && components[c].screen == components[root].screen; ++c) {
        const int32_t parent = components[c].parent;
        const bool parentInControl = parent >= static_cast<int32_t>(root) && inControl[parent - root];
        inControl.push_back(parentInControl || components[c].interactive);
        if (inControl.back()) {
          if (!parentInControl && view_.Measure(c).owned > 0) ++controls;
        } else if (!Box::Intersect(view_.Measure(c).text, window_).IsEmpty()) {
          text = true;
        }
      }
      if (controls > 0 && !text)
        Add(static_cast<int32_t>(root), "empty", "message",
            std::to_string(controls) + (controls == 1 ? " control" : " controls"));
    }
  }

  const LookView view_;
  const LookParts& parts_;
  const LookFrame& frame_;
  const Box window_;
  std::vector<LookFinding> findings_;
};

}  // namespace

std::vector<const GUIScreen*> ScreenLook::StackScreens() {
  std::vector<const GUIScreen*> screens;
  const GUIManager* manager = GUIManager::Peek();
  if (manager == nullptr) return screens;
  for (const IntrusivePtr<Screen>& screen : manager->GetScreenList()) {
    if (const auto* gui = dynamic_cast<const GUIScreen*>(screen.get())) screens.push_back(gui);
  }
  return screens;
}

namespace {

bool IsAdditive(const VisualNode& node) { return (node.GetMaterial() & 2) == 0; }

// Whether the node's keyframes move it now: on a running clock, its value in a channel differs from the one
// the next keyframe of that channel sets. A banner that stands between its growing and its shrinking, or a
// text that holds between its fade-in and its fade-out, stands still.
bool ChangesNow(const KeyframeNode& node) {
  // A node on a paused clock (the game's, under a popup) stands where it is.
  if (const IntrusivePtr<Timer>& clock = node.GetTimer(); clock && clock->IsPaused()) return false;
  const int64_t now = node.Now();
  bool position = false;
  bool rotation = false;
  bool scale = false;
  bool color = false;
  for (const IntrusivePtr<Keyframe>& keyframe : node.GetKeyframes()) {
    if (keyframe->GetTime() <= now) continue;
    if (keyframe->HasPosition() && !std::exchange(position, true) &&
        keyframe->GetPosition() != *node.GetPosition())
      return true;
    if (keyframe->HasRotation() && !std::exchange(rotation, true) &&
        keyframe->GetRotation() != *node.GetRotation())
      return true;
    if (keyframe->HasScale() && !std::exchange(scale, true) && keyframe->GetScale() != *node.GetScale())
      return true;
    if (keyframe->HasColor() && !std::exchange(color, true) &&
        keyframe->GetColor() != node.GetVisualProperties()->color[0])
      return true;
  }
  return false;
}

void AddCarets(const GUIComponent& component, std::vector<const HierarchyNode*>& roots) {
  const auto* box = dynamic_cast<const GUIEditBox*>(component.GetWidget());
  if (box != nullptr && box->GetRoot().get() == &component && box->GetCaretNode())
    roots.push_back(box->GetCaretNode().get());
  for (const IntrusivePtr<GUIComponent>& child : component.GetChildren()) {
    if (child) AddCarets(*child, roots);
  }
}

}  // namespace

std::vector<const HierarchyNode*> ScreenLook::SeeThroughRoots(const std::vector<const GUIScreen*>& screens) {
  std::vector<const HierarchyNode*> roots;
  if (const GUIManager* manager = GUIManager::Peek(); manager != nullptr && manager->GetGameMouse()) {
    for (const IntrusivePtr<SceneNode>& node :
         {manager->GetGameMouse()->GetCursorNode(), manager->GetGameMouse()->GetHintNode()}) {
      if (node) roots.push_back(node.get());
    }
  }
  for (const GUIScreen* screen : screens) {
    if (screen != nullptr && screen->GetRoot()) AddCarets(*screen->GetRoot(), roots);
  }
  return roots;
}

std::string ScreenLook::Unsettled(const std::vector<const GUIScreen*>& screens,
                                  const HierarchyNode* restingHint) {
  const SceneGraph* graph = SceneGraph::Peek();
  if (graph == nullptr) return {};
  // The hint of a resting pointer shows after its delay and fades in.
  if (const KeyframeNode* hint = NodeCast<KeyframeNode>(restingHint);
      hint != nullptr && hint->HasPendingKeyframes())
    return "the pointer's hint animates";
  const std::vector<HierarchyNode*>& nodes = graph->GetOwnerNodes();
  const LookParts parts(screens, nodes, SeeThroughRoots(screens));
  // Each drawn node of a shown component or a free text and the nodes above it, each node asked once for
  // each of the two.
  std::unordered_set<const HierarchyNode*> asked;
  std::unordered_set<const HierarchyNode*> askedFree;
  for (size_t i = 0; i < nodes.size(); ++i) {
    const int32_t owner = parts.Owners()[i + 1].component;
    if (owner < 0) continue;
    // An additive effect (a star that blooms over the map) lights what lies below and covers nothing: the
    // screen's content does not wait for it.
    if (const VisualNode* visual = NodeCast<VisualNode>(nodes[i]); visual != nullptr && IsAdditive(*visual))
      continue;
    const bool free = parts.IsFree(owner);
    for (const HierarchyNode* at = nodes[i]; at != nullptr && (free ? askedFree : asked).insert(at).second;
         at = at->GetParentNode()) {
      const KeyframeNode* keyframed = NodeCast<KeyframeNode>(at);
      if (keyframed != nullptr && (free ? ChangesNow(*keyframed) : keyframed->HasPendingKeyframes()))
        return parts.Components()[owner].subject + " animates";
    }
  }
  // A backdrop of no component (the lobby's area ground) that fades: the ground of every text changes with
  // it.
  const QuadRenderer* renderer = QuadRenderer::Get();
  if (renderer == nullptr) return {};
  const WindowSize size = renderer->GetWindowSize();
  const std::vector<QuadRenderer::OwnerBox> boxes = renderer->GetOwnerBoxes();
  for (size_t i = 0; i < nodes.size() && i + 1 < boxes.size(); ++i) {
    const QuadRenderer::OwnerBox& box = boxes[i + 1];
    if (parts.Owners()[i + 1].component >= 0 || box.x1 > 0 || box.y1 > 0 || box.x2 < size.width ||
        box.y2 < size.height)
      continue;
    if (const VisualNode* visual = NodeCast<VisualNode>(nodes[i]); visual != nullptr && IsAdditive(*visual))
      continue;
    for (const HierarchyNode* at = nodes[i]; at != nullptr; at = at->GetParentNode()) {
      const KeyframeNode* keyframed = NodeCast<KeyframeNode>(at);
      if (keyframed != nullptr && keyframed->HasPendingKeyframes()) return "a backdrop animates";
    }
  }
  return {};
}

std::vector<LookFinding> ScreenLook::Examine(const LookParts& parts, const LookFrame& frame) {
  if (frame.width <= 0 || frame.height <= 0 || frame.pixels == nullptr || frame.owners == nullptr) return {};
  return Examination(parts, frame).Run();
}

namespace {

// Marks each owner (owner n is nodes[n - 1]) whose node lies below one of the roots.
std::vector<bool> BelowRoots(const std::vector<HierarchyNode*>& nodes,
                             const std::vector<const HierarchyNode*>& roots) {
  std::vector<bool> below(nodes.size() + 1, false);
  for (size_t i = 0; i < nodes.size() && !roots.empty(); ++i) {
    for (const HierarchyNode* at = nodes[i]; at != nullptr && !below[i + 1]; at = at->GetParentNode())
      below[i + 1] = std::find(roots.begin(), roots.end(), at) != roots.end();
  }
  return below;
}

// Whether the node dies by itself (it or a node above it has a death time): an effect that passes.
bool Passes(const HierarchyNode& node) {
  for (const HierarchyNode* at = &node; at != nullptr; at = at->GetParentNode()) {
    if (at->GetDeathTime() != 0) return true;
  }
  return false;
}

// The textures of the loaded fonts: their glyphs keep the shape the font gives them.
std::unordered_set<const QlxTexture*> FontTextures() {
  std::unordered_set<const QlxTexture*> textures;
  for (int32_t slot = 0; slot <= Font::kMaxSlot; ++slot) {
    if (const IntrusivePtr<Font> font = Font::GetByIndex(slot); font && font->GetLoadedTexture() != nullptr)
      textures.insert(font->GetLoadedTexture());
  }
  return textures;
}

// Whether the look judges the shape the node draws its picture in: a picture that loaded, of no font, on a
// node not flagged to stretch, drawn upright without skewed corners.
bool HasShape(const VisualNode& node, const std::unordered_set<const QlxTexture*>& fonts) {
  const VisualProperties& looks = *node.GetVisualProperties();
  return !node.GetTexture()->IsMissing() && !fonts.contains(node.GetTexture().get()) && !looks.stretch &&
         !looks.HasAnyCornerOffset() && node.GetWorldRotation() == 0.0f;
}

// Draws the owners of the frame with the pointer's nodes left out and examines the screens against it.
// A passing light (an additive effect that dies by itself, the attention sparkle) is seen through as the
// pointer is: what lies below it is judged without the light it adds for a moment.
std::vector<LookFinding> ExamineOwners(QuadRenderer& renderer, const std::vector<HierarchyNode*>& nodes,
                                       const uint8_t* pixels, int32_t width, int32_t height,
                                       const std::vector<const GUIScreen*>& screens,
                                       const std::vector<const HierarchyNode*>& pointerRoots,
                                       std::vector<std::string> missedKeys,
                                       std::vector<std::string> blankedKeys = {}) {
  const std::vector<bool> pointer = BelowRoots(nodes, pointerRoots);
  const std::vector<uint32_t> owners = renderer.RenderOwners(pointer);
  if (owners.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) return {};
  LookFrame frame;
  frame.width = width;
  frame.height = height;
  frame.pixels = pixels;
  frame.owners = owners.data();
  const std::vector<QuadRenderer::OwnerBox> boxes = renderer.GetOwnerBoxes();
  for (size_t id = 0; id < boxes.size(); ++id) {
    const QuadRenderer::OwnerBox& owner = boxes[id];
    const Box box{owner.x1, owner.y1, owner.x2, owner.y2};
    const bool ofPointer = id < pointer.size() && pointer[id];
    frame.boxes.push_back(ofPointer ? Box() : box);
    frame.wholes.push_back(ofPointer ? Box()
                                     : Box{owner.whole.x1, owner.whole.y1, owner.whole.x2, owner.whole.y2});
    frame.clips.push_back(ofPointer ? Box()
                                    : Box{owner.clip.x1, owner.clip.y1, owner.clip.x2, owner.clip.y2});
    if (ofPointer && !box.IsEmpty()) frame.pointer.push_back(box);
    // Where it lights or tints what lies below without covering it: the pointer's hint as it fades in, a
    // passing light at any moment of its life.
    const Box light{owner.light.x1, owner.light.y1, owner.light.x2, owner.light.y2};
    if (!light.IsEmpty() && id > 0 && id <= nodes.size() && (ofPointer || Passes(*nodes[id - 1])))
      frame.pointer.push_back(light);
  }
  // The nodes that draw a sample picture with marks for tests, those whose picture did not load, and the
  // pictures whose shape counts.
  const LookPlaceholders placeholders;
  const std::unordered_set<const QlxTexture*> fonts = FontTextures();
  for (size_t i = 0; i < nodes.size(); ++i) {
    const VisualNode* visual = NodeCast<VisualNode>(nodes[i]);
    if (visual == nullptr || !visual->GetTexture() || (i + 1 < pointer.size() && pointer[i + 1])) continue;
    const QlxTexture& texture = *visual->GetTexture();
    if (texture.IsMissing())
      frame.missingPictures.push_back({static_cast<uint32_t>(i + 1), visual->GetLayer(), texture.GetName()});
    if (const std::string marked = LookMarked::Detail(placeholders, texture); !marked.empty())
      frame.markedPictures.push_back({static_cast<uint32_t>(i + 1), visual->GetLayer(), marked});
    const std::string plain = placeholders.FindPlain(texture.GetName());
    if (!plain.empty())
      frame.plainPictures.push_back({static_cast<uint32_t>(i + 1), visual->GetLayer(), plain});
    if (plain.empty() && HasShape(*visual, fonts))
      frame.shapedPictures.push_back({{static_cast<uint32_t>(i + 1), visual->GetLayer(), texture.GetName()},
                                      visual->GetVisualProperties()->width,
                                      visual->GetVisualProperties()->height});
  }
  frame.missedKeys = std::move(missedKeys);
  frame.blankedKeys = std::move(blankedKeys);
  const LookParts parts(screens, nodes, pointerRoots);
  std::vector<LookFinding> findings = ScreenLook::Examine(parts, frame);
  return findings;
}

// The findings on the resting pointer's hint: the frame examined once more with the hint as a free text,
// only those that name it kept. It lies over every screen by design, so it lies above no modal screen.
std::vector<LookFinding> ExamineRestingHint(QuadRenderer& renderer, const std::vector<HierarchyNode*>& nodes,
                                            const uint8_t* pixels, int32_t width, int32_t height,
                                            const std::vector<const GUIScreen*>& screens,
                                            std::vector<const HierarchyNode*> pointerRoots,
                                            const HierarchyNode* hint) {
  std::erase(pointerRoots, hint);
  const LookParts parts(screens, nodes, pointerRoots);
  const std::vector<bool> ofHint = BelowRoots(nodes, {hint});
  std::unordered_set<std::string> subjects;
  for (size_t id = 1; id < ofHint.size() && id < parts.Owners().size(); ++id) {
    const int32_t c = parts.Owners()[id].component;
    if (ofHint[id] && c >= 0 && parts.IsFree(c)) subjects.insert(parts.Components()[c].subject);
  }
  if (subjects.empty()) return {};
  std::vector<LookFinding> findings;
  for (LookFinding& finding :
       ExamineOwners(renderer, nodes, pixels, width, height, screens, pointerRoots, {})) {
    if (subjects.contains(finding.subject) && finding.kind != "above") findings.push_back(std::move(finding));
  }
  return findings;
}

}  // namespace

std::vector<LookFinding> ScreenLook::LookAtFrame(const uint8_t* pixels, int32_t width, int32_t height,
                                                 const std::vector<const GUIScreen*>& screens,
                                                 const HierarchyNode* restingHint) {
  QuadRenderer* renderer = QuadRenderer::Get();
  const SceneGraph* graph = SceneGraph::Peek();
  if (renderer == nullptr || graph == nullptr) return {};
  // The nodes seen through: the cursor, the hint and the carets with everything below them.
  const std::vector<HierarchyNode*>& nodes = graph->GetOwnerNodes();
  std::vector<const HierarchyNode*> pointerRoots = SeeThroughRoots(screens);
  if (restingHint != nullptr &&
      std::find(pointerRoots.begin(), pointerRoots.end(), restingHint) == pointerRoots.end())
    pointerRoots.push_back(restingHint);
  std::vector<std::string> missedKeys;
  std::vector<std::string> blankedKeys;
  if (LocaleManager* locale = LocaleManager::Peek()) {
    missedKeys = locale->TakeMissedKeys();
    blankedKeys = locale->TakeBlankedKeys();
  }
  std::vector<LookFinding> findings =
      ExamineOwners(*renderer, nodes, pixels, width, height, screens, pointerRoots, std::move(missedKeys),
                    std::move(blankedKeys));
  if (restingHint == nullptr) return findings;
  for (LookFinding& finding :
       ExamineRestingHint(*renderer, nodes, pixels, width, height, screens, pointerRoots, restingHint))
    findings.push_back(std::move(finding));
  std::sort(findings.begin(), findings.end(),
            [](const LookFinding& a, const LookFinding& b) { return a.Line() < b.Line(); });
  return findings;
}

std::string ScreenLook::Text(const std::vector<LookFinding>& findings) {
  std::string text;
  for (const LookFinding& finding : findings) text += finding.Line() + "\n";
  return text;
}

}  // namespace qlx
