#pragma once

#include <array>
#include <cstdint>

#include "client/social/tournament/TourTimeRules.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/gui/screen/GUIScreen.h"

namespace qlx {

class GUIComponent;

// The competitor's choice of three of the five battle times of the current round.
class TourTimeScreen : public GUIScreen {
 public:
  static constexpr const char* kName = "TourTimeScreen";
  static constexpr const char* kLayout = "/-gui/tourtimescreen.xml";

  TourTimeScreen();
  ~TourTimeScreen() override;

  // Switch captions and time colours from the toggles, the counter and the OK state.
  void UpdateCounter();

  static void OnTimeSwitch(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  // Stores and sends a mask of exactly three slots; the screen closes once the line went out.
  static void OnOkButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);

  const TourTimeRules::Toggles& GetToggles() const { return toggles_; }

 private:
  IntrusivePtr<GUIComponent> okButton_;
  IntrusivePtr<GUIComponent> counter_;
  std::array<IntrusivePtr<GUIComponent>, TourTimeRules::kSlotCount> switches_;
  std::array<IntrusivePtr<GUIComponent>, TourTimeRules::kSlotCount> times_;
  TourTimeRules::Toggles toggles_{};
};

}  // namespace qlx
