/*
 * Plays the slot machine game that tries to change the rank of the item in the art slot.
 * StartGamble sends the request as a chat command, locks the input and starts timeline_, after
 * which every SpinSlotMachine call moves the reels by the time elapsed. ShowGambleResult(false)
 * rebuilds the screen and gives the timeline the item's new rank; ShowGambleResult(true) settles
 * the outcome, unlocks the input and plays the effects. Start time, reel stops and outcome live in
 * timeline_, while the step and sound times and the item id live in UnitStorageState().
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "client/items/ItemScreenConstants.h"
#include "client/items/storage/GambleRules.h"
#include "client/items/storage/UnitStorageFileState.h"
#include "client/items/storage/UnitStorageScreen.h"
#include "client/net/chat/SendSay.h"
#include "client/net/chat/TextCommands.h"
#include "engine/core/base/Random.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/sound/SoundPlayer.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/tasks/Timer.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/text/TextHelpers.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/scene/node/Keyframe.h"
#include "engine/scene/node/KeyframeNode.h"
#include "engine/scene/node/NodeGraph.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualProperties.h"
#include "engine/scene/repository/SceneRepository.h"
#include "game/model/Stuff.h"

namespace qlx {

namespace {

constexpr const char* kGambleStartSound = "/sound/sm/slotmachine-start.ogg";
constexpr const char* kGambleSpinSound = "/sound/sm/slotmachine-spin.ogg";
constexpr const char* kGambleStopSound = "/sound/sm/slotmachine-stop.ogg";
constexpr const char* kGambleLightNode = "/-object/effect/gui/sm-light.xml";
constexpr const char* kGambleStarNode = "/-object/effect/gui/star.xml";
constexpr const char* kGambleSheetNode = "/-object/effect/gui/sheetappears.xml";
// The lights are staggered over these frames, so light 8 begins on the same frame as light 0.
constexpr int32_t kGambleLightFrames = 8;
constexpr int32_t kGambleLightsOffFrame = 2;
constexpr float kGambleLightZ = -100.0f;
constexpr int32_t kGambleEffectLayer = 10;
constexpr int32_t kGambleSheetLayer = 50;
constexpr int64_t kGambleFlightMs = 500;
constexpr float kGambleFlightDrop = 40.0f;
constexpr int32_t kGambleStartStars = 6;
constexpr int64_t kGambleStartStarGap = 100;
constexpr int32_t kGambleWinStars = 10;
constexpr int64_t kGambleWinStarGap = 150;
constexpr int64_t kGambleFlashMs = 2000;
constexpr uint32_t kGambleFlashColor = 0xFFFFFFFFu;
// Differs from the flash colour only in its top byte, so the fade changes the opacity and leaves
// the white as it is.
constexpr uint32_t kGambleFlashFaded = 0x00FFFFFFu;
constexpr uint32_t kGambleLossColor = 0xFFFF0000u;
constexpr int64_t kGambleSparkMs = 350;
constexpr float kGambleSparkSpeed = 600.0f;
constexpr int64_t kGambleAuraMs = 1500;

int64_t GambleNow() {
  const IntrusivePtr<Timer> timer = Core::Instance().GetGameTimer();
  return timer ? static_cast<int64_t>(timer->GetTime()) : 0;
}

void PlayGambleSound(std::string_view file) { SoundPlayerRegistry::Get().play(std::string(file)); }

std::string GambleReelName(int32_t reel) { return "sm_symbol" + std::to_string(reel + 1); }

// A node of the effect file on the layer, or null with a log line.
IntrusivePtr<SceneNode> GambleEffectNode(std::string_view path, int32_t layer) {
  IntrusivePtr<SceneNode> node = SceneRepository::Instance().CreateNode(std::string(path), 0);
  if (!node) {
    LogLine(LogLevel::Warning) << "UnitStorageScreen: no node " << path;
    return nullptr;
  }
  node->SetLayer(layer, true);
  return node;
}

// Registered at once for no delay, else queued to start after it.
void StartGambleEffect(const IntrusivePtr<SceneNode>& node, int64_t delay) {
  if (delay == 0) {
    node->SetStartDelay(0, true);
    NodeGraphRegistry::Get().Register(node.get(), true, true);
    return;
  }
  node->SetStartDelay(delay, true);
}

// Maps a random draw to shift..shift + range - 1. A draw of 95 with range 40 and shift -280 gives
// 15 - 280 = -265. The remainder is taken unsigned so that it can't be negative; range must be
// above zero.
int32_t GambleStarSpread(uint32_t draw, int32_t range, int32_t shift) {
  return static_cast<int32_t>(draw % static_cast<uint32_t>(range)) + shift;
}

}  // namespace

// The texture offset of the symbol's node is the live reel position, rounded to the nearest whole
// pixel, so 63.6 reads as 64. Without a component or node the timeline's own offset stands in,
// which keeps the spin going on a layout that lacks the symbol.
int32_t UnitStorageScreen::GetReelOffset(int32_t reel) const {
  const IntrusivePtr<GUIComponent> symbol = GetComponent(GambleReelName(reel));
  if (!symbol || !symbol->GetNode()) return timeline_.GetReels().offsets[static_cast<size_t>(reel)];
  return static_cast<int32_t>(std::floor(symbol->GetNode()->GetVisualProperties()->textureoffsety + 0.5f));
}

void UnitStorageScreen::SetReelOffset(int32_t reel, int32_t offset) {
  const IntrusivePtr<GUIComponent> symbol = GetComponent(GambleReelName(reel));
  if (!symbol || !symbol->GetNode()) return;
  KeyframeNode* node = symbol->GetNode().get();
  // The whole property set is copied and written back, so size and the other texture values
  // survive the change of this one offset.
  VisualProperties properties = *node->GetVisualProperties();
  properties.textureoffsety = static_cast<float>(offset);
  node->SetVisualProperties(properties);
}

void UnitStorageScreen::BuildSlotMachine() {
  const IntrusivePtr<GUIComponent> machine = GetComponent("slotmachine");
  if (!machine || !machine->GetNode()) return;
  for (int32_t i = 0; i < static_cast<int32_t>(lights_.size()); ++i) {
    IntrusivePtr<SceneNode> light = GambleEffectNode(kGambleLightNode, GetLayer());
    // Lights already built stay in lights_ and the rest remain null, which is why SetLightsMode
    // tests each entry.
    if (!light) return;
    const SlotMachinePoint at = SlotMachineLight(i);
    light->SetPosition(Vector3f(at.x, at.y, kGambleLightZ), true);
    FrameAnimation animation = *light->GetAnimation();
    animation.currentframe = i % kGambleLightFrames;
    light->SetAnimation(animation);
    machine->GetNode()->AddChild(light);
    lights_[static_cast<size_t>(i)] = light;
  }
}

// Modes 1 and 2 give neighbouring lights successive frames, and only mode 2 lets them play, which
// makes the pattern travel. Light 10 starts on frame 10 % 8 = 2, light 11 on frame 3. Any other
// mode stops all lights on frame 2.
void UnitStorageScreen::SetLightsMode(int32_t mode) {
  for (size_t i = 0; i < lights_.size(); ++i) {
    const IntrusivePtr<SceneNode>& light = lights_[i];
    if (!light) continue;
    FrameAnimation animation = *light->GetAnimation();
    const bool lit = mode == 1 || mode == 2;
    animation.currentframe = lit ? static_cast<int32_t>(i) % kGambleLightFrames : kGambleLightsOffFrame;
    animation.isplaying = mode == 2;
    light->SetAnimation(animation);
  }
}

// Sends a copy of the price caption off while the original stays in place. StartGamble must call
// this before it empties the caption, or the copy would have no text to show.
void UnitStorageScreen::ShowPriceFlight() {
  const IntrusivePtr<GUIComponent> cost = GetComponent("trycost");
  if (!cost || !cost->GetNode()) return;
  const auto copy = StaticPointerCast<KeyframeNode>(cost->GetNode()->CloneTree(false));
  if (!copy) return;
  // The copy is registered with the node graph by itself and not under the caption's parent, so it
  // needs the world position.
  const Vector3f at = cost->GetWorldPosition();
  copy->SetPosition(at, true);
  copy->SetLifetime(kGambleFlightMs);
  copy->SetLayer(kGambleEffectLayer, true);
  // The keyframe ends at the same moment as the lifetime, so the copy shrinks to nothing just as
  // it expires, 40 units further along y.
  auto keyframe = MakeIntrusive<Keyframe>(copy->Now() + kGambleFlightMs);
  keyframe->SetUniformScale(0.0f);
  keyframe->SetPosition(Vector3f(at.x, at.y + kGambleFlightDrop, at.z));
  copy->AddKeyframe(keyframe);
  NodeGraphRegistry::Get().Register(copy.get(), true, true);
}

// Returns false, with no gamble begun, when the art slot is empty, a gamble is already running or
// the command could not be sent. A held item is put back first in each of these cases too.
bool UnitStorageScreen::StartGamble() {
  if (GetModel().GetHeld()) ReturnHeldItem();
  const int64_t artId = UnitStorageState().artItemId;
  if (artId == 0 || timeline_.IsRunning() || !artItem_) return false;
  bool blocked = false;
  if (!SendSay(std::string(), TextCommands::GambleArt(artId, UnitStorageState().paymentMode), blocked, true))
    return false;
  // Reached only after a successful send, so a failed one never leaves the screen locked. Input
  // and "page2" stay off until ShowGambleResult(true) turns both on again.
  SetInputSuspended(true);
  if (const IntrusivePtr<GUIComponent> page = GetComponent("page2")) page->SetEnabled(false);
  const int64_t now = GambleNow();
  timeline_.Start(now);
  // Starts the reel clock at this gamble; a time left from an earlier one would make the first
  // step a huge jump.
  UnitStorageState().previousSpinStep = now;
  SetLightsMode(2);
  ShowPriceFlight();
  if (const IntrusivePtr<GUIComponent> cost = GetComponent("trycost")) cost->SetCaptionText(std::u16string());
  for (int32_t i = 0; i < kGambleStartStars; ++i) {
    const IntrusivePtr<SceneNode> star = GambleEffectNode(kGambleStarNode, kGambleEffectLayer);
    if (!star) break;
    // The stars land at x -280..-241 and y 80..119, and start 100 ms apart, the first at once and
    // the sixth after 500 ms.
    const int32_t x = GambleStarSpread(Rand(), 40, -280);
    const int32_t y = GambleStarSpread(Rand(), 40, 80);
    star->SetPosition(Vector3f(static_cast<float>(x), static_cast<float>(y), 0.0f), true);
    StartGambleEffect(star, i * kGambleStartStarGap);
  }
  PlayGambleSound(kGambleStartSound);
  return true;
}

void UnitStorageScreen::SpinSlotMachine() {
  UnitStorageFileState& state = UnitStorageState();
  const int64_t now = GambleNow();
  // Even periods show the rank, odd ones an empty gauge and caption, so both blink together until
  // the result is shown.
  const bool blinkOn = (now / kGambleBlinkPeriod) % 2 == 0;
  BuildArtRankGauge(blinkOn ? artRank_ : 0);
  if (const IntrusivePtr<GUIComponent> label = GetComponent("artranklabel"))
    label->SetCaptionText(blinkOn ? ArtRankCaption(artRank_) : std::u16string());
  const int64_t step = ReelStepPixels(now - state.previousSpinStep);
  // The clock moves on by the time the step stands for and not straight to now, so a remainder too
  // short for a whole pixel counts towards the next call. The minimum keeps it from passing now,
  // which would make the next elapsed time negative.
  state.previousSpinStep = std::min(now, state.previousSpinStep + ReelStepTime(step));
  // The offsets are read back from the symbol nodes, advanced by the timeline and written to the
  // nodes again below.
  const ReelStep result = timeline_.Step({GetReelOffset(0), GetReelOffset(1), GetReelOffset(2)}, step, now);
  for (int32_t i = 0; i < 3; ++i) {
    SetReelOffset(i, result.reels.offsets[static_cast<size_t>(i)]);
    if (result.stoppedNow[static_cast<size_t>(i)]) PlayGambleSound(kGambleStopSound);
  }
  if (!result.allStopped && IsSpinSoundDue(now, state.lastSpinSound)) {
    PlayGambleSound(kGambleSpinSound);
    state.lastSpinSound = now;
  }
}

void UnitStorageScreen::ShowGambleResult(bool final) {
  if (!final) {
    // Item and rank are copied before Rebuild so that the timeline compares against the rank from
    // before the answer, whatever the rebuild does to the members. The new rank is read from the
    // copied item afterwards.
    const IntrusivePtr<Stuff> art = artItem_;
    const int16_t rankBefore = artRank_;
    Rebuild();
    if (art)
      timeline_.Answer(static_cast<int32_t>(art->modifications.GetRank()), rankBefore, [] { return Rand(); });
    return;
  }
  // With no item the old rank is passed as the new one, so Finish sees no change. The comparison
  // needs artRank_ as it was before the gamble, hence it comes ahead of the Rebuild below.
  const int32_t newRank = artItem_ ? static_cast<int32_t>(artItem_->modifications.GetRank()) : artRank_;
  const int32_t outcome = timeline_.Finish(newRank, artRank_, [] { return Rand(); });
  PlayGambleSound(SlotMachineResultSound(outcome));
  if (outcome == kGambleBetter) {
    const IntrusivePtr<GUIComponent> icon = GetComponent("artsloticon");
    if (const IntrusivePtr<SceneNode> sheet = GambleEffectNode(kGambleSheetNode, kGambleSheetLayer);
        sheet && icon) {
      sheet->SetPosition(icon->GetWorldPosition(), true);
      StartGambleEffect(sheet, 0);
    }
  }
  // Puts the reels on their final stops even if they had not come to rest yet. The stops are read
  // after Finish, which has settled the outcome.
  for (int32_t i = 0; i < 3; ++i) SetReelOffset(i, timeline_.GetReels().stops[static_cast<size_t>(i)]);
  if (const IntrusivePtr<GUIComponent> page = GetComponent("page2")) page->SetEnabled(true);
  SetInputSuspended(false);
  Rebuild();
  UpdateMoney();
  // Comes after Rebuild so that the effects attach to the components as they stand once the new
  // item is shown.
  ShowResultEffects(outcome);
}

void UnitStorageScreen::ShowResultEffects(int32_t outcome) {
  // Chance 1 is better, 3 worse.
  const IntrusivePtr<GUIComponent> chance = GetComponent("chance" + std::to_string(3 - outcome));
  // An outcome of 2 flashes "chance1", 1 flashes "chance2" and 0 flashes "chance3".
  if (chance && chance->GetNode()) {
    auto flash = MakeIntrusive<SceneNode>();
    // The timer is set before Now() is read for the fade keyframe, so both run on the game clock.
    flash->SetTimer(Core::Instance().GetGameTimer(), true, true);
    flash->SetLifetime(kGambleFlashMs);
    flash->SetLayer(chance->GetNode()->GetLayer(), true);
    flash->SetPosition(Vector3f(-81.0f, 0.0f, 0.01f), true);
    flash->SetVisualProperties(VisualProperties(332.0f, 16.0f, -1.0f, -1.0f));
    flash->SetColor(kGambleFlashColor);
    auto fade = MakeIntrusive<Keyframe>(flash->Now() + kGambleFlashMs);
    fade->SetColor(kGambleFlashFaded);
    flash->AddKeyframe(fade);
    chance->GetNode()->AddChild(flash);
  }
  if (outcome == kGambleWorse || outcome == kGambleBetter) {
    const IntrusivePtr<GUIComponent> name = GetComponent("artnamelabel");
    const IntrusivePtr<GUIComponent> rank = GetComponent("artranklabel");
    // Each effect is paired with the label it hangs from: two sparks flying apart from the item
    // name and an aura on the rank. Better and worse share them, and a loss tints them red.
    std::vector<std::pair<IntrusivePtr<SceneNode>, IntrusivePtr<GUIComponent>>> effects;
    for (const float speed : {kGambleSparkSpeed, -kGambleSparkSpeed}) {
      IntrusivePtr<SceneNode> spark = GambleEffectNode(GambleStarsNode, kGambleEffectLayer);
      if (!spark) continue;
      spark->SetLifetime(kGambleSparkMs);
      spark->SetVelocity(Vector3f(speed, 0.0f, 0.0f));
      effects.emplace_back(spark, name);
    }
    if (IntrusivePtr<SceneNode> aura = GambleEffectNode(GambleAuraNode, kGambleEffectLayer)) {
      aura->SetLifetime(kGambleAuraMs);
      effects.emplace_back(aura, rank);
    }
    for (const auto& [node, parent] : effects) {
      if (outcome == kGambleWorse) node->SetColorRecursive(kGambleLossColor, true);
      if (parent && parent->GetNode()) parent->GetNode()->AddChild(node);
      node->SetStartDelay(0, true);
    }
  }
  if (outcome != kGambleBetter) return;
  const IntrusivePtr<GUIComponent> slot = GetComponent("artslot");
  const Vector3f at = slot ? slot->GetWorldPosition() : Vector3f();
  for (int32_t i = 0; i < kGambleWinStars; ++i) {
    const IntrusivePtr<SceneNode> star = GambleEffectNode(kGambleStarNode, kGambleEffectLayer);
    if (!star) break;
    // Scatters the stars around the art slot, x -70..69 and y -35..34, with the tenth starting
    // after 1350 ms.
    const int32_t x = GambleStarSpread(Rand(), 140, -70);
    const int32_t y = GambleStarSpread(Rand(), 70, -35);
    star->SetPosition(at + Vector3f(static_cast<float>(x), static_cast<float>(y), 0.0f), true);
    StartGambleEffect(star, i * kGambleWinStarGap);
  }
}

}  // namespace qlx
