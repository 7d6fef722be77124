#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/gui/screen/GUIScreen.h"

namespace qlx {

class GUIComponent;
class PlayerItem;

// The battle menu: options, leaving with one or two questions, closing, the abort vote and the map-mark
// switch. The abort vote is held in the own player's entry while the menu is open and sent once when the
// menu goes, while the battle still runs.
class GameMenuScreen : public GUIScreen {
 public:
  static constexpr const char* kName = "GameMenuScreen";
  static constexpr const char* kLayout = "/-gui/gamemenuscreen.xml";
  static constexpr int32_t kAbortSwitch = 0;
  static constexpr int32_t kMarkSwitch = 1;

  explicit GameMenuScreen(const std::string& layout = kLayout);
  ~GameMenuScreen() override;

  // The switch boxes' captions from the abort flag and the "showmarkflag" setting.
  void RefreshSwitches();

  static void OnSwitch(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnCancel(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnOptions(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  // The exit button's handler; also run without a component by the battle's quit handler.
  static void OnExit(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  // Asks the server to end the battle for the player (501 from the menu).
  static void Leave();

  const IntrusivePtr<GUIComponent>& GetSwitch(int32_t index) const { return switches_[Index(index)]; }
  const IntrusivePtr<GUIComponent>& GetSwitchBox(int32_t index) const { return switchBoxes_[Index(index)]; }
  bool IsSwitchUsed(int32_t index) const { return switchUsed_[Index(index)]; }

 private:
  static size_t Index(int32_t index) { return index == kMarkSwitch ? 1u : 0u; }
  void Toggle(int32_t tag);

  std::array<IntrusivePtr<GUIComponent>, 2> switches_;
  std::array<IntrusivePtr<GUIComponent>, 2> switchBoxes_;
  std::array<bool, 2> switchUsed_{false, false};
  IntrusivePtr<PlayerItem> ownPlayerItem_;
};

}  // namespace qlx
