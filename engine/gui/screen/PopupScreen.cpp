/*
 * Drives a message box from construction to its answer. The constructor loads the layout and looks
 * up the parts, the setters fill them before or while the popup is shown, and the static click
 * handlers find the popup again through the sender, store the result and start closing with the
 * matching callback. Parts may be missing from a layout, so the setters test their pointer first.
 */
#include "engine/gui/screen/PopupScreen.h"

#include <cstddef>

#include "engine/core/base/Vector2.h"
#include "engine/core/base/Vector3f.h"
#include "engine/gui/component/GUIBaseObject.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/screen/PopupLayoutPaths.h"
#include "engine/gui/screen/PopupPause.h"
#include "engine/gui/widget/GUIEditBox.h"
#include "engine/scene/node/SceneNode.h"

namespace qlx {

namespace {
constexpr uint32_t kMessageShadowColor = 0xFF000000u;

// The height of the component's laid-out caption; 0 without one.
float CaptionHeight(const GUIComponent& component) {
  const IntrusivePtr<SceneNode>& node = component.GetCaptionNode();
  if (!node) return 0.0f;
  Vector2f min;
  Vector2f max;
  node->GetBounds(min, max, true, false);
  // Compares first, so bounds that are empty or inverted give 0 instead of a negative height.
  return max.y > min.y ? max.y - min.y : 0.0f;
}
}  // namespace

PopupScreen::PopupScreen(int32_t kind) {
  // Leaving here keeps pausing_ false and the part pointers null, so the destructor releases
  // nothing and the setters skip the missing parts.
  if (!Load(PopupLayoutPaths::Get(kind))) return;
  SetInputMode(kInputModal);
  pausing_ = PopupPause::Acquire();
  messageText_ = GetComponent("messagetext");
  // Only the input layout is expected to hold an edit box.
  const IntrusivePtr<GUIBaseObject> box =
      kind == kKindInput ? GetBaseObject("editbox") : FindBaseObject("editbox", nullptr);
  // The static cast checks nothing at run time, so the kind is tested first: a name in the layout
  // does not prove the type.
  if (box && box->GetKind() == GUIBaseObject::kKindEditBox) editBox_ = StaticPointerCast<GUIEditBox>(box);
  yesButton_ = GetComponent("yesbutton");
  noButton_ = GetComponent("nobutton");
  if (yesButton_) yesButton_->SetHandler(kEventClick, &PopupScreen::OnYes);
  if (noButton_) noButton_->SetHandler(kEventClick, &PopupScreen::OnNo);
}

PopupScreen::~PopupScreen() {
  // Goes by what this popup acquired, not by the switch, which may have changed since.
  if (pausing_) PopupPause::Release();
}

void PopupScreen::SetMessage(const std::u16string& text, int32_t font, int32_t shadowType) {
  if (!messageText_) return;
  messageText_->SetCaptionFont(font);
  messageText_->SetCaptionShadow(shadowType, kMessageShadowColor, false);
  messageText_->SetCaptionText(text);
  const float limit = messageText_->GetCaptionStyle().height;
  // A height of zero or less means no limit, so the text stays whole.
  if (limit <= 0.0f || CaptionHeight(*messageText_) <= limit) return;
  // Whole lines go from the end until the rest, closed by "…", fits the box; the first line always stays.
  for (size_t end = text.rfind(u'\n'); end != std::u16string::npos && end > 0;
       end = text.rfind(u'\n', end - 1)) {
    // For "ab\ncd\nef" the breaks are at 5 and 2, so the tries are "ab\ncd…" and then "ab…". The
    // search restarts at end - 1 to pass the break just used; the end > 0 test keeps that
    // subtraction from wrapping round.
    messageText_->SetCaptionText(text.substr(0, end) + u"\u2026");
    if (CaptionHeight(*messageText_) <= limit) return;
  }
}

void PopupScreen::SetYesCaption(const std::u16string& text) {
  yesCaption_ = text;
  if (yesButton_) yesButton_->SetCaption(text);
}

void PopupScreen::SetNoCaption(const std::u16string& text) {
  noCaption_ = text;
  if (!noButton_) return;
  if (!text.empty()) {
    noButton_->SetCaption(text);
    return;
  }
  noButton_->SetVisible(false);
  if (yesButton_) {
    // Moves x alone to 0; the height and depth from the layout stay.
    const Vector3f at = yesButton_->GetPosition();
    yesButton_->SetPosition(0.0f, at.y, at.z);
  }
}

void PopupScreen::SetEditText(const std::u16string& text) {
  if (!editBox_) return;
  editBox_->SetText(text);
  // Visibility also matters for the answer: OnYes takes the text only while this root is visible.
  if (const IntrusivePtr<GUIComponent> root = editBox_->GetRoot()) root->SetVisible(true);
  SetEditFocus(editBox_.get());
}

PopupScreen* PopupScreen::PopupOf(const IntrusivePtr<GUIComponent>& sender) {
  return sender ? dynamic_cast<PopupScreen*>(sender->GetScreen()) : nullptr;
}

void PopupScreen::OnYes(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  PopupScreen* popup = PopupOf(sender);
  if (popup == nullptr) return;
  // Cleared first, so a missing or hidden edit box yields an empty result.
  popup->result_.clear();
  if (popup->editBox_) {
    const IntrusivePtr<GUIComponent> root = popup->editBox_->GetRoot();
    if (root && root->IsVisible()) popup->result_ = popup->editBox_->GetText(false, true);
  }
  // The result must be stored before this call, because the callback reads it from the popup.
  popup->Close(popup->yesCallback_);
}

void PopupScreen::OnNo(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  PopupScreen* popup = PopupOf(sender);
  if (popup == nullptr) return;
  popup->result_.clear();
  popup->Close(popup->noCallback_);
}

}  // namespace qlx
