#include "engine/gui/text/LineMeasure.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualProperties.h"
#include "engine/scene/text/Font.h"
#include "engine/scene/text/TextLinePen.h"

namespace qlx {

namespace {

// MeasureText's colour and shadow.
constexpr uint32_t kColor = 0xFFFFFFFFu;
constexpr int32_t kShadowType = -1;
constexpr uint32_t kShadowColor = 0xFF000000u;

// GetBounds' start values, kept by bounds that nothing widened.
constexpr float kNoMin = 1000000.0f;
constexpr float kNoMax = -1000000.0f;

// A line node as BuildRichText makes one.
IntrusivePtr<SceneNode> NewLineNode() {
  auto node = MakeIntrusive<SceneNode>();
  node->SetVivid(true);
  return node;
}

}  // namespace

LineMeasure::LineMeasure(int32_t slot) : slot_(slot), piece_(NewLineNode()) { Clear(); }

LineMeasure::~LineMeasure() = default;

void LineMeasure::Clear() {
  unlaid_.clear();
  codes_.Clear();
  line_ = RichTextLine();
  line_.fontSlot = slot_;
  font_.reset();
  pen_.reset();
  settled_ = 0;
  any_ = false;
}

void LineMeasure::Append(std::u16string_view text) { unlaid_ += text; }

float LineMeasure::Extend(std::u16string_view text) {
  Append(text);
  codes_.Append(unlaid_, line_);
  unlaid_.clear();
  IntrusivePtr<Font> font = Font::GetByIndex(line_.fontSlot);
  if (!font) font = Font::GetByIndex(0);
  if (!font) return 0.0f;
  if (font != font_) StartPen(font);
  if (settled_ < line_.text.size()) {
    settled_ = pen_->RunSettled(line_.text, settled_, piece_);
    // A piece that placed nothing leaves its node for the next.
    if (piece_->GetChildren() != nullptr && !piece_->GetChildren()->nodes.empty()) {
      Include(piece_, min_, max_, any_);
      piece_ = NewLineNode();
    }
  }
  Vector2f min = min_;
  Vector2f max = max_;
  bool any = any_;
  if (line_.text.empty()) {
    // BuildRichText lays an empty line as one blank, for the font's height.
    const IntrusivePtr<SceneNode> node = NewLineNode();
    TextLinePen(*font_, kColor, kShadowType, kShadowColor).Run(u" ", node, true);
    Include(node, min, max, any);
  } else if (settled_ < line_.text.size()) {
    const IntrusivePtr<SceneNode> node = NewLineNode();
    pen_->RunTail(line_.text, settled_, node);
    Include(node, min, max, any);
  }
  return PlacedWidth(min, max, any);
}

void LineMeasure::StartPen(const IntrusivePtr<Font>& font) {
  font_ = font;
  pen_ = std::make_unique<TextLinePen>(*font, kColor, kShadowType, kShadowColor);
  settled_ = 0;
  min_ = Vector2f(kNoMin, kNoMin);
  max_ = Vector2f(kNoMax, kNoMax);
  any_ = false;
}

void LineMeasure::Include(const IntrusivePtr<SceneNode>& node, Vector2f& min, Vector2f& max, bool& any) {
  Vector2f low;
  Vector2f high;
  node->GetBounds(low, high, true, true);
  // Bounds that nothing widened collapse to the node's place: every counted box has some extent.
  if (low.x == high.x && low.y == high.y) return;
  min = Vector2f(std::min(min.x, low.x), std::min(min.y, low.y));
  max = Vector2f(std::max(max.x, high.x), std::max(max.y, high.y));
  any = true;
}

float LineMeasure::PlacedWidth(const Vector2f& min, const Vector2f& max, bool any) const {
  // As BuildRichText places a lone line: its background bar from 0 to the block's width, the line at
  // x 0 when left-aligned, else moved whole to the block's middle or right edge.
  const Vector2f lineMin = any ? min : Vector2f();
  const Vector2f lineMax = any ? max : Vector2f();
  const float blockWidth = std::max(0.0f, std::max(0.0f, lineMax.x) - std::min(9999999.0f, lineMin.x) + 2.0f);
  float x = 0.0f;
  if (line_.alignment == 0) x = blockWidth / 2.0f - std::floor((lineMin.x + lineMax.x) * 0.5f);
  if (line_.alignment == 2) x = blockWidth - lineMax.x;
  bool bar = false;
  float barWidth = 0.0f;
  if ((line_.background >> 24) != 0) {
    barWidth = blockWidth;
    bar = !VisualProperties(barWidth, lineMax.y - lineMin.y, -1.0f, -1.0f).IsEmpty();
  }
  if (!any && !bar) return 0.0f;
  float low = any ? lineMin.x + x : kNoMin;
  float high = any ? lineMax.x + x : kNoMax;
  if (bar) {
    low = std::min(low, 0.0f);
    high = std::max(high, barWidth);
  }
  return high - low;
}

}  // namespace qlx
