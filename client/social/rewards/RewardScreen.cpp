/*
 * Builds a popup that shows one prize, with either the award that earned it or a message. The
 * constructor loads the layout, looks up its components, fills the upper part by the prize's
 * source, resolves the item from storage and only then calls SetPrize, which fills in the prize
 * itself. A screen whose layout failed to load stays empty and removes itself at its first update;
 * a loaded one closes through its OK button.
 */
#include "client/social/rewards/RewardScreen.h"

#include "client/gui/AwardText.h"
#include "client/gui/ComponentSetters.h"
#include "client/net/GameClient.h"
#include "client/social/rewards/RewardView.h"
#include "engine/core/base/Vector3f.h"
#include "engine/core/log/LogLine.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/component/GUIEventNames.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/scene/graph/SceneGraph.h"
#include "engine/scene/node/KeyframeNode.h"
#include "engine/scene/node/SceneNode.h"
#include "game/model/Ability.h"
#include "game/model/GameContainer.h"
#include "game/model/PrizeNotify.h"
#include "game/model/PrototypeRepository.h"
#include "game/model/Stuff.h"

namespace qlx {

namespace {

constexpr int32_t kRewardSourceAward = 0;

// Shifts relative to the current position, so a second call on the same component would add up:
// two shifts of -40 move it by -80.
void MoveRewardComponent(const IntrusivePtr<GUIComponent>& component, float dy) {
  if (!component) return;
  const Vector3f at = component->GetPosition();
  component->SetPosition(at.x, at.y + dy, at.z);
}

}  // namespace

RewardScreen::RewardScreen(const IntrusivePtr<PrizeNotify>& prize) {
  // Named before loading so that a screen whose layout fails still carries its name, since the
  // failure path returns before the second SetName.
  SetName(kName);
  if (!Load(kLayout)) {
    LogLine(LogLevel::Warning) << "RewardScreen::RewardScreen: cannot load " << kLayout;
    return;
  }
  SetName(kName);
  SetHandler("okbutton", kEventClick, &RewardScreen::OnOkButton);
  award_ = GetComponent("award");
  awardTitle_ = GetComponent("awardtitle");
  awardDescription_ = GetComponent("awarddescription");
  awardedMessage_ = GetComponent("awardedmsg");
  prizeMessage_ = GetComponent("prizemsg");
  prizeName_ = GetComponent("prizename");
  prizeIcon_ = GetComponent("prizeicon");
  // Without a prize the OK button already works, but the texts stay as the layout has them and
  // SetPrize is not reached.
  if (!prize) return;
  if (prize->source == kRewardSourceAward) {
    // Only the low byte of the level is kept: 3 stays 3, while 259 would become 3 as well.
    const auto level = static_cast<uint8_t>(prize->awardLevel & 0xFF);
    if (award_) award_->SetCaptionText(FormatAwardIconTag(prize->awardId, level, false));
    if (awardTitle_) awardTitle_->SetCaptionText(FormatAwardTitle(prize->awardId, level));
    if (awardDescription_) awardDescription_->SetCaptionText(FormatAwardHint(prize->awardId, level));
  } else {
    SetVisibleIf(award_, false);
    SetVisibleIf(awardedMessage_, false);
    MoveRewardComponent(prizeMessage_, -140.0f);
    // The message may name a clan: outside text, shown as given.
    if (prizeMessage_)
      prizeMessage_->SetCaptionText(
          RewardView::MessageText(*prize, GameClient::Instance().GetClanTags().get()));
    MoveRewardComponent(prizeName_, -40.0f);
    MoveRewardComponent(prizeIcon_, -30.0f);
  }
  // This writes into the caller's record. Clearing first means an item missing from storage, or a
  // stuffId of 0, leaves null rather than an earlier pointer; SetPrize reads the result, so it has
  // to run afterwards.
  prize->stuff = nullptr;
  const IntrusivePtr<GameContainer>& storage = GameClient::Instance().GetStorage();
  if (prize->stuffId != 0 && storage) prize->stuff = storage->FindById(prize->stuffId);
  SetPrize(*prize);
}

RewardScreen::~RewardScreen() = default;

void RewardScreen::SetPrize(const PrizeNotify& prize) {
  const RewardView::Prize shown = RewardView::ChoosePrize(prize);
  IntrusivePtr<SceneNode> icon;
  switch (shown.kind) {
    case RewardView::PrizeKind::kExperience:
      if (prizeName_) prizeName_->SetCaptionText(shown.name);
      if (prizeIcon_) prizeIcon_->SetCaptionText(shown.iconText);
      break;
    case RewardView::PrizeKind::kMoney:
      if (prizeIcon_) prizeIcon_->SetCaptionText(shown.iconText);
      break;
    case RewardView::PrizeKind::kAbility: {
      // A missing id or an unknown ability leaves both name and icon untouched.
      if (!shown.abilityId) break;
      const IntrusivePtr<Ability> ability = PrototypeRepository::Instance().FindAbility(*shown.abilityId);
      if (!ability) break;
      icon = ability->CreateVisual(false);
      if (prizeName_) prizeName_->SetCaptionText(shown.name);
      break;
    }
    case RewardView::PrizeKind::kItem:
      icon = prize.stuff->CreateIconNode(nullptr, 1000, 1);
      if (prizeName_) prizeName_->SetCaptionText(shown.name);
      break;
    case RewardView::PrizeKind::kNone:
      SetVisibleIf(prizeMessage_, false);
      break;
  }
  // Experience and money show their icon as caption text and leave this node null, so they end
  // here.
  if (!icon || !prizeIcon_ || !prizeIcon_->GetNode()) return;
  icon->SetLayer(GetLayer() + 1, true);
  prizeIcon_->GetNode()->AddChild(icon);
}

void RewardScreen::Update() {
  GUIScreen::Update();
  if (IsLoaded()) return;
  // Nothing could close it: it leaves now, so the popups behind it come.
  GUIManager::Instance().PopScreen(IntrusivePtr<Screen>(this));
}

void RewardScreen::OnOkButton(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  GUIScreen* screen = sender ? sender->GetScreen() : nullptr;
  if (!screen) return;
  screen->Close(nullptr);
  // Without a scene graph (no window) no effect was drawn.
  if (SceneGraph* graph = SceneGraph::Peek()) graph->ClearLayerRange(screen->GetLayer(), kLastClearedLayer);
}

}  // namespace qlx
