/*
 * Shows the own player's awards in a popup and lets stars sparkle over them. The constructor fills
 * the slots once from the player's award flags and leaves the rest hidden, so later changes to the
 * flags don't show. From then on ProcessInput starts a sparkle pass whenever the interval has run
 * out, measured from a time that is shared through a singleton and so carries over from one popup
 * to the next.
 */
#include "client/items/AwardScreen.h"

#include <vector>

#include "client/gui/AwardText.h"
#include "client/items/AwardArrangeRules.h"
#include "client/net/GameClient.h"
#include "engine/core/base/Random.h"
#include "engine/core/base/Singleton.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/tasks/Timer.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/component/GUIEventNames.h"
#include "engine/scene/graph/SceneGraph.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/repository/SceneRepository.h"
#include "game/model/Player.h"

namespace qlx {

namespace {

// The time of the last sparkle pass, shared by every awards popup.
struct AwardStarState {
  // In the units of the system timer; stays 0 until the first pass.
  int64_t lastStarTime = 0;
};

AwardStarState& AwardStarStateOf() { return Singleton<AwardStarState>::Instance(); }

constexpr int32_t kAwardClearLastLayer = 90;
constexpr float kAwardStarZ = -200.0f;

int64_t AwardSystemNow() {
  const IntrusivePtr<Timer> timer = Core::Instance().GetSystemTimer();
  // Without a timer the time stands at 0, and no sparkle pass comes due.
  return timer ? static_cast<int64_t>(timer->GetTime()) : 0;
}

float AwardStarCoordinate(uint32_t r) {
  // Whole steps from 20 down to -19: a remainder of 0 gives 20, 500 gives 0 and 999 gives 20 - 39
  // = -19. The cast to a signed type comes before the subtraction, which would otherwise wrap
  // around below zero.
  return static_cast<float>(20 - static_cast<int32_t>(r % 1000u) * 40 / 1000);
}

}  // namespace

AwardScreen::AwardScreen(const std::string& layout) {
  SetName(kName);
  if (!Load(layout)) {
    LogLine(LogLevel::Warning) << "AwardScreen::AwardScreen: cannot load " << layout;
    return;
  }
  SetName(kName);
  SetHandler("okbutton", kEventClick, &AwardScreen::OnOkButton);
  const IntrusivePtr<Player>& player = GameClient::Instance().GetPlayer();
  for (int32_t i = 0; i < kSlotCount; ++i) {
    IntrusivePtr<GUIComponent>& slot = awardSlots_[static_cast<size_t>(i)];
    slot = GetComponent("award" + std::to_string(i));
    // Hidden before the player is looked up, so the popup shows no leftover slots when there is no
    // player.
    if (slot) slot->SetVisible(false);
  }
  if (!player) {
    LogLine(LogLevel::Warning) << "AwardScreen::AwardScreen: no own player";
    return;
  }
  const std::vector<int32_t> held = PackAwardSlots(player->awards.flags);
  for (size_t shown = 0; shown < held.size(); ++shown) {
    // The slot follows the position in held, not the award number: if held is {2, 7}, slot 0 shows
    // award 2 and slot 1 shows award 7.
    const IntrusivePtr<GUIComponent>& slot = awardSlots_[shown];
    if (!slot) continue;
    const int32_t award = held[shown];
    const uint8_t level = player->awards.flags[static_cast<size_t>(award)];
    slot->SetCaptionText(FormatAwardIconTag(award, level, false));
    slot->SetHintText(FormatAwardDescription(award, level, false, false) +
                      FormatAwardProgress(player, award));
    slot->SetVisible(true);
  }
}

AwardScreen::~AwardScreen() = default;

Vector3f AwardScreen::StarOffset(uint32_t r1, uint32_t r2) {
  return Vector3f(AwardStarCoordinate(r1), AwardStarCoordinate(r2), kAwardStarZ);
}

void AwardScreen::ProcessInput() {
  GUIScreen::ProcessInput();
  if (!IsLoaded()) return;
  AwardStarState& state = AwardStarStateOf();
  const int64_t now = AwardSystemNow();
  // With the last pass at 1000, a frame at 1799 returns and one at 1800 goes on.
  if (state.lastStarTime + kStarIntervalMs > now) return;
  // Set before the node is created, so a missing star node is logged once per interval and not
  // once per frame.
  state.lastStarTime = now;
  const IntrusivePtr<SceneNode> star = SceneRepository::Instance().CreateNode(kStarNode, 0);
  if (!star) {
    LogLine(LogLevel::Warning) << "AwardScreen::ProcessInput: no node " << kStarNode;
    return;
  }
  star->SetLayer(GetLayer(), true);
  for (const IntrusivePtr<GUIComponent>& slot : awardSlots_) {
    if (!slot || slot->GetCaption().empty()) continue;
    // Drawn separately for each slot, so a pass may touch none of the awards or several.
    if (Rand() % 3u != 0) continue;
    // Two statements fix the order of the draws; as arguments of one call their order would be
    // unspecified.
    const uint32_t r1 = Rand();
    const uint32_t r2 = Rand();
    star->SetPosition(slot->GetWorldPosition() + StarOffset(r1, r2), true);
    star->SetStartDelay(0, false);
  }
}

void AwardScreen::OnOkButton(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  auto* screen = sender ? dynamic_cast<AwardScreen*>(sender->GetScreen()) : nullptr;
  if (!screen) return;
  // The popup's layer is read before Close. Without a scene graph the popup still closes.
  if (SceneGraph* graph = SceneGraph::Peek())
    graph->ClearLayerRange(screen->GetLayer(), kAwardClearLastLayer);
  screen->Close(nullptr);
}

int64_t AwardScreen::GetLastStarTime() { return AwardStarStateOf().lastStarTime; }

void AwardScreen::ResetStateForTest() { AwardStarStateOf().lastStarTime = 0; }

}  // namespace qlx
