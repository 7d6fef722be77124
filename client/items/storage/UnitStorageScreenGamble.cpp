#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "client/items/ItemScreenConstants.h"
#include "client/items/storage/GambleRules.h"
#include "client/items/storage/UnitStorageFileState.h"
#include "client/items/storage/UnitStorageScreen.h"
#include "client/net/chat/SendSay.h"
#include "client/net/chat/TextCommands.h"
#include "engine/core/base/Random.h"
#include "engine/core/sound/SoundPlayer.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/tasks/Timer.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/text/TextHelpers.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/scene/node/KeyframeNode.h"
#include "game/model/Stuff.h"

namespace qlx {

namespace {

constexpr const char* kGambleStartSound = "/sound/sm/slotmachine-start.ogg";
constexpr const char* kGambleSpinSound = "/sound/sm/slotmachine-spin.ogg";
constexpr const char* kGambleStopSound = "/sound/sm/slotmachine-stop.ogg";

int64_t GambleNow() {
  const IntrusivePtr<Timer> timer = Core::Instance().GetGameTimer();
  return timer ? static_cast<int64_t>(timer->GetTime()) : 0;
}

void PlayGambleSound(std::string_view file) { SoundPlayerRegistry::Get().play(std::string(file)); }

std::string GambleReelName(int32_t reel) { return "sm_symbol" + std::to_string(reel + 1); }

}  // namespace

int32_t UnitStorageScreen::GetReelOffset(int32_t reel) const {
  const IntrusivePtr<GUIComponent> symbol = GetComponent(GambleReelName(reel));
  if (!symbol || !symbol->GetNode()) return reels_.offsets[static_cast<size_t>(reel)];
  return static_cast<int32_t>(std::floor(symbol->GetNode()->GetVisualProperties()->textureoffsety + 0.5f));
}

void UnitStorageScreen::SetReelOffset(int32_t reel, int32_t offset) {
  reels_.offsets[static_cast<size_t>(reel)] = offset;
  const IntrusivePtr<GUIComponent> symbol = GetComponent(GambleReelName(reel));
  if (!symbol || !symbol->GetNode()) return;
  KeyframeNode* node = symbol->GetNode().get();
  VisualProperties properties = *node->GetVisualProperties();
  properties.textureoffsety = static_cast<float>(offset);
  node->SetVisualProperties(properties);
}

bool UnitStorageScreen::StartGamble() {
  if (GetModel().GetHeld()) ReturnHeldItem();
  const int64_t artId = UnitStorageState().artItemId;
  if (artId == 0 || spinDeadline_ != 0 || !artItem_) return false;
  bool blocked = false;
  if (!SendSay(std::string(), TextCommands::GambleArt(artId, UnitStorageState().paymentMode), blocked, true))
    return false;
  SetInputSuspended(true);
  if (const IntrusivePtr<GUIComponent> page = GetComponent("page2")) page->SetEnabled(false);
  const int64_t now = GambleNow();
  spinStart_ = now;
  spinDeadline_ = now + kGambleSpinTimeout;
  reels_.stops = {kReelNoStop, kReelNoStop, kReelNoStop};
  reels_.stopped = {};
  for (int32_t i = 0; i < 3; ++i) reels_.offsets[static_cast<size_t>(i)] = GetReelOffset(i);
  gambleOutcome_ = -1;
  UnitStorageState().previousSpinStep = now;
  if (const IntrusivePtr<GUIComponent> cost = GetComponent("trycost")) cost->SetCaptionText(std::u16string());
  PlayGambleSound(kGambleStartSound);
  return true;
}

void UnitStorageScreen::SpinSlotMachine() {
  UnitStorageFileState& state = UnitStorageState();
  const int64_t now = GambleNow();
  const bool blinkOn = (now / kGambleBlinkPeriod) % 2 == 0;
  BuildArtRankGauge(blinkOn ? artRank_ : 0);
  if (const IntrusivePtr<GUIComponent> label = GetComponent("artranklabel"))
    label->SetCaptionText(blinkOn ? WidenString(Int64ToString(artRank_)) : std::u16string());
  const int64_t step = ReelStepPixels(now - state.previousSpinStep);
  state.previousSpinStep = std::min(now, state.previousSpinStep + ReelStepTime(step));
  for (int32_t i = 0; i < 3; ++i) reels_.offsets[static_cast<size_t>(i)] = GetReelOffset(i);
  const ReelStep result = StepReels(reels_, step, now, spinDeadline_);
  for (int32_t i = 0; i < 3; ++i) {
    SetReelOffset(i, result.reels.offsets[static_cast<size_t>(i)]);
    if (result.stoppedNow[static_cast<size_t>(i)]) PlayGambleSound(kGambleStopSound);
  }
  reels_ = result.reels;
  spinDeadline_ = result.deadline;
  if (!result.allStopped && IsSpinSoundDue(now, state.lastSpinSound)) {
    PlayGambleSound(kGambleSpinSound);
    state.lastSpinSound = now;
  }
}

void UnitStorageScreen::ShowGambleResult(bool final) {
  if (!final) {
    const bool running = spinDeadline_ != 0;
    const IntrusivePtr<Stuff> art = artItem_;
    const int16_t rankBefore = artRank_;
    Rebuild();
    if (!running || !art || gambleOutcome_ >= 0) return;
    gambleOutcome_ = GambleOutcome(static_cast<int32_t>(art->modifications.GetRank()), rankBefore);
    spinDeadline_ -= kGambleSpinTimeout - kGambleAnsweredRun;
    const std::array<int32_t, 3> symbols = GambleReelSymbols(gambleOutcome_, [] { return Rand(); });
    for (size_t i = 0; i < 3; ++i) reels_.stops[i] = ReelSymbolOffset(symbols[i]);
    return;
  }
  const int32_t outcome =
      gambleOutcome_ >= 0
          ? gambleOutcome_
          : (artItem_ ? GambleOutcome(static_cast<int32_t>(artItem_->modifications.GetRank()), artRank_)
                      : kGambleSame);
  PlayGambleSound(SlotMachineResultSound(outcome));
  if (outcome == kGambleSame && reels_.stops[0] == reels_.stops[1] && reels_.stops[1] == reels_.stops[2]) {
    for (int32_t& stop : reels_.stops)
      stop = ReelSymbolOffset(static_cast<int32_t>(Rand() % kReelSymbolCount));
  }
  for (int32_t i = 0; i < 3; ++i) SetReelOffset(i, reels_.stops[static_cast<size_t>(i)]);
  spinDeadline_ = 0;
  gambleOutcome_ = -1;
  if (const IntrusivePtr<GUIComponent> page = GetComponent("page2")) page->SetEnabled(true);
  SetInputSuspended(false);
  Rebuild();
  UpdateMoney();
}

}  // namespace qlx
