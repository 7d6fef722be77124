/*
 * Builds a level gauge out of components under one root and redraws it from stored values.
 * SetExperience filters and stores new values, then Update writes the labels, scales the fill and
 * moves the caret, using the arithmetic in ExpirienceGaugeRules. Moving or hiding the gauge acts
 * on the root alone. Update can also set off a flying copy of the caret and a sound, throttled
 * through the time kept in lastTick_.
 */
#include "client/gui/ExpirienceGauge.h"

#include <string>

#include "client/gui/ExpirienceGaugeRules.h"
#include "client/gui/MusicSwitcher.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/sound/SoundPlayer.h"
#include "engine/core/sound/SoundPlaylist.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/tasks/Timer.h"
#include "engine/core/text/FormatText.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/style/CaptionStyle.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/repository/SceneRepository.h"

namespace qlx {

namespace {

constexpr int32_t kGaugePanel = 0;
constexpr int32_t kGaugeLabel = 2;
constexpr int32_t kAlignCentre = 0;
constexpr int32_t kAlignTop = 3;
constexpr uint32_t kGaugeShadow = 0xFF000000u;
constexpr uint32_t kGaugeCaptionColour = 0xFFFFFFFFu;  // light over the black shadow, on any panel
constexpr uint32_t kCaretColour = 0xFFFFFFFFu;
constexpr uint32_t kMaxLevelColour = 0xFFFFFF22u;
constexpr size_t kGaugeTextLimit = 500;

int64_t SystemNow() { return static_cast<int64_t>(Core::Instance().GetSystemTimer()->GetTime()); }

// A label under the parent on a clone of the named node (none for an empty name), width 0.
IntrusivePtr<GUIComponent> GaugeLabel(GUIComponent* parent, const char* node) {
  IntrusivePtr<KeyframeNode> look;
  if (node != nullptr) {
    look = SceneRepository::Instance().CreateNode(node, 0);
    // A node that cannot be created is only logged: the label is still made, without a look, so
    // code that uses a part's node has to test it first.
    if (!look) LogLine(LogLevel::Warning) << "ExpirienceGauge::ExpirienceGauge: no node " << node;
  }
  auto label = MakeIntrusive<GUIComponent>(parent, look, kGaugeLabel);
  label->SetWidth(0);
  label->SetCursor(0);
  return label;
}

// Starts from the label's present style and changes just these fields, so the rest of the style is
// kept.
void StyleGaugeCaption(GUIComponent& label, int32_t font) {
  CaptionStyle style = label.GetCaptionStyle();
  style.fontSlot = font;
  style.horizontalAlign = kAlignCentre;
  style.verticalAlign = kAlignTop;
  style.color = kGaugeCaptionColour;
  style.shadowType = 0;
  style.shadowColor = kGaugeShadow;
  label.SetCaptionStyle(style);
}

}  // namespace

// The order matters: the root comes first as parent of the parts, the bar's width is read before
// the end labels are placed by it, and Update runs last because it touches every part.
ExpirienceGauge::ExpirienceGauge(const IntrusivePtr<GUIComponent>& parent) {
  root_ = MakeIntrusive<GUIComponent>(parent.get(), nullptr, kGaugePanel);
  root_->SetWidth(0);
  root_->SetHeight(0);
  root_->SetCursor(0);
  bar_ = GaugeLabel(root_.get(), kBarNode);
  if (const IntrusivePtr<KeyframeNode>& node = bar_->GetNode())
    barWidth_ = node->GetVisualProperties()->boundwidth;
  fill_ = GaugeLabel(root_.get(), kFillNode);
  caret_ = GaugeLabel(root_.get(), kCaretNode);
  StyleGaugeCaption(*caret_, 1);
  caret_->SetCaptionColor(kCaretColour, true);
  leftLabel_ = GaugeLabel(root_.get(), nullptr);
  // Both end labels sit 20 inside the bar's ends: a width of 400 puts them at x -180 and 180.
  leftLabel_->SetPosition(20.0f - barWidth_ / 2.0f, 25.0f, -0.5f);
  StyleGaugeCaption(*leftLabel_, 1);
  rightLabel_ = GaugeLabel(root_.get(), nullptr);
  rightLabel_->SetPosition(barWidth_ / 2.0f - 20.0f, 25.0f, -0.5f);
  StyleGaugeCaption(*rightLabel_, 1);
  title_ = GaugeLabel(root_.get(), nullptr);
  title_->SetPosition(0.0f, 22.0f, -0.5f);
  StyleGaugeCaption(*title_, 0);
  title_->SetCaption(u"$hierarchy.Stat.expiriencebar");
  // The stored experience is still -1 here, so this first draw has no tick effects, but it can
  // stamp the tick time and so hold back effects for the next 150 ms.
  Update();
}

ExpirienceGauge::~ExpirienceGauge() = default;

void ExpirienceGauge::SetExperience(int64_t experience, int64_t levelStart, int64_t nextLevelStart,
                                    int16_t level) {
  // Only the experience is compared, so a new level or new thresholds that arrive with an
  // unchanged experience are not stored.
  if (ExpirienceGaugeIgnores(experience_, experience)) return;
  experience_ = experience;
  levelStart_ = levelStart;
  nextLevelStart_ = nextLevelStart;
  level_ = level;
  Update();
}

void ExpirienceGauge::SetPosition(float x, float y, float z) { root_->SetPosition(x, y, z); }

void ExpirienceGauge::SetVisible(bool visible) { root_->SetVisible(visible); }

void ExpirienceGauge::Update() {
  // From level 50 on the title stands alone in the middle. The method goes on afterwards, so the
  // hidden labels still receive their texts.
  if (level_ >= kExpirienceGaugeMaxLevel) {
    for (const IntrusivePtr<GUIComponent>* part : {&bar_, &fill_, &leftLabel_, &rightLabel_, &caret_})
      (*part)->SetVisible(false);
    title_->SetPosition(0.0f, 0.0f, -0.5f);
    title_->SetCaptionFont(1);
    title_->SetCaptionColor(kMaxLevelColour, false);
    title_->SetCaption(u"$hierarchy.Stat.maxlevelreached");
  }
  const std::u16string levelFormat = Localize(u"$hierarchy.Stat.gaugelevel");
  leftLabel_->SetCaptionText(FormatText(
      levelFormat, {static_cast<int32_t>(level_), static_cast<int32_t>(levelStart_)}, kGaugeTextLimit));
  rightLabel_->SetCaptionText(
      FormatText(levelFormat, {static_cast<int32_t>(level_) + 1, static_cast<int32_t>(nextLevelStart_)},
                 kGaugeTextLimit));
  const float fill = ExpirienceGaugeFill(experience_, levelStart_, nextLevelStart_);
  // Scales in x only. The node is missing when its scene file could not be loaded; the caret below
  // still moves then.
  if (const IntrusivePtr<KeyframeNode>& node = fill_->GetNode()) node->SetScaleXY(fill, 1.0f);
  caret_->SetCaptionText(FormatText(Localize(u"$hierarchy.Stat.gaugeexpvalue"),
                                    {static_cast<int32_t>(experience_)}, kGaugeTextLimit));
  // The caret follows the end of the fill: width 400 and fill 0.25 give x -100.
  caret_->SetPosition(ExpirienceGaugeCaretX(barWidth_, fill), -32.0f, -0.9f);
  const int64_t now = SystemNow();
  // The throttle holds back only the effects; the drawing above is already done, so quick updates
  // still show the latest values.
  if (!ExpirienceGaugeTickDue(now, lastTick_)) return;
  // Stamped before the next test, so an update with effects off or with no experience uses up the
  // interval as well.
  lastTick_ = now;
  if (experience_ <= 0 || !tickEffects_) return;
  // The cast gives null when the caret has no node or one of another type, and ShowFlyingNode does
  // nothing for null.
  MusicSwitcher::Instance().ShowFlyingNode(DynamicPointerCast<SceneNode>(caret_->GetNode()));
  SoundPlayerRegistry::Get().play(kTickSound);
}

}  // namespace qlx
