/*
 * Keeps the scene root of the battle map and converts between cells and points around the map's
 * centre. Scrolling moves the root itself: its position is the view offset, and Update steps it
 * towards the scroll target by the time the clock has advanced. The root exists only after Reset,
 * which Init calls, and the projection depends on the stored size, so the size must be set before
 * cells are converted. Highlight and bubble are single children of the root that get replaced,
 * while timed effects are given their keyframes here and then handed to the cell effect manager.
 */
#include "client/battle/BattleMapView.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "client/battle/BattleBubble.h"
#include "client/battle/BattleTextLayers.h"
#include "client/battle/CellEffectManager.h"
#include "engine/core/sound/SoundPlaylist.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/tasks/Timer.h"
#include "engine/scene/ReferenceSize.h"
#include "engine/scene/node/Keyframe.h"
#include "engine/scene/node/NodeGraph.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualProperties.h"
#include "engine/scene/repository/SceneRepository.h"

namespace qlx {

namespace {

constexpr const char* kHighlightFile = "/-object/status/highlight_area.xml";
constexpr uint32_t kFrameColor = 0xFF000000u;
constexpr int32_t kFrameLayer = 2;
constexpr int32_t kOverlayLayer = 3;
constexpr int32_t kEffectNodeLayer = 6;
constexpr float kScrollStillDistance = 3.0f;
constexpr float kScrollMinDistance = 4.0f;
constexpr float kScrollMaxDistance = 600.0f;
constexpr float kScrollRate = 5.0f;
constexpr int64_t kEffectLifeMs = 1500;
constexpr uint32_t kEffectClear = 0x00FFFFFFu;
constexpr uint32_t kEffectOpaque = 0xFFFFFFFFu;

// One float of the inverse projection as an int16: truncated, saturated, -1 when not finite.
int16_t MapViewTruncateCell(float value) {
  // Tested first because converting NaN to an integer is undefined and the clamp would let it
  // through.
  if (!std::isfinite(value)) return -1;
  // Keeps the cast in range: 40000 becomes 32767. The cast then cuts towards zero, so 3.7 gives 3.
  const float clamped = std::clamp(value, static_cast<float>(std::numeric_limits<int16_t>::min()),
                                   static_cast<float>(std::numeric_limits<int16_t>::max()));
  return static_cast<int16_t>(clamped);
}

// The time is absolute on the node's clock. A colour or scale whose flag is false is not set on
// the keyframe, and its argument is ignored.
IntrusivePtr<Keyframe> MapViewKeyframe(int64_t time, uint32_t colour, bool withColour, float scale,
                                       bool withScale) {
  auto keyframe = MakeIntrusive<Keyframe>(time);
  if (withColour) keyframe->SetColor(colour);
  if (withScale) keyframe->SetUniformScale(scale);
  return keyframe;
}

}  // namespace

// The effect manager is created here because Reset clears it without a null check; the root stays
// null until Reset.
BattleMapView::BattleMapView()
    : clock_(Core::Instance().GetGameTimer()), cellEffects_(MakeIntrusive<CellEffectManager>()) {}

BattleMapView::~BattleMapView() {
  cellEffects_.reset();
  clock_.reset();
}

void BattleMapView::Init(int16_t width, int16_t height, const IntrusivePtr<SceneNode>& background) {
  width_ = width;
  height_ = height;
  // Must come before anything is attached, since it replaces the root and drops the background and
  // overlay.
  Reset();
  if (background) {
    background_ = background;
    background_->SetLayer(0, true);
    root_->AddChild(background_);
  }
  overlay_ = MakeIntrusive<SceneNode>();
  overlay_->SetPosition(Vector3f(0.0f, 0.0f, 1.0f), true);
  overlay_->SetLayer(kOverlayLayer, false);
  root_->AddChild(overlay_);

  const int16_t w = width;
  const int16_t h = height;
  // The sums with w and h are computed as int and narrowed back here.
  auto cell = [](int32_t x, int32_t y) {
    return CellPoint(static_cast<int16_t>(x), static_cast<int16_t>(y));
  };
  // Four bands around the map in cells, starting 10 cells outside it and 40 cells thick. On a 50
  // by 50 map the first covers x -30 to 80 and y -50 to -10, the second y 60 to 100. They reach 30
  // cells past the map's sides, so they overlap at the corners.
  const CellPoint bands[4][4] = {
      {cell(-30, -10), cell(-30, -50), cell(w + 30, -50), cell(w + 30, -10)},
      {cell(-30, h + 10), cell(w + 30, h + 10), cell(w + 30, h + 50), cell(-30, h + 50)},
      {cell(-10, -30), cell(-10, h + 30), cell(-50, h + 30), cell(-50, -30)},
      {cell(w + 10, -30), cell(w + 50, -30), cell(w + 50, h + 30), cell(w + 10, h + 30)},
  };
  for (const auto& band : bands) {
    auto quad = MakeIntrusive<SceneNode>();
    VisualProperties properties(kFrameColor);
    for (int32_t i = 0; i < 4; ++i) properties.vertex[i] = CellToScreen(band[i], false);
    quad->SetVisualProperties(properties);
    quad->SetLayer(kFrameLayer, false);
    root_->AddChild(quad);
  }
  // Reset makes a new root for each map, so each Init has to register it.
  NodeGraphRegistry::Get().Register(root_.get(), true, true);
}

void BattleMapView::Reset() {
  if (root_) root_->Expire(true);
  bubbleCell_ = CellPoint(-1, -1);
  background_.reset();
  overlay_.reset();
  highlight_.reset();
  bubble_.reset();
  // The new root starts at offset 0 while the scroll target is kept, so later updates scroll
  // towards the old target unless a new one is set.
  root_ = MakeIntrusive<SceneNode>();
  root_->SetTimer(Core::Instance().GetGameTimer(), true, true);
  root_->SetPosition(Vector3f(0.0f, 0.0f, 0.0f), true);
  // Zero makes the next Update record the time without scrolling, so the gap between two maps does
  // not count as elapsed time.
  lastUpdateTime_ = 0;
  cellEffects_->Clear();
  // Also undoes a clock set through SetClock.
  clock_ = Core::Instance().GetGameTimer();
}

Vector2f BattleMapView::CellToScreen(CellPoint cell, bool withViewOffset) const {
  const float cx = static_cast<float>(cell.x) - static_cast<float>(width_) * 0.5f;
  const float cy = static_cast<float>(cell.y) - static_cast<float>(height_) * 0.5f;
  // One step in x moves a point by (30, -15), one step in y by (30, 15). The added 1 is half a
  // cell on both axes and leads to the diamond's centre. On a 50 by 50 map, cell (25, 25) gives
  // (30, 0) and cell (26, 25) gives (60, -15).
  Vector2f p((cx + cy + 1.0f) * kHalfCellWidth, (cy - cx) * kHalfCellHeight);
  if (withViewOffset) p += GetViewOffset();
  return p;
}

Vector2f BattleMapView::ScreenToCell(Vector2f point, bool withViewOffset) const {
  float s = root_ ? root_->GetScale()->x : 1.0f;
  // The scale is a divisor below, so zero or a non-finite value is replaced by 1.
  if (s == 0.0f || !std::isfinite(s)) s = 1.0f;
  if (withViewOffset) point -= GetViewOffset();
  const float fx = point.x / (s * kHalfCellWidth);
  const float fy = point.y / (s * kHalfCellHeight);
  // Solves the projection for the cell. On a 50 by 50 map at scale 1, (60, -15) gives fx = 2 and
  // fy = -1, so u = 26.5 and v = 25.5, which truncates to cell (26, 25).
  float u = (fx - fy + static_cast<float>(width_)) * 0.5f;
  float v = (fx + fy + static_cast<float>(height_)) * 0.5f;
  // Truncation would turn -0.3 into cell 0; shifted to -1.3 it becomes -1 and stays outside the
  // map.
  if (u < 0.0f) u -= 1.0f;
  if (v < 0.0f) v -= 1.0f;
  return Vector2f(u, v);
}

CellPoint BattleMapView::ScreenToCellPoint(Vector2f point, bool withViewOffset) const {
  const Vector2f c = ScreenToCell(point, withViewOffset);
  return CellPoint(MapViewTruncateCell(c.x), MapViewTruncateCell(c.y));
}

bool BattleMapView::IsValidCell(CellPoint cell) const {
  return cell.x >= 0 && cell.x < width_ && cell.y >= 0 && cell.y < height_;
}

bool BattleMapView::IsCellOnScreen(CellPoint cell) const {
  const Vector2f p = CellToScreen(cell, true);
  const float hw = ReferenceSize::Width() * 0.5f;
  const float hh = ReferenceSize::Height() * 0.5f;
  return p.x >= -hw && p.x <= hw && p.y >= -hh && p.y <= hh;
}

void BattleMapView::PlaceOnCell(CellPoint cell, const IntrusivePtr<SceneNode>& node, int32_t delay,
                                int32_t layer) {
  if (!node || !root_) return;
  node->SetLayer(layer, true);
  const Vector2f p = CellToScreen(cell, false);
  // The 20 units are taken off the node's present z, so placing the same node again brings it
  // nearer once more.
  node->SetPosition(Vector3f(p.x, p.y, node->GetPosition()->z - 20.0f), true);
  root_->AddChild(node);
  node->SetStartDelay(delay, false);
}

Vector2f BattleMapView::GetViewOffset() const {
  if (!root_) return Vector2f();
  const Vector3f* position = root_->GetPosition();
  return Vector2f(position->x, position->y);
}

void BattleMapView::SetViewOffset(Vector2f offset) {
  if (!root_) return;
  root_->SetPosition(Vector3f(offset.x, offset.y, 0.0f), true);
  // Brings the world transforms up to date at once with the moved root.
  root_->UpdateWorldTransform();
}

bool BattleMapView::CenterOnCell(Vector2f offset, bool smooth) {
  // The offset is the negated map point of the cell to centre on. The projection is centred on the
  // map, so the mirrored point is tested in its place: for cell (10, 10) on a 50 by 50 map the
  // offset (870, 0) tests cell (39, 39). A refused offset leaves the old target in force.
  if (!IsValidCell(ScreenToCellPoint(offset, false))) return false;
  scrollTarget_ = offset;
  if (!smooth) SetViewOffset(offset);
  return true;
}

bool BattleMapView::IsScrolling() const {
  if (!root_) return false;
  return (scrollTarget_ - GetViewOffset()).Length() > kScrollStillDistance;
}

bool BattleMapView::Scroll(int32_t elapsedMs) {
  const Vector2f cur = GetViewOffset();
  const Vector2f d = scrollTarget_ - cur;
  const float length = d.Length();
  // Written as a negation so that a NaN distance also ends the step.
  if (!(length > kScrollStillDistance)) return false;
  const float c = std::clamp(length, kScrollMinDistance, kScrollMaxDistance);
  // The speed follows the remaining distance, so the view slows down as it arrives: 100 units
  // away, 16 ms move it by 0.016 * 100 * 5 = 8. Beyond 600 units the speed stays at 3000 units per
  // second.
  const float step = static_cast<float>(elapsedMs) / 1000.0f * c * kScrollRate;
  // Capped at the remaining distance, so a long frame lands on the target and does not overshoot;
  // a negative elapsed time moves nothing.
  const float s = std::min(std::max(step, 0.0f), length);
  SetViewOffset(cur + d * (s / length));
  return true;
}

void BattleMapView::Update() {
  const int64_t t = clock_ ? static_cast<int64_t>(clock_->GetTime()) : 0;
  if (lastUpdateTime_ != 0) {
    // Subtracting modulo 2^32 keeps the difference right when the low 32 bits wrap: from
    // 4294967290 to 4294967300 it is 10.
    const auto difference =
        static_cast<int32_t>(static_cast<uint32_t>(t) - static_cast<uint32_t>(lastUpdateTime_));
    // While the clock stands still, neither the scrolling nor the cell effects advance.
    if (difference != 0) {
      Scroll(difference);
      cellEffects_->Update();
    }
  }
  lastUpdateTime_ = t;
}

void BattleMapView::SetClock(const IntrusivePtr<Timer>& clock) {
  clock_ = clock;
  lastUpdateTime_ = 0;
}

// Takes the member by reference and leaves it null. The root is used unchecked, so callers test
// root_ first.
void BattleMapView::RemoveFromRoot(IntrusivePtr<SceneNode>& node) {
  if (!node) return;
  node->Expire(true);
  root_->RemoveChild(node, true);
  node.reset();
}

void BattleMapView::HighlightArea(CellPoint first, CellPoint last) {
  if (!root_) return;
  // The old highlight goes before any check, so a negative first cell or a picture that cannot be
  // created leaves none.
  RemoveFromRoot(highlight_);
  if (first.x < 0) return;
  IntrusivePtr<SceneNode> node = SceneRepository::Instance().CreateNode(kHighlightFile, 0);
  if (!node) return;
  VisualProperties properties = *node->GetVisualProperties();
  // The corners below are the view's pixels: the picture is not scaled to a cell.
  properties.boundwidth = properties.width;
  properties.boundheight = properties.height;
  // Each corner is the outer tip of one corner cell's diamond, which expects first to hold the
  // smaller x and y. For the single cell (25, 25) on a 50 by 50 map the corners are (0, 0), (30,
  // -15), (60, 0) and (30, 15).
  properties.vertex[0] = CellToScreen(first, false) + Vector2f(-kHalfCellWidth, 0.0f);
  properties.vertex[1] = CellToScreen(CellPoint(last.x, first.y), false) + Vector2f(0.0f, -kHalfCellHeight);
  properties.vertex[2] = CellToScreen(last, false) + Vector2f(kHalfCellWidth, 0.0f);
  properties.vertex[3] = CellToScreen(CellPoint(first.x, last.y), false) + Vector2f(0.0f, kHalfCellHeight);
  node->SetVisualProperties(properties);
  node->SetPosition(Vector3f(0.0f, 0.0f, -2.1f), true);
  node->SetLayer(0, true);
  root_->AddChild(node);
  highlight_ = node;
}

void BattleMapView::ShowSpeechBubble(CellPoint cell, const std::u16string& text) {
  if (!root_) return;
  RemoveFromRoot(bubble_);
  // Stored before the early return, so GetBubbleCell also reports the cell of a call that only
  // removed the bubble.
  bubbleCell_ = cell;
  if (cell.x < 0 || text.empty()) return;
  const Vector2f p = CellToScreen(cell, false);
  bubble_ = MakeMapBubble(text, true);
  bubble_->SetPosition(Vector3f(p.x, p.y - kMapBubbleLift, -20.0f), true);
  bubble_->SetLayer(kMapTextLayer, true);
  root_->AddChild(bubble_);
  // Moving the root by the negated map point brings the cell to the view's origin. For a cell
  // outside the map the call is refused and the bubble shows without scrolling.
  CenterOnCell(p * -1.0f, true);
}

// The caller must pass a node that is not null and add its keyframes from the returned time plus
// the delay.
int64_t BattleMapView::PrepareTimedEffect(const IntrusivePtr<SceneNode>& node, int32_t delay) {
  // Set before Now is read, so that the keyframe times are on the game clock the node runs by.
  node->SetTimer(Core::Instance().GetGameTimer(), true, true);
  const int64_t now = node->Now();
  node->SetLifetime(delay + kEffectLifeMs);
  node->SetLayer(kEffectNodeLayer, true);
  node->SetAlignedPosition(Vector2f(0.0f, 0.0f), 0, 0, false);
  // Invisible until the keyframes bring it up.
  node->SetAlpha(0);
  return now;
}

// Fades in over 150 ms, stays opaque until 1450 ms and is clear at 1500 ms, the moment the
// lifetime ends; all times count from the end of the delay.
void BattleMapView::ShowFadingCellEffect(CellPoint cell, const IntrusivePtr<SceneNode>& node, int32_t delay) {
  if (!node) return;
  const int64_t start = PrepareTimedEffect(node, delay) + delay;
  // Holds the node transparent at the end of the delay, so the fade-in is confined to the 150 ms
  // after it.
  if (delay != 0) node->AddKeyframe(MapViewKeyframe(start, kEffectClear, true, 0.0f, false));
  node->AddKeyframe(MapViewKeyframe(start + 150, kEffectOpaque, true, 0.0f, false));
  node->AddKeyframe(MapViewKeyframe(start + 1450, kEffectOpaque, true, 0.0f, false));
  node->AddKeyframe(MapViewKeyframe(start + 1500, kEffectClear, true, 0.0f, false));
  cellEffects_->Add(cell, node);
}

// Grows from nothing to 1.2 in 100 ms, settles at 1.0 by 150 ms, holds until 1450 ms and shrinks
// to nothing at 1500 ms, counted from the end of the delay.
void BattleMapView::ShowPoppingCellEffect(CellPoint cell, const IntrusivePtr<SceneNode>& node,
                                          int32_t delay) {
  if (!node) return;
  const int64_t start = PrepareTimedEffect(node, delay) + delay;
  node->SetUniformScale(0.0f);
  if (delay != 0) node->AddKeyframe(MapViewKeyframe(start, kEffectClear, true, 0.0f, true));
  node->AddKeyframe(MapViewKeyframe(start + 100, 0xFFFFFF00u, true, 1.2f, true));
  node->AddKeyframe(MapViewKeyframe(start + 150, kEffectOpaque, true, 1.0f, true));
  // The last two keyframes carry only a scale: the effect leaves by shrinking and not by fading.
  node->AddKeyframe(MapViewKeyframe(start + 1450, 0, false, 1.0f, true));
  node->AddKeyframe(MapViewKeyframe(start + 1500, 0, false, 0.0f, true));
  // Comes after PrepareTimedEffect, whose aligned position it replaces.
  node->SetPosition(Vector3f(0.0f, 0.0f, -100.0f), true);
  cellEffects_->Add(cell, node);
}

}  // namespace qlx
