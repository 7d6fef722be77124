#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/gui/screen/GUIScreen.h"

namespace qlx {

class GUIComponent;
class PlayerRequest;

// The dialog that asks the player to accept, decline or cancel another player's request; the clicked
// button's tag is the answer. It answers its request once: from a button, the money confirmation, its
// expiry, or its destruction (cancelled).
class ApproveScreen : public GUIScreen {
 public:
  static constexpr const char* kName = "ApproveScreen";
  static constexpr const char* kLayout = "/-gui/approvescreen.xml";
  static constexpr const char* kSound = "/sound/invite.ogg";
  // The dialog's input-block rectangle in centred coordinates.
  static constexpr float kHalfWidth = 320.0f;
  static constexpr float kHalfHeight = 250.0f;

  // A layout that does not load answers the request cancelled at once and leaves nothing to show.
  explicit ApproveScreen(const IntrusivePtr<PlayerRequest>& request, const std::string& layout = kLayout);
  ~ApproveScreen() override;

  // Keeps taking input under other screens and cancels an expired request.
  void Update() override;
  void SetButtonsEnabled(bool enabled);
  // Answers the held request, forgets it and closes; false when it holds none.
  bool AnswerAndClose(int32_t answer);

  const IntrusivePtr<PlayerRequest>& GetRequest() const { return request_; }

 private:
  enum Button { kCancel, kNo, kYes, kButtonCount };

  void Fill();
  // The dialog's window keeps clicks from the screens below only while it is on top: a screen pushed over
  // it (the money confirmation) takes clicks there.
  void SetInputBlock(bool on);

  std::array<IntrusivePtr<GUIComponent>, kButtonCount> buttons_;
  IntrusivePtr<PlayerRequest> request_;
  bool blocking_ = false;
};

// The click handler of the three answer buttons.
void OnApproveButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
// The money confirmation's yes (accepted) and no (declined).
void OnGiveMoneyConfirmed(const IntrusivePtr<GUIScreen>& popup);
void OnGiveMoneyRefused(const IntrusivePtr<GUIScreen>& popup);

// The message key and caption icon of each request kind; empty outside the kinds.
std::u16string ApproveRequestText(uint32_t kind);
std::u16string ApproveRequestIcon(uint32_t kind);

}  // namespace qlx
