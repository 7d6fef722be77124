/*
 * Runs a modal popup that holds one count of the shared popup pause from a successful construction
 * until its destruction. The constructor takes the pause only once the layout has loaded and a
 * button to close it exists; otherwise the popup is left to go away by itself. Both buttons share
 * one handler, so the creator learns that the popup closed, but not which button did it.
 */
#include "client/items/HintScreen.h"

#include <utility>

#include "engine/core/log/LogLine.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/component/GUIEventNames.h"
#include "engine/gui/screen/CloseOwnerScreen.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/screen/PopupPause.h"
#include "engine/scene/node/KeyframeNode.h"
#include "engine/scene/node/NodeGraph.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/repository/SceneRepository.h"

namespace qlx {

namespace {
constexpr uint32_t kHintShadowColor = 0xFF000000u;
constexpr int32_t kHintFont = 1;
constexpr int32_t kHintShadow = 0;
}  // namespace

HintScreen::HintScreen(const std::u16string& message, const std::string& layout) {
  SetName(kName);
  if (!Load(layout)) {
    LogLine(LogLevel::Warning) << "HintScreen::HintScreen: cannot load " << layout;
    SetName(kName);
    return;
  }
  // Set again after Load, so the screen carries kName whatever the layout loading did to it.
  SetName(kName);
  const IntrusivePtr<GUIComponent>& root = GetRoot();
  messageText_ = root->FindComponent("messagetext", true);
  const IntrusivePtr<GUIComponent> ok = root->FindComponent("okbutton", true);
  const IntrusivePtr<GUIComponent> cancel = root->FindComponent("cancelbutton", true);
  if (!ok && !cancel) {
    // Paused with no button to close it, the battle would freeze.
    LogLine(LogLevel::Warning) << "HintScreen::HintScreen: " << layout << " has no okbutton or cancelbutton";
    CloseAtOnce();
    return;
  }
  if (!messageText_)
    LogLine(LogLevel::Warning) << "HintScreen::HintScreen: " << layout << " has no messagetext";
  SetInputMode(kInputModal);
  // pausing_ remembers that this popup owns a pause count, so the destructor gives back only what
  // was taken; the early returns above leave it false.
  pausing_ = PopupPause::Acquire();
  SetMessage(message, kHintFont, kHintShadow);
  if (ok) ok->SetHandler(kEventClick, &CloseOwnerScreen);
  if (cancel) cancel->SetHandler(kEventClick, &CloseOwnerScreen);
}

HintScreen::~HintScreen() {
  if (pausing_) PopupPause::Release();
  // The callback is cleared before it is called, so it cannot run a second time from here.
  if (const ClosedAction action = std::exchange(onClosed, nullptr)) action();
  // The arrow is registered as a node of its own, so it has to be expired explicitly.
  if (arrowNode_) {
    arrowNode_->Expire(true);
    arrowNode_ = nullptr;
  }
}

void HintScreen::Update() {
  if (IsLoaded()) {
    GUIScreen::Update();
    return;
  }
  // Popping may drop the stack's reference to this screen; held keeps the object alive until
  // Update returns.
  const IntrusivePtr<GUIScreen> held(this);
  GUIManager::Instance().PopScreen(held);
}

void HintScreen::CloseAtOnce() {
  Close(nullptr);
  // Without its closing animation the stack drops it at its first frame.
  if (const IntrusivePtr<KeyframeNode>& node = GetRoot()->GetNode()) node->Expire(true);
}

void HintScreen::SetMessage(const std::u16string& text, int32_t font, int32_t shadowType) {
  // A layout without the text component still gives a working popup, only without its message.
  if (!messageText_) return;
  messageText_->SetCaptionFont(font);
  messageText_->SetCaptionShadow(shadowType, kHintShadowColor, false);
  messageText_->SetCaptionText(text);
}

void HintScreen::SetFormPosition(const Vector3f& position) {
  if (const IntrusivePtr<GUIComponent> form = GetComponent("form")) form->SetPositionV(position);
}

void HintScreen::ShowArrow(const Vector3f& position, float rotation) {
  // The old arrow goes before the new one is created, so a failed creation leaves no arrow at all.
  if (arrowNode_) arrowNode_->Expire(true);
  arrowNode_ = SceneRepository::Instance().CreateNode(kArrowFile, 0);
  if (!arrowNode_) {
    LogLine(LogLevel::Warning) << "HintScreen::ShowArrow: cannot create " << kArrowFile;
    return;
  }
  arrowNode_->SetPosition(position, true);
  arrowNode_->SetLayer(kArrowLayer, true);
  if (rotation != 0.0f) arrowNode_->SetRotation(rotation, true);
  // Registered last, so the arrow enters the graph already placed, layered and rotated.
  NodeGraphRegistry::Get().Register(arrowNode_.get(), true, true);
}

}  // namespace qlx
