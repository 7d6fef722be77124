#pragma once

#include <cstdint>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/gui/screen/GUIScreen.h"

namespace qlx {

class GUIComponent;
class PrizeNotify;

// The popup of one prize notification: an award with its icon, title and description, or a prize with
// the message that says why and what it is. It keeps no reference to the notification.
class RewardScreen : public GUIScreen {
 public:
  static constexpr const char* kName = "RewardScreen";
  static constexpr const char* kLayout = "/-gui/rewardscreen.xml";
  // The last render layer the closing clears.
  static constexpr int32_t kLastClearedLayer = 90;

  explicit RewardScreen(const IntrusivePtr<PrizeNotify>& prize);
  ~RewardScreen() override;

  // Shows the prize part: experience, money, ability or item, else hides "prizemsg".
  void SetPrize(const PrizeNotify& prize);
  // A popup whose layout failed leaves the stack at its first update, so the next one can open.
  void Update() override;

  static void OnOkButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);

 private:
  IntrusivePtr<GUIComponent> award_;
  IntrusivePtr<GUIComponent> awardTitle_;
  IntrusivePtr<GUIComponent> awardDescription_;
  IntrusivePtr<GUIComponent> awardedMessage_;
  IntrusivePtr<GUIComponent> prizeMessage_;
  IntrusivePtr<GUIComponent> prizeName_;
  IntrusivePtr<GUIComponent> prizeIcon_;
};

}  // namespace qlx
